# The time release files give their entries: SOURCE_DATE_EPOCH when set, else the commit's time.
#   cmake -DZRODLA=<source dir> -DPLIK=<output> -P czas_wydania.cmake
# The file is rewritten only when the time changes, so what depends on it is remade then only.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(czas "$ENV{SOURCE_DATE_EPOCH}")
else()
  execute_process(COMMAND git -C "${ZRODLA}" log -1 --format=%ct
    OUTPUT_VARIABLE czas OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE kod ERROR_QUIET)
  if(NOT kod EQUAL 0 OR NOT czas MATCHES "^[0-9]+$")
    # Sources outside git (the release's tarball): the earliest time a zip entry can hold.
    set(czas 315532800)
  endif()
endif()
if(NOT czas MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a number of seconds: ${czas}")
endif()
set(stary "")
if(EXISTS "${PLIK}")
  file(READ "${PLIK}" stary)
endif()
if(NOT stary STREQUAL "${czas}")
  file(WRITE "${PLIK}" "${czas}")
endif()
