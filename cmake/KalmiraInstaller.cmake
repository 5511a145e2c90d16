# Kalmira-setup.exe (Debian's nsis) and Kalmira.zip beside it: the DLL, its data file and
# the host, as the installer puts them into the user's folder and as therapy programs
# that install modules themselves take them.
find_program(KALMIRA_MAKENSIS makensis REQUIRED)
set(KALMIRA_SETUP ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Kalmira-setup.exe)
set(KALMIRA_ZIP ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Kalmira.zip)
set(kalmira_nsi ${CMAKE_SOURCE_DIR}/host/win32/kalmira-setup.nsi)
set(kalmira_shipped $<TARGET_FILE:qel_Kalmira> ${KALMIRA_DEMO_DAT} $<TARGET_FILE:kalmira-host>)
add_custom_command(OUTPUT ${KALMIRA_SETUP}
  COMMAND ${KALMIRA_MAKENSIS} -V2 -DBINDIR=${CMAKE_RUNTIME_OUTPUT_DIRECTORY} -DOUTFILE=${KALMIRA_SETUP} ${kalmira_nsi}
  DEPENDS ${kalmira_nsi} qel_Kalmira kalmira-host kalmira_demo_dat ${kalmira_shipped}
  COMMENT "Kalmira-setup.exe"
  VERBATIM)
set(kalmira_zip_dir ${CMAKE_BINARY_DIR}/package)
add_custom_command(OUTPUT ${KALMIRA_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${kalmira_zip_dir}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${kalmira_zip_dir}/Kalmira
  COMMAND ${CMAKE_COMMAND} -E copy ${kalmira_shipped} ${kalmira_zip_dir}/Kalmira
  COMMAND ${CMAKE_COMMAND} -E rm -f ${KALMIRA_ZIP}
  COMMAND ${CMAKE_COMMAND} -E chdir ${kalmira_zip_dir} ${CMAKE_COMMAND} -E tar cf ${KALMIRA_ZIP} --format=zip Kalmira
  DEPENDS qel_Kalmira kalmira-host kalmira_demo_dat ${kalmira_shipped}
  COMMENT "Kalmira.zip"
  VERBATIM)
add_custom_target(kalmira_installer ALL DEPENDS ${KALMIRA_SETUP} ${KALMIRA_ZIP})
