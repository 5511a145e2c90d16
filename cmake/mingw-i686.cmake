# 32-bit Windows with Debian's mingw-w64 cross compiler (posix threads). The C++ runtime
# and winpthreads are linked in statically, so the DLL and the test programs need no
# runtime DLL beside them. Programs run under Wine (cmake/wine-run.sh) for tests.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(KALMIRA_MINGW_PREFIX i686-w64-mingw32)

set(CMAKE_C_COMPILER ${KALMIRA_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KALMIRA_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${KALMIRA_MINGW_PREFIX}-windres)
set(CMAKE_OBJDUMP ${KALMIRA_MINGW_PREFIX}-objdump CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${KALMIRA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# SSE2 arithmetic: the x87 unit's 80-bit intermediates would make the same double
# computation give different bits here than on Linux (date-times compared exactly).
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
# Tests and build-time test discovery run through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
