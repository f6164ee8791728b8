; The setup program of Karvolen for 64-bit Windows, built with makensis (Debian nsis) by
; paket/windows/pakete.cmake, which names the folder to install and the files the uninstaller
; removes:
;   makensis -DVERSION=1.1 -DHERAUSGEBER=... -DQUELLE=<program folder> -DSYMBOL=<karvolen.ico>
;            -DDATEILISTE=<dateien.nsh> -DAUSGABE=<karvolen-1.1-setup.exe> karvolen.nsi
; Installs into Program Files for every user of the PC, with a Start-menu entry and an entry
; under "Apps & Features". /S installs and uninstalls without a window, /D=FOLDER (last on the
; command line) names another folder. The program writes nothing into its folder: each user's
; settings, logs and batches lie in that user's application data folders, and uninstalling
; leaves them there.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestSupportedOS all

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define ANMELDUNG "Software\Microsoft\Windows\CurrentVersion\Uninstall\Karvolen"

Name "Karvolen"
OutFile "${AUSGABE}"
InstallDir "$PROGRAMFILES64\Karvolen"
; A new version goes where the last one was put.
InstallDirRegKey HKLM "${ANMELDUNG}" "InstallLocation"
BrandingText "Karvolen ${VERSION}"

!define MUI_ICON "${SYMBOL}"
!define MUI_UNICON "${SYMBOL}"
!define MUI_ABORTWARNING
; The program is not started from here: the setup program runs as administrator, and the
; program would then keep its settings in the administrator's folders.
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"

; What Explorer shows in the properties of the setup program.
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=${LANG_GERMAN} "ProductName" "Karvolen"
VIAddVersionKey /LANG=${LANG_GERMAN} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_GERMAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_GERMAN} "FileDescription" "Karvolen ${VERSION} einrichten"
VIAddVersionKey /LANG=${LANG_GERMAN} "CompanyName" "${HERAUSGEBER}"
VIAddVersionKey /LANG=${LANG_GERMAN} "LegalCopyright" "GPL-3.0-or-later"

Section "Karvolen" programm
    SectionIn RO
    SetOutPath "$INSTDIR"
    File /r "${QUELLE}/*"
    WriteUninstaller "$INSTDIR\deinstallieren.exe"

    SetShellVarContext all
    CreateShortCut "$SMPROGRAMS\Karvolen.lnk" "$INSTDIR\karvolen.exe" "" \
        "$INSTDIR\karvolen.exe" 0 SW_SHOWNORMAL "" "Rechenhilfen für die Biodiesel-Herstellung"

    WriteRegStr HKLM "${ANMELDUNG}" "DisplayName" "Karvolen"
    WriteRegStr HKLM "${ANMELDUNG}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${ANMELDUNG}" "Publisher" "${HERAUSGEBER}"
    WriteRegStr HKLM "${ANMELDUNG}" "DisplayIcon" "$INSTDIR\karvolen.exe,0"
    WriteRegStr HKLM "${ANMELDUNG}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${ANMELDUNG}" "UninstallString" '"$INSTDIR\deinstallieren.exe"'
    WriteRegStr HKLM "${ANMELDUNG}" "QuietUninstallString" '"$INSTDIR\deinstallieren.exe" /S'
    WriteRegDWORD HKLM "${ANMELDUNG}" "NoModify" 1
    WriteRegDWORD HKLM "${ANMELDUNG}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKLM "${ANMELDUNG}" "EstimatedSize" $0
SectionEnd

; Removes what the setup program put there, file by file, and the folders once they are empty:
; a folder the user chose that held other files keeps them.
Section "Uninstall"
    SetShellVarContext all
    Delete "$SMPROGRAMS\Karvolen.lnk"
    !include "${DATEILISTE}"
    Delete "$INSTDIR\deinstallieren.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${ANMELDUNG}"
SectionEnd
