; The Windows installer: velmorix.exe, the screen saver where Windows looks for one, a Start
; menu entry and an uninstaller. Built by the Windows tree:
;   makensis -DVERSION=0.1.0 -DEXE=velmorix.exe -DSCR=velmorix.scr -DICON=velmorix.ico
;            -DREADME=README.md -DOUTFILE=velmorix-setup.exe velmorix.nsi
; Silent with /S (and /D=FOLDER for another folder): no page, nothing started at the end.
Unicode true
Target amd64-unicode  ; a 64-bit installer: $SYSDIR is System32 itself, not SysWOW64
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true
; The name Windows expects of an installer; it asks for elevation itself.
!pragma warning disable 9000

!include MUI2.nsh

!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\VELMORIX"
!define PUBLISHER "The VELMORIX developers"

Name "VELMORIX"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\VELMORIX"
InstallDirRegKey HKLM "${KEY}" "InstallLocation"
ShowInstDetails show

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
; The last page: VELMORIX, and Windows' screen-saver settings with this one chosen.
!define MUI_FINISHPAGE_RUN "$INSTDIR\velmorix.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start VELMORIX"
!define MUI_FINISHPAGE_SHOWREADME ""
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Open the screen-saver settings"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!define MUI_FINISHPAGE_SHOWREADME_FUNCTION open_saver_settings
!define MUI_FINISHPAGE_TEXT "VELMORIX is installed. Pictures saved with Tab go to the VELMORIX folder in your Pictures."
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "VELMORIX"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "VELMORIX installer"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"

Function open_saver_settings
  Exec '"$SYSDIR\rundll32.exe" desk.cpl,InstallScreenSaver $SYSDIR\velmorix.scr'
FunctionEnd

Section "VELMORIX"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "/oname=velmorix.exe" "${EXE}"
  File "/oname=README.txt" "${README}"
  SetOutPath "$SYSDIR"
  File "/oname=velmorix.scr" "${SCR}"
  ; The shortcuts start in the program's folder, not in System32; a program started so saves its
  ; pictures in its user's Pictures\VELMORIX itself.
  SetOutPath "$INSTDIR"
  CreateDirectory "$SMPROGRAMS\VELMORIX"
  CreateShortcut "$SMPROGRAMS\VELMORIX\VELMORIX.lnk" "$INSTDIR\velmorix.exe"
  CreateShortcut "$SMPROGRAMS\VELMORIX\VELMORIX automatic pictures.lnk" "$INSTDIR\velmorix.exe" "a"
  CreateShortcut "$SMPROGRAMS\VELMORIX\Screen saver settings.lnk" "$SYSDIR\velmorix.scr" "/c"
  CreateShortcut "$SMPROGRAMS\VELMORIX\Uninstall VELMORIX.lnk" "$INSTDIR\uninstall.exe"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  SetRegView 64
  WriteRegStr HKLM "${KEY}" "DisplayName" "VELMORIX"
  WriteRegStr HKLM "${KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${KEY}" "DisplayIcon" "$INSTDIR\velmorix.exe"
  WriteRegStr HKLM "${KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegStr HKLM "${KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${KEY}" "URLInfoAbout" "$INSTDIR\README.txt"
  SectionGetSize 0 $0  ; in KB, as Add or Remove Programs counts
  WriteRegDWORD HKLM "${KEY}" "EstimatedSize" $0
  WriteRegDWORD HKLM "${KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$INSTDIR\velmorix.exe"
  Delete "$INSTDIR\uninstall.exe"
  Delete "$INSTDIR\README.txt"
  RMDir "$INSTDIR"
  Delete "$SYSDIR\velmorix.scr"
  RMDir /r "$SMPROGRAMS\VELMORIX"
  SetRegView 64
  DeleteRegKey HKLM "${KEY}"
  DeleteRegKey HKCU "Software\VELMORIX"  ; the screen saver's settings
SectionEnd
