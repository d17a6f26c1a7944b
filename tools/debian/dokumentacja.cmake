# The manual page, changelog, copyright file and AppStream data that are installed with the game.
# Included from the top-level CMakeLists.txt, so paths are relative to the repository's root.
# Debian wants the manual page and the changelog compressed, reproducibly (no name or time in
# the gzip header), and the copyright file in its machine-readable form; the licence texts in
# it are taken from LICENSE and from the font's own licence file rather than copied by hand.
# Our templates open with a comment line that neither Debian format allows; it is dropped.
set(ZELVON_PAKIET "${CMAKE_CURRENT_BINARY_DIR}/pakiet")
function(zelvon_czytaj plik wynik)
  file(READ "${CMAKE_CURRENT_SOURCE_DIR}/${plik}" tekst)
  string(REGEX REPLACE "^#[^\n]*\n" "" tekst "${tekst}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/${plik}")
  set(${wynik} "${tekst}" PARENT_SCOPE)
endfunction()
# Text between the first occurrence of poczatek (excluded) and the next koniec (excluded).
function(zelvon_wytnij tekst poczatek koniec wynik)
  string(FIND "${tekst}" "${poczatek}" i)
  if(i LESS 0)
    message(FATAL_ERROR "'${poczatek}' not found where the copyright file's text is taken from")
  endif()
  string(LENGTH "${poczatek}" dlugosc)
  math(EXPR i "${i} + ${dlugosc}")
  string(SUBSTRING "${tekst}" ${i} -1 reszta)
  string(FIND "${reszta}" "${koniec}" j)
  string(SUBSTRING "${reszta}" 0 ${j} reszta)
  set(${wynik} "${reszta}" PARENT_SCOPE)
endfunction()

zelvon_czytaj(LICENSE mit)
string(FIND "${mit}" "Permission is hereby granted" i)
string(SUBSTRING "${mit}" ${i} -1 ZELVON_TEKST_MIT)
string(STRIP "${ZELVON_TEKST_MIT}" ZELVON_TEKST_MIT)
string(REGEX REPLACE "\n\n" "\n.\n" ZELVON_TEKST_MIT "${ZELVON_TEKST_MIT}")
string(REGEX REPLACE "\n" "\n " ZELVON_TEKST_MIT " ${ZELVON_TEKST_MIT}")
zelvon_czytaj(assets/LiberationSans-LICENSE.txt czcionka)
zelvon_wytnij("${czcionka}" "Copyright:\n" "\nLicense:" ZELVON_PRAWA_CZCIONKI)
zelvon_wytnij("${czcionka}" "License: SIL-OFL-1.1\n" "\n\n" ZELVON_TEKST_OFL)
string(REGEX REPLACE "(\n \\.)+$" "" ZELVON_TEKST_OFL "${ZELVON_TEKST_OFL}")
zelvon_czytaj(tools/debian/copyright.in copyright)
string(CONFIGURE "${copyright}" copyright @ONLY)

# The portable game has SFML, FreeType and parts of the C and C++ runtime linked in: its copyright
# file adds their notices to the game's own, made at build time from what the link took (the
# top-level CMakeLists.txt, tools/licencje/notki.sh). lintian finds FreeType inside the binary.
if(ZELVON_PRZENOSNA_PREFIKS)
  file(CONFIGURE OUTPUT "${ZELVON_PAKIET}/copyright.gry" CONTENT "${copyright}")
  file(WRITE "${ZELVON_PAKIET}/lintian-overrides"
    "# SFML 2 is linked in, and FreeType with it: Debian after 13 has no SFML 2 to link from the\n"
    "# system, and an SFML built static takes a static FreeType.\n"
    "zelvon: embedded-library freetype [usr/games/zelvon]\n")
  install(FILES "${ZELVON_PAKIET}/lintian-overrides" DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides"
    RENAME zelvon)
else()
  file(CONFIGURE OUTPUT "${ZELVON_PAKIET}/copyright" CONTENT "${copyright}")
endif()

# Each Debian release gets a package of its own, its version naming the release it was built
# on (1.0.0-1~deb12, 1.0.0-1~deb13), so packages for several can sit side by side. The release is
# the build machine's, from /etc/os-release; the portable game's package is for the releases
# that have no SFML 2, named for the first of them. This is the one place the versions are made.
set(ZELVON_DEBIAN_PRZENOSNEJ 14)
set(ZELVON_KODOWA_PRZENOSNEJ forky)
function(zelvon_wersja_pakietu debian wynik)
  set(wersja "${PROJECT_VERSION}-1")
  if(debian)
    string(APPEND wersja "~deb${debian}")
  endif()
  set(${wynik} "${wersja}" PARENT_SCOPE)
endfunction()
if(EXISTS /etc/os-release)
  file(STRINGS /etc/os-release os_release REGEX "^(VERSION_ID|VERSION_CODENAME)=")
