# Text files for players, made at build time: the player's read-me (docs/czytaj_gracza.txt) with
# the lines of one system, and the licences beside it; for Windows in CR LF, as Notepad shows them.
#   cmake -DWEJSCIE="a.txt|b.txt" -DWYJSCIE=out.txt -DPROJECT_VERSION=1.2.3 -DSYSTEM=windows|linux
#         -P tools/generatory/pliki_gracza.cmake
# Joins the inputs (LF or CR LF) into one output, a blank line between them, and fills in
# @PROJECT_VERSION@. In an input, a line holding only [linux], [windows] or [all] starts lines
# for that system alone or for every one; an input's opening '#' lines are its own comment.
cmake_minimum_required(VERSION 3.16)

if(NOT SYSTEM MATCHES "^(linux|windows)$")
  message(FATAL_ERROR "SYSTEM is '${SYSTEM}', not linux or windows")
endif()

# The lines of the text for SYSTEM: every block its marker gives to SYSTEM or to all.
function(dla_systemu tekst wynik)
  set(zostaje "")
  set(czyj all)
  while(NOT tekst STREQUAL "")
    string(REGEX MATCH "(^|\n)\\[(linux|windows|all)\\]\n" znacznik "${tekst}")
    if(znacznik STREQUAL "")
      set(blok "${tekst}")
      set(tekst "")
    else()
      set(nastepny "${CMAKE_MATCH_2}")
      string(FIND "${tekst}" "${znacznik}" i)
      string(SUBSTRING "${tekst}" 0 ${i} blok)
      if(znacznik MATCHES "^\n")
        string(APPEND blok "\n")
      endif()
      string(LENGTH "${znacznik}" dlugosc)
      math(EXPR i "${i} + ${dlugosc}")
      string(SUBSTRING "${tekst}" ${i} -1 tekst)
    endif()
    if(czyj STREQUAL "all" OR czyj STREQUAL SYSTEM)
      string(APPEND zostaje "${blok}")
    endif()
    set(czyj "${nastepny}")
  endwhile()
  set(${wynik} "${zostaje}" PARENT_SCOPE)
endfunction()

set(tresc "")
string(REPLACE "|" ";" WEJSCIE "${WEJSCIE}")
foreach(plik IN LISTS WEJSCIE)
  file(READ "${plik}" czesc)
  string(REPLACE "\r\n" "\n" czesc "${czesc}")
  string(REGEX REPLACE "^(#[^\n]*\n)+" "" czesc "${czesc}")
  dla_systemu("${czesc}" czesc)
  string(REPLACE "@PROJECT_VERSION@" "${PROJECT_VERSION}" czesc "${czesc}")
  if(NOT tresc STREQUAL "")
    string(APPEND tresc "\n\n")
  endif()
  string(APPEND tresc "${czesc}")
endforeach()
if(SYSTEM STREQUAL "windows")
  string(REPLACE "\n" "\r\n" tresc "${tresc}")
endif()
file(WRITE "${WYJSCIE}" "${tresc}")
