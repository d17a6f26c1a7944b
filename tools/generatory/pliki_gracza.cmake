# Text files for Windows players, in CR LF as Notepad everywhere shows them: joins the inputs
# (already LF or CR LF) into one output, a blank line between them, and fills in @PROJECT_VERSION@.
#   cmake -DWEJSCIE="a.txt|b.txt" -DWYJSCIE=out.txt -DPROJECT_VERSION=1.2.3 -P pliki_gracza.cmake
cmake_minimum_required(VERSION 3.16)

set(tresc "")
string(REPLACE "|" ";" WEJSCIE "${WEJSCIE}")
foreach(plik IN LISTS WEJSCIE)
  file(READ "${plik}" czesc)
  string(REPLACE "\r\n" "\n" czesc "${czesc}")
  string(REPLACE "@PROJECT_VERSION@" "${PROJECT_VERSION}" czesc "${czesc}")
  if(NOT tresc STREQUAL "")
    string(APPEND tresc "\n\n")
  endif()
  string(APPEND tresc "${czesc}")
endforeach()
string(REPLACE "\n" "\r\n" tresc "${tresc}")
file(WRITE "${WYJSCIE}" "${tresc}")