endif()
set(wydanie_maszyny "")
set(kodowa_maszyny unstable)
foreach(linia IN LISTS os_release)
  if(linia MATCHES "^VERSION_ID=\"?([0-9]+)")
    set(wydanie_maszyny "${CMAKE_MATCH_1}")
  elseif(linia MATCHES "^VERSION_CODENAME=\"?([a-z]+)")
    set(kodowa_maszyny "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(ZELVON_PRZENOSNA_PREFIKS)
  set(wydanie_maszyny ${ZELVON_DEBIAN_PRZENOSNEJ})
  set(kodowa_maszyny ${ZELVON_KODOWA_PRZENOSNEJ})
endif()
set(ZELVON_DEBIAN "${wydanie_maszyny}" CACHE STRING
  "Debian release the package is for (its version ends in ~deb<this>); empty: none named")
set(ZELVON_DEBIAN_KODOWA "${kodowa_maszyny}" CACHE STRING
  "Distribution named in the package's changelog entry")
zelvon_wersja_pakietu("${ZELVON_DEBIAN}" ZELVON_WERSJA_PAKIETU)
string(REPLACE "${PROJECT_VERSION}-" "" ZELVON_REWIZJA_DEBIANA "${ZELVON_WERSJA_PAKIETU}")

# The version is set in one place, project() in CMakeLists.txt: the changelog's newest entry and
# the AppStream data's newest release say @PROJECT_VERSION@, filled in here, and the entries of
# the releases before carry their own. An older entry of this very version means that version was
# released already and project() was not moved on. A package with a Debian revision keeps
# changelog.Debian, whose newest entry is the package's own version and release.
zelvon_czytaj(tools/debian/changelog.in changelog)
zelvon_czytaj(tools/pulpit/zelvon.metainfo.xml metainfo)
string(REGEX MATCH "^zelvon \\(([^)]*)\\)" _ "${changelog}")
set(wersja_changelog "${CMAKE_MATCH_1}")
string(REGEX MATCH "<release version=\"([^\"]*)\"" _ "${metainfo}")
if(NOT wersja_changelog STREQUAL "@PROJECT_VERSION@" OR NOT CMAKE_MATCH_1 STREQUAL "@PROJECT_VERSION@")
  message(FATAL_ERROR "The newest entry of tools/debian/changelog.in (now ${wersja_changelog}) "
    "and of the releases in tools/pulpit/zelvon.metainfo.xml (now ${CMAKE_MATCH_1}) name the "
    "coming release as @PROJECT_VERSION@, the version in project()")
endif()
string(FIND "${changelog}" "\nzelvon (${PROJECT_VERSION})" starszy_changelog)
string(FIND "${metainfo}" "<release version=\"${PROJECT_VERSION}\"" starsze_wydanie)
if(NOT starszy_changelog EQUAL -1 OR NOT starsze_wydanie EQUAL -1)
  message(FATAL_ERROR "Version ${PROJECT_VERSION} was released already (an older entry of "
    "tools/debian/changelog.in or tools/pulpit/zelvon.metainfo.xml names it): set the coming "
    "release's version in project() in CMakeLists.txt")
endif()
string(REGEX REPLACE "^zelvon \\([^)]*\\) [^;]*;"
  "zelvon (${ZELVON_WERSJA_PAKIETU}) ${ZELVON_DEBIAN_KODOWA};" changelog "${changelog}")
file(CONFIGURE OUTPUT "${ZELVON_PAKIET}/changelog.Debian" CONTENT "${changelog}")
# The template's name is one only the project's own rules of what is translated match
# (tools/tlumaczenia/its/), which msgfmt finds through GETTEXTDATADIRS.
file(CONFIGURE OUTPUT "${ZELVON_PAKIET}/zelvon.szablon-metainfo" CONTENT "${metainfo}" @ONLY)
# Every language's summary, description, keywords and captions, from po/*.po.
add_custom_command(
  OUTPUT "${ZELVON_PAKIET}/zelvon.metainfo.xml"
  COMMAND "${CMAKE_COMMAND}" -E env
          "GETTEXTDATADIRS=${CMAKE_CURRENT_SOURCE_DIR}/tools/tlumaczenia"
          "${ZELVON_MSGFMT}" --xml -d "${ZELVON_KATALOG_PO}"
          "--template=${ZELVON_PAKIET}/zelvon.szablon-metainfo"
          -o "${ZELVON_PAKIET}/zelvon.metainfo.xml"
  DEPENDS ${ZELVON_KOPIE_PO} "${ZELVON_PAKIET}/zelvon.szablon-metainfo"
          "${CMAKE_CURRENT_SOURCE_DIR}/tools/tlumaczenia/its/zelvon-metainfo.its"
          "${CMAKE_CURRENT_SOURCE_DIR}/tools/tlumaczenia/its/zelvon-metainfo.loc"
  COMMENT "Translating the AppStream data"
  VERBATIM)
add_custom_target(metainfo ALL DEPENDS "${ZELVON_PAKIET}/zelvon.metainfo.xml")
add_dependencies(metainfo kopie_po)
install(FILES "${ZELVON_PAKIET}/zelvon.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo"
  RENAME ${ZELVON_ID}.metainfo.xml)

find_program(GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT "${ZELVON_PAKIET}/changelog.Debian.gz" "${ZELVON_PAKIET}/zelvon.6.gz"
  COMMAND "${CMAKE_COMMAND}" -E copy "${CMAKE_CURRENT_SOURCE_DIR}/docs/zelvon.6" "${ZELVON_PAKIET}"
  COMMAND "${GZIP}" -n -9 -f "${ZELVON_PAKIET}/zelvon.6"
  COMMAND "${GZIP}" -n -9 -f -k "${ZELVON_PAKIET}/changelog.Debian"
  DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/docs/zelvon.6" "${ZELVON_PAKIET}/changelog.Debian"
  COMMENT "Compressing the manual page and the changelog"
  VERBATIM)
add_custom_target(dokumentacja_pakietu ALL
  DEPENDS "${ZELVON_PAKIET}/changelog.Debian.gz" "${ZELVON_PAKIET}/zelvon.6.gz")
install(FILES "${ZELVON_PAKIET}/zelvon.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${ZELVON_PAKIET}/copyright" "${ZELVON_PAKIET}/changelog.Debian.gz"
  DESTINATION "${CMAKE_INSTALL_DOCDIR}")
