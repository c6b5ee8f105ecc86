; The Windows installer: velmorix.exe, the screen saver where Windows looks for one, a Start
; menu entry and an uninstaller. Built by the Windows tree:
;   makensis -DVERSION=0.1.0 -DEXE=velmorix.exe -DSCR=velmorix.scr -DOUTFILE=velmorix-setup.exe velmorix.nsi
; Silent with /S (and /D=FOLDER for another folder).
Unicode true
Target amd64-unicode  ; a 64-bit installer: $SYSDIR is System32 itself, not SysWOW64
SetCompressor /SOLID lzma
RequestExecutionLevel admin
; The name Windows expects of an installer; it asks for elevation itself.
!pragma warning disable 9000

!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\VELMORIX"

Name "VELMORIX"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\VELMORIX"
InstallDirRegKey HKLM "${KEY}" "InstallLocation"
ShowInstDetails show

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "VELMORIX"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "/oname=velmorix.exe" "${EXE}"
  SetOutPath "$SYSDIR"
  File "/oname=velmorix.scr" "${SCR}"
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
  WriteRegDWORD HKLM "${KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$INSTDIR\velmorix.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SYSDIR\velmorix.scr"
  RMDir /r "$SMPROGRAMS\VELMORIX"
  SetRegView 64
  DeleteRegKey HKLM "${KEY}"
  DeleteRegKey HKCU "Software\VELMORIX"  ; the screen saver's settings
SectionEnd
