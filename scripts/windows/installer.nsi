; The Windows installer: makensis -DVERSION=1.2.3 -DSOURCE=folder -DOUTFILE=setup.exe installer.nsi
; For the user alone, with no administrator's rights: a treasurer's laptop may not give them.
; The uninstaller leaves the user's books, the example copy among them, where they are.
Unicode true
Target amd64-unicode
!include "MUI2.nsh"

!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tilivakka"
!define TYPE "Tilivakka.Kirja"

Name "Tilivakka ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Tilivakka"
RequestExecutionLevel user
SetCompressor /SOLID lzma
!define MUI_ICON "${SOURCE}\tilivakka.ico"
!define MUI_UNICON "${SOURCE}\tilivakka.ico"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Finnish"
!insertmacro MUI_LANGUAGE "English"

Section "Tilivakka"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File /r "${SOURCE}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The example book goes where the user keeps documents, to be opened and saved like any book.
  CreateDirectory "$DOCUMENTS\Tilivakka"
  IfFileExists "$DOCUMENTS\Tilivakka\malliyhdistys.tvk" +2 0
    CopyFiles /SILENT "$INSTDIR\esimerkit\malliyhdistys.tvk" "$DOCUMENTS\Tilivakka"

  CreateDirectory "$SMPROGRAMS\Tilivakka"
  ; What a user clicks starts tilivakkaw.exe, the window's program without a console beside it;
  ; tilivakka.exe is the same program for the batch commands in cmd and PowerShell.
  CreateShortcut "$SMPROGRAMS\Tilivakka\Tilivakka.lnk" "$INSTDIR\tilivakkaw.exe" "" "$INSTDIR\tilivakkaw.exe" 0
  CreateShortcut "$SMPROGRAMS\Tilivakka\Malliyhdistys.lnk" "$INSTDIR\tilivakkaw.exe" \
    '"$DOCUMENTS\Tilivakka\malliyhdistys.tvk"' "$INSTDIR\tilivakkaw.exe" 0

  WriteRegStr HKCU "Software\Classes\.tvk" "" "${TYPE}"
  WriteRegStr HKCU "Software\Classes\${TYPE}" "" "Tilivakan kirjanpito"
  WriteRegStr HKCU "Software\Classes\${TYPE}\DefaultIcon" "" '"$INSTDIR\tilivakkaw.exe",0'
  WriteRegStr HKCU "Software\Classes\${TYPE}\shell\open\command" "" '"$INSTDIR\tilivakkaw.exe" "%1"'

  WriteRegStr HKCU "${KEY}" "DisplayName" "Tilivakka"
  WriteRegStr HKCU "${KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${KEY}" "DisplayIcon" '"$INSTDIR\tilivakkaw.exe",0'
  WriteRegStr HKCU "${KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  ; Only the program's own files: a book the user saved into the program's folder stays.
  RMDir /r "$INSTDIR\platforms"
  RMDir /r "$INSTDIR\styles"
  RMDir /r "$INSTDIR\imageformats"
  RMDir /r "$INSTDIR\fonts"
  RMDir /r "$INSTDIR\translations"
  RMDir /r "$INSTDIR\mallit"
  RMDir /r "$INSTDIR\esimerkit"
  Delete "$INSTDIR\*.dll"
  Delete "$INSTDIR\tilivakka.exe"
  Delete "$INSTDIR\tilivakkaw.exe"
  Delete "$INSTDIR\tilivakka.ico"
  Delete "$INSTDIR\qt.conf"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  RMDir /r "$SMPROGRAMS\Tilivakka"
  ; The file type goes only while it is still this program's.
  ReadRegStr $0 HKCU "Software\Classes\.tvk" ""
  StrCmp $0 "${TYPE}" 0 +2
    DeleteRegKey HKCU "Software\Classes\.tvk"
  DeleteRegKey HKCU "Software\Classes\${TYPE}"
  DeleteRegKey HKCU "${KEY}"
SectionEnd
