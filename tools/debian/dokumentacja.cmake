# The manual page, the changelog and the copyright file, installed with the game; included from
# the top-level CMakeLists.txt, so paths are relative to the repository's root.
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
file(CONFIGURE OUTPUT "${ZELVON_PAKIET}/copyright" CONTENT "${copyright}")

# The changelog's newest entry and the AppStream data's newest release name this version.
zelvon_czytaj(tools/debian/changelog.in changelog)
file(CONFIGURE OUTPUT "${ZELVON_PAKIET}/changelog" CONTENT "${changelog}")
zelvon_czytaj(tools/zelvon.metainfo.xml metainfo)
string(REGEX MATCH "^zelvon \\(([^)]*)\\)" _ "${changelog}")
set(wersja_changelog "${CMAKE_MATCH_1}")
string(REGEX MATCH "<release version=\"([^\"]*)\"" _ "${metainfo}")
if(NOT wersja_changelog STREQUAL PROJECT_VERSION OR NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "Version ${PROJECT_VERSION} needs an entry of its own at the top of "
    "tools/debian/changelog.in (now ${wersja_changelog}) and of the releases in "
    "tools/zelvon.metainfo.xml (now ${CMAKE_MATCH_1})")
endif()

find_program(GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT "${ZELVON_PAKIET}/changelog.gz" "${ZELVON_PAKIET}/zelvon.6.gz"
  COMMAND "${CMAKE_COMMAND}" -E copy "${CMAKE_CURRENT_SOURCE_DIR}/docs/zelvon.6" "${ZELVON_PAKIET}"
  COMMAND "${GZIP}" -n -9 -f "${ZELVON_PAKIET}/zelvon.6"
  COMMAND "${GZIP}" -n -9 -f -k "${ZELVON_PAKIET}/changelog"
  DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/docs/zelvon.6" "${ZELVON_PAKIET}/changelog"
  COMMENT "Compressing the manual page and the changelog"
  VERBATIM)
add_custom_target(dokumentacja_pakietu ALL
  DEPENDS "${ZELVON_PAKIET}/changelog.gz" "${ZELVON_PAKIET}/zelvon.6.gz")
install(FILES "${ZELVON_PAKIET}/zelvon.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${ZELVON_PAKIET}/copyright" "${ZELVON_PAKIET}/changelog.gz"
  DESTINATION "${CMAKE_INSTALL_DOCDIR}")
