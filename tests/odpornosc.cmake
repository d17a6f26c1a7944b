# Checks that go past the ordinary tests: the records loader under libFuzzer, record saves killed
# midway, and what the game needs when every target is sanitized (ZELVON_SANITIZE). Included
# from the top level, after tests/, so that every target it names is defined.

find_package(GTest REQUIRED)
include(GoogleTest)
include(ExternalProject)

# A target's sources as absolute paths, usable from any directory.
function(zelvon_zrodla cel wynik)
  get_target_property(katalog ${cel} SOURCE_DIR)
  get_target_property(zrodla ${cel} SOURCES)
  set(sciezki)
  foreach(zrodlo IN LISTS zrodla)
    if(IS_ABSOLUTE "${zrodlo}" OR zrodlo MATCHES "^\\$<")
      list(APPEND sciezki "${zrodlo}")
    else()
      list(APPEND sciezki "${katalog}/${zrodlo}")
    endif()
  endforeach()
  set(${wynik} "${sciezki}" PARENT_SCOPE)
endfunction()

# Mesa frees its GL driver's mappings at XCloseDisplay, and a few blocks the driver keeps only in
# its own globals then look leaked to LeakSanitizer (a bare SFML program that draws one rectangle
# shows the same 112 bytes). The driver has no frame pointers, so the leak's stack ends inside
# the unloaded driver and no suppression can name it. A sanitized game keeps every library mapped
# until exit instead, which makes those blocks reachable again; our own code never calls dlclose.
function(zelvon_bez_dlclose cel)
  target_sources(${cel} PRIVATE "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/san/bez_dlclose.cpp")
  target_link_options(${cel} PRIVATE "LINKER:--export-dynamic-symbol=dlclose")
endfunction()
if(ZELVON_SANITIZE)
  zelvon_bez_dlclose(zelvon)
endif()

# --- Fuzzing the records loader -------------------------------------------------------------
# The fuzz target is built by tests/fuzz as a project of its own, with clang++, from the game's
# sources as this build lists them; ZELVON_GRA hands them over, generator expressions evaluated.
find_program(ZELVON_CLANGXX NAMES clang++ clang++-14)
if(ZELVON_CLANGXX)
  zelvon_zrodla(zelvon_gra zrodla_gry)
  set(plik_gry "${CMAKE_BINARY_DIR}/fuzz-gra.cmake")
  file(GENERATE OUTPUT "${plik_gry}" CONTENT
"set(ZELVON_ZRODLA [==[${zrodla_gry}]==])
set(ZELVON_OSADZONE [==[${ZELVON_OSADZONE}]==])
set(ZELVON_KATALOGI [==[$<TARGET_PROPERTY:zelvon_gra,INCLUDE_DIRECTORIES>]==])
set(ZELVON_DEFINICJE [==[$<TARGET_PROPERTY:zelvon_gra,COMPILE_DEFINITIONS>]==])
set(ZELVON_SFML_WERSJA [==[${SFML_VERSION_MAJOR}]==])
set(SFML_DIR [==[${SFML_DIR}]==])
")
  set(fuzzer "${CMAKE_BINARY_DIR}/fuzz/fuzz_rekordy")
  ExternalProject_Add(fuzz_rekordy_budowa
    SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/fuzz"
    BINARY_DIR "${CMAKE_BINARY_DIR}/fuzz"
    CMAKE_ARGS
      "-DCMAKE_CXX_COMPILER=${ZELVON_CLANGXX}"
      "-DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}"
      "-DZELVON_GRA=${plik_gry}"
      # A unity build when the game's is one, as every other build of the game.
      "-DCMAKE_UNITY_BUILD=${CMAKE_UNITY_BUILD}"
    # The sources live in this tree: let the inner build decide what is out of date.
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS "${fuzzer}"
    INSTALL_COMMAND ""
    # zelvon_gra's build makes the embedded sources the fuzz target compiles too.
    DEPENDS zelvon_gra)
  add_test(NAME fuzz_rekordy
    COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/fuzz/uruchom.sh" "${fuzzer}"
            "${CMAKE_CURRENT_LIST_DIR}/fuzz/korpus" "${CMAKE_BINARY_DIR}/fuzz/artefakty")
  set_tests_properties(fuzz_rekordy PROPERTIES LABELS fuzz TIMEOUT 600)
else()
  add_test(NAME fuzz_rekordy
    COMMAND sh -c "echo 'clang++ is missing: tools/zelvon-dev installs clang and libclang-rt-14-dev'; exit 77")
  set_tests_properties(fuzz_rekordy PROPERTIES LABELS fuzz SKIP_RETURN_CODE 77)
endif()

# --- Saves killed midway --------------------------------------------------------------------
add_executable(zapis_rekordu "${CMAKE_CURRENT_LIST_DIR}/przerwany_zapis/zapis_rekordu.cpp")
target_link_libraries(zapis_rekordu PRIVATE zelvon_gra)
add_executable(testy_przerwanego_zapisu
  "${CMAKE_CURRENT_LIST_DIR}/przerwany_zapis/test_przerwany_zapis.cpp")
target_link_libraries(testy_przerwanego_zapisu PRIVATE GTest::gtest GTest::gtest_main)
target_compile_options(testy_przerwanego_zapisu PRIVATE ${ZELVON_OPCJE_TESTOW})
target_compile_definitions(testy_przerwanego_zapisu PRIVATE
  ZELVON_ZAPIS_REKORDU="$<TARGET_FILE:zapis_rekordu>")
add_dependencies(testy_przerwanego_zapisu zapis_rekordu)
set(srodowisko_zabijania "")
if(ZELVON_SANITIZE)
  # LeakSanitizer cannot run its exit check in a traced process.
  set(srodowisko_zabijania "ASAN_OPTIONS=detect_leaks=0")
endif()
gtest_discover_tests(testy_przerwanego_zapisu DISCOVERY_TIMEOUT 60
  PROPERTIES LABELS kill TIMEOUT 300 ENVIRONMENT "${srodowisko_zabijania}")
