# The Windows cross build: the platform gives text (GDI), sound (winmm) and the rest;
# FreeType, libjpeg and SDL2 do not exist for this toolchain. stb_image is header-only
# and serves BMP and JPEG. GoogleTest is built here from Debian's source package.
find_package(Threads REQUIRED)
set(KALMIRA_BENCH OFF)

# The stb headers are included as <stb/...>; expose that folder alone, never the host's
# whole /usr/include.
find_path(KALMIRA_STB_DIR stb_image.h PATHS /usr/include/stb NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(STB_INCLUDE_DIR ${CMAKE_BINARY_DIR}/stb-include)
file(MAKE_DIRECTORY ${STB_INCLUDE_DIR})
file(CREATE_LINK ${KALMIRA_STB_DIR} ${STB_INCLUDE_DIR}/stb SYMBOLIC)
# ...and as <stb_image.h> where the stb folder itself is on the path.
include_directories(SYSTEM ${STB_INCLUDE_DIR})

if(KALMIRA_TESTS)
  set(KALMIRA_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources (Debian's googletest)")
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(${KALMIRA_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  foreach(t gtest gtest_main gmock gmock_main)
    if(NOT TARGET GTest::${t})
      add_library(GTest::${t} ALIAS ${t})
    endif()
  endforeach()
endif()

# localtime_r and the other reentrant C calls the portable code uses; Windows XP and
# later calls (GetFileSizeEx, ...) ; no min/max macros from windows.h.
add_compile_definitions(_POSIX_THREAD_SAFE_FUNCTIONS WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
