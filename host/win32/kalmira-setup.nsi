; Kalmira-setup.exe: qel_Kalmira.dll, its data file and kalmira-host.exe into a folder the
; user chooses, a Start-menu entry for the host and an entry in the system's list of
; programs. /S installs (and the uninstaller uninstalls) without asking.
;   makensis -DBINDIR=<folder with the three files> -DOUTFILE=<setup exe> kalmira-setup.nsi
Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kalmira"

Name "Kalmira"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\Kalmira"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Polish"

Section "Kalmira"
  SetOutPath "$INSTDIR"
  File "${BINDIR}/qel_Kalmira.dll"
  File "${BINDIR}/qel_Kalmira.dat"
  File "${BINDIR}/kalmira-host.exe"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  SetShellVarContext all
  CreateDirectory "$SMPROGRAMS\Kalmira"
  CreateShortcut "$SMPROGRAMS\Kalmira\Kalmira.lnk" "$INSTDIR\kalmira-host.exe" "" "$INSTDIR\kalmira-host.exe" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Kalmira"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kalmira-host.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize 0 $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; What was installed, and the module's daily logs it wrote in the folder (Log\qel_Kalmira).
; The patients' results live in the user's application data and stay. Folders go only
; when empty: nothing the user put there is deleted.
Section "Uninstall"
  Delete "$INSTDIR\qel_Kalmira.dll"
  Delete "$INSTDIR\qel_Kalmira.dat"
  Delete "$INSTDIR\kalmira-host.exe"
  Delete "$INSTDIR\Log\qel_Kalmira\*.log"
  RMDir "$INSTDIR\Log\qel_Kalmira"
  RMDir "$INSTDIR\Log"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"

  SetShellVarContext all
  Delete "$SMPROGRAMS\Kalmira\Kalmira.lnk"
  RMDir "$SMPROGRAMS\Kalmira"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
