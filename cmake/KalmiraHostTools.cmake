# The native tools the Windows build needs, built by the Windows build itself: this
# source tree configured a second time for the build machine (no toolchain file) in
# host-tools/, of which only the tools are built. The demo generator speaks with
# espeak-ng and encodes with libjpeg, neither of which exists for the cross toolchain.
#
#   KALMIRA_HOST_DEMO_DAT   the demo data file the generator made
#   KALMIRA_HOST_DAT_TOOL   kalmira-dat for the build machine
#   KALMIRA_HOST_PICTURE_TOOL  kalmira-test-pictures, the media tests' JPEGs as files
#   target kalmira_host_tools, on which every step that runs them depends
include(ExternalProject)

set(KALMIRA_HOST_TOOLS_DIR ${CMAKE_BINARY_DIR}/host-tools)
set(KALMIRA_HOST_TOOLS_BIN ${KALMIRA_HOST_TOOLS_DIR}/bin)
set(KALMIRA_HOST_DEMO_DAT ${KALMIRA_HOST_TOOLS_BIN}/qel_Kalmira.dat)
set(KALMIRA_HOST_DAT_TOOL ${KALMIRA_HOST_TOOLS_BIN}/kalmira-dat)
set(KALMIRA_HOST_PICTURE_TOOL ${KALMIRA_HOST_TOOLS_BIN}/kalmira-test-pictures)
set(kalmira_host_tool_targets kalmira-dat kalmira_demo_dat)
if(KALMIRA_TESTS)
  list(APPEND kalmira_host_tool_targets kalmira-test-pictures)
endif()

ExternalProject_Add(kalmira_host_tools
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${KALMIRA_HOST_TOOLS_DIR}
  # The build machine's own compilers: nothing of the cross configuration goes along.
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DKALMIRA_TESTS=OFF -DKALMIRA_BENCH=OFF
             -DKALMIRA_SANITIZE=OFF -DKALMIRA_FUZZ=OFF
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target ${kalmira_host_tool_targets}
  INSTALL_COMMAND ""
  # The sub-build follows the sources itself; when nothing changed it does nothing.
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${KALMIRA_HOST_DEMO_DAT} ${KALMIRA_HOST_DAT_TOOL} ${KALMIRA_HOST_PICTURE_TOOL}
  LOG_CONFIGURE ON
  LOG_OUTPUT_ON_FAILURE ON)
