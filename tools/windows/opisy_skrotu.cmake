# The Start-menu shortcut's description in every language, as a string table of zelvon.exe
# (id 100), taken from the translated menu entry's Comment keys; the shortcut names it as
# "@...\zelvon.exe,-100", and Windows shows the string of the player's UI language.
#   cmake -DWPIS=<translated zelvon.desktop.in> -DWYJSCIE=<.rc> -P opisy_skrotu.cmake
# Windows names languages by number: a language missing from this table is left out, with a
# warning, and its players see the English description.
set(numery_jezykow
  "cs=0x05,0x00" "de=0x07,0x00" "es=0x0A,0x00" "fr=0x0C,0x00" "it=0x10,0x00" "nl=0x13,0x00"
  "pl=0x15,0x00" "pt_BR=0x16,0x01" "ru=0x19,0x00" "uk=0x22,0x00")

function(napis_rc tekst wynik)
  string(REPLACE "\"" "\"\"" tekst "${tekst}")
  set(${wynik} "\"${tekst}\"" PARENT_SCOPE)
endfunction()

file(STRINGS "${WPIS}" komentarze REGEX "^Comment(\\[[A-Za-z_@]+\\])?=" ENCODING UTF-8)
set(rc "// Made from the translated menu entry by tools/windows/opisy_skrotu.cmake.\n#pragma code_page(65001)\n")
foreach(linia IN LISTS komentarze)
  string(REGEX MATCH "^Comment(\\[([A-Za-z_@]+)\\])?=(.*)$" _ "${linia}")
  set(jezyk "${CMAKE_MATCH_2}")
  napis_rc("${CMAKE_MATCH_3}" napis)
  if(jezyk STREQUAL "")
    # The source, English, which Windows falls back to for a language without its own string.
    # Not language-neutral: a neutral string is found before the UI language's.
    string(APPEND rc "LANGUAGE 0x09, 0x00\nSTRINGTABLE\nBEGIN\n  100, ${napis}\nEND\n")
    continue()
  endif()
  set(numer "")
  foreach(para IN LISTS numery_jezykow)
    if(para MATCHES "^${jezyk}=(.*)$")
      set(numer "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(numer STREQUAL "")
    message(WARNING "No Windows language number for ${jezyk} in tools/windows/opisy_skrotu.cmake: "
      "its Start-menu description stays English")
    continue()
  endif()
  string(APPEND rc "LANGUAGE ${numer}\nSTRINGTABLE\nBEGIN\n  100, ${napis}\nEND\n")
endforeach()
file(WRITE "${WYJSCIE}" "${rc}")
