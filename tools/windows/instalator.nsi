; The Windows game's setup program: a per-user install with a Start-menu entry whose working
; directory keeps the records in %APPDATA%\Zelvon, and an uninstaller that leaves them there.
; Every input comes from the build as a define, so nothing here names a build machine's path:
;   makensis -DWERSJA=1.2.3 -DGRA=zelvon.exe -DPLIKI=dir -DLICENCJE=licencje.txt \
;            -DIKONA=zelvon.ico -DWYJSCIE=setup.exe instalator.nsi
; PLIKI holds the player's README.txt, LICENSE.txt, LiberationSans-LICENSE.txt and the notices of
; the third-party code linked into the game, THIRD-PARTY-NOTICES.txt; LICENCJE all the licences.

!macro wymagane ZMIENNA
  !ifndef ${ZMIENNA}
    !error "${ZMIENNA} is not defined (makensis -D${ZMIENNA}=...)"
  !endif
!macroend
!insertmacro wymagane WERSJA
!insertmacro wymagane GRA
!insertmacro wymagane PLIKI
!insertmacro wymagane LICENCJE
!insertmacro wymagane IKONA
!insertmacro wymagane WYJSCIE

; Debian's wine and today's Windows are 64-bit; the game is too.
Target amd64-unicode
SetCompressor /SOLID lzma
; Files get the time they are installed, not the build machine's: the same input makes the same
; installer.
SetDateSave off

!define NAZWA "Zelvon"
!define WYDAWCA "Zespol Zelvon"
!define KLUCZ_ODINSTALOWANIA "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zelvon"
!define ODINSTALUJ "uninstall.exe"

Name "${NAZWA}"
OutFile "${WYJSCIE}"
; A player's own folders only: no administrator, no UAC prompt.
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Zelvon"
; Installing again goes where the first install went.
InstallDirRegKey HKCU "${KLUCZ_ODINSTALOWANIA}" "InstallLocation"
ShowInstDetails nevershow
; The game's name at the foot of every page, not the version of the tool that built the setup.
BrandingText "Zelvon ${WERSJA}"
ShowUninstDetails nevershow

VIProductVersion "${WERSJA}.0"
VIAddVersionKey /LANG=0 "ProductName" "${NAZWA}"
VIAddVersionKey /LANG=0 "ProductVersion" "${WERSJA}"
VIAddVersionKey /LANG=0 "FileVersion" "${WERSJA}"
VIAddVersionKey /LANG=0 "FileDescription" "${NAZWA} ${WERSJA} Setup"
VIAddVersionKey /LANG=0 "CompanyName" "${WYDAWCA}"
VIAddVersionKey /LANG=0 "LegalCopyright" "MIT License"

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define MUI_ICON "${IKONA}"
!define MUI_UNICON "${IKONA}"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENCJE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; Started from here the game must still keep its records where the Start menu's does.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION uruchom_gre
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first is the fallback: a system whose language is not Polish gets English.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Polish"

Function uruchom_gre
  SetOutPath "$APPDATA\Zelvon"
  Exec '"$INSTDIR\zelvon.exe"'
FunctionEnd

Section
  SetOutPath "$INSTDIR"
  File "/oname=zelvon.exe" "${GRA}"
  File "/oname=README.txt" "${PLIKI}/README.txt"
  File "/oname=LICENSE.txt" "${PLIKI}/LICENSE.txt"
  File "/oname=LiberationSans-LICENSE.txt" "${PLIKI}/LiberationSans-LICENSE.txt"
  File "/oname=THIRD-PARTY-NOTICES.txt" "${PLIKI}/THIRD-PARTY-NOTICES.txt"
  WriteUninstaller "$INSTDIR\${ODINSTALUJ}"

  ; The shortcut's "Start in" is the folder it is created from: the game keeps wyniki.dat in
  ; its working directory, so the records live with the player's data, whatever folder the
  ; program is in.
  CreateDirectory "$APPDATA\Zelvon"
  SetOutPath "$APPDATA\Zelvon"
  ; Their description, string 100 of the game's resources, is in the player's UI language.
  CreateShortcut "$SMPROGRAMS\Zelvon.lnk" "$INSTDIR\zelvon.exe" "" "$INSTDIR\zelvon.exe" 0 \
    SW_SHOWNORMAL "" "@$INSTDIR\zelvon.exe,-100"
  ; The game with its colour marks on, for players who cannot tell the balls' colours apart: the
  ; choice is kept nowhere, so this shortcut is how it is had at every start.
  CreateShortcut "$SMPROGRAMS\Zelvon (colour marks).lnk" "$INSTDIR\zelvon.exe" "--znaki" \
    "$INSTDIR\zelvon.exe" 0 SW_SHOWNORMAL "" "@$INSTDIR\zelvon.exe,-100"

  WriteRegStr HKCU "${KLUCZ_ODINSTALOWANIA}" "DisplayName" "${NAZWA}"
  WriteRegStr HKCU "${KLUCZ_ODINSTALOWANIA}" "DisplayVersion" "${WERSJA}"
  WriteRegStr HKCU "${KLUCZ_ODINSTALOWANIA}" "Publisher" "${WYDAWCA}"
  WriteRegStr HKCU "${KLUCZ_ODINSTALOWANIA}" "DisplayIcon" "$INSTDIR\zelvon.exe,0"
  WriteRegStr HKCU "${KLUCZ_ODINSTALOWANIA}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${KLUCZ_ODINSTALOWANIA}" "UninstallString" '"$INSTDIR\${ODINSTALUJ}"'
  WriteRegStr HKCU "${KLUCZ_ODINSTALOWANIA}" "QuietUninstallString" '"$INSTDIR\${ODINSTALUJ}" /S'
  WriteRegDWORD HKCU "${KLUCZ_ODINSTALOWANIA}" "NoModify" 1
  WriteRegDWORD HKCU "${KLUCZ_ODINSTALOWANIA}" "NoRepair" 1
  ; In KiB, as Apps & features reads it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${KLUCZ_ODINSTALOWANIA}" "EstimatedSize" "$0"
SectionEnd

; Only what the setup put there goes: wyniki.dat in %APPDATA%\Zelvon is the player's, and so is
; anything else in the program's folder, which is then left in place.
Section "Uninstall"
  Delete "$SMPROGRAMS\Zelvon.lnk"
  Delete "$SMPROGRAMS\Zelvon (colour marks).lnk"
  Delete "$INSTDIR\zelvon.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\LiberationSans-LICENSE.txt"
  Delete "$INSTDIR\THIRD-PARTY-NOTICES.txt"
  Delete "$INSTDIR\${ODINSTALUJ}"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${KLUCZ_ODINSTALOWANIA}"
SectionEnd
