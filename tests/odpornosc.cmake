# Checks that go past the ordinary tests: the game's code under AddressSanitizer and
# UndefinedBehaviorSanitizer, the records loader under libFuzzer, and record saves killed midway.
# Included from the top level, after tests/: the sanitized copies take their sources from targets
# defined there, and the embedding commands that make some of those sources only feed targets of
# their own directory.

find_package(GTest REQUIRED)
include(GoogleTest)
include(ExternalProject)

set(ZELVON_SAN_SRODOWISKO
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
# gtest_discover_tests loses all but the first entry of a list-valued ENVIRONMENT (the list is
# expanded once more on its way to the discovery step), but it starts every test, and the listing
# of them, through the target's CROSSCOMPILING_EMULATOR: env(1) there sets the variables instead.
function(zelvon_srodowisko_san cel)
  set_property(TARGET ${cel} PROPERTY CROSSCOMPILING_EMULATOR env ${ZELVON_SAN_SRODOWISKO})
endfunction()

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

# zelvon_kopia(<target> <copy> [SAN] [ZAMIEN <from> <to>]...)
# A second target built from the same sources with the same settings, so the copy never lags
# behind the original as files and libraries are added to it. ZAMIEN swaps the targets it links,
# depends on or names in $<TARGET_FILE:...>; SAN builds the copy with the sanitizers, at -O1,
# which is what they are made for and a third quicker to compile than -O2.
# An executable copied without SAN links the original's object files instead of compiling them
# again.
function(zelvon_kopia cel kopia)
  cmake_parse_arguments(PARSE_ARGV 2 arg "SAN" "" "ZAMIEN")
  get_target_property(typ ${cel} TYPE)

  set(wlasnosci INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS LINK_LIBRARIES
                LINK_OPTIONS INTERFACE_INCLUDE_DIRECTORIES INTERFACE_COMPILE_DEFINITIONS
                INTERFACE_LINK_LIBRARIES MANUALLY_ADDED_DEPENDENCIES)
  set(zmienione_makra)
  foreach(wlasnosc IN LISTS wlasnosci)
    set(nowe_${wlasnosc})
    get_target_property(wartosci ${cel} ${wlasnosc})
    if(NOT wartosci)
      continue()
    endif()
    foreach(stara IN LISTS wartosci)
      set(wartosc "${stara}")
      set(zamiany ${arg_ZAMIEN})
      while(zamiany)
        list(POP_FRONT zamiany z na)
        if(wartosc STREQUAL z)
          set(wartosc "${na}")
        endif()
        string(REPLACE "$<TARGET_FILE:${z}>" "$<TARGET_FILE:${na}>" wartosc "${wartosc}")
      endwhile()
      if(NOT wartosc STREQUAL stara AND wlasnosc STREQUAL "COMPILE_DEFINITIONS")
        string(REGEX REPLACE "=.*" "" makro "${wartosc}")
        list(APPEND zmienione_makra "${makro}")
      endif()
      list(APPEND nowe_${wlasnosc} "${wartosc}")
    endforeach()
  endforeach()

  zelvon_zrodla(${cel} zrodla)
  set(kompilowane "${zrodla}")
  set(obiekty)
  if(NOT arg_SAN AND typ STREQUAL "EXECUTABLE")
    # The copy links the original's own object files, so no swap may change how they compile.
    if(zmienione_makra)
      message(FATAL_ERROR "zelvon_kopia: ${kopia} would change ${zmienione_makra}, which "
                          "${cel}'s object files were compiled with")
    endif()
    set(kompilowane)
    set(obiekty "$<TARGET_OBJECTS:${cel}>")
  endif()

  if(typ STREQUAL "STATIC_LIBRARY")
    add_library(${kopia} STATIC ${kompilowane} ${obiekty})
  elseif(typ STREQUAL "EXECUTABLE")
    add_executable(${kopia} ${kompilowane} ${obiekty})
  else()
    message(FATAL_ERROR "zelvon_kopia: ${cel} is a ${typ}")
  endif()
  if(obiekty)
    add_dependencies(${kopia} ${cel})
  endif()
  foreach(wlasnosc IN LISTS wlasnosci)
    if(NOT nowe_${wlasnosc})
      continue()
    elseif(wlasnosc STREQUAL "MANUALLY_ADDED_DEPENDENCIES")
      add_dependencies(${kopia} ${nowe_${wlasnosc}})
    else()
      set_property(TARGET ${kopia} PROPERTY ${wlasnosc} "${nowe_${wlasnosc}}")
    endif()
  endforeach()

  if(arg_SAN)
    target_compile_options(${kopia} PRIVATE -O1 ${ZELVON_SANITYZERY})
    if(typ STREQUAL "STATIC_LIBRARY")
      target_link_options(${kopia} INTERFACE ${ZELVON_SANITYZERY})
    else()
      target_link_options(${kopia} PRIVATE ${ZELVON_SANITYZERY})
    endif()
  endif()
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

# --- Sanitizers -----------------------------------------------------------------------------
# One build tree, one ctest: next to the ordinary targets stand sanitized copies of the game's
# library, of the game and of the unit tests (label san); the window tests drive the sanitized
# game with the same test binary (tests/CMakeLists.txt). A whole second tree would rebuild the tools, the icons, the
# harness and the benchmarks for nothing. With ZELVON_SANITIZE=ON everything is sanitized already and the
# copies are left out.
option(ZELVON_TESTY_SAN "Also build sanitized copies of the game and its tests" ON)
if(ZELVON_TESTY_SAN AND NOT ZELVON_SANITIZE)
  zelvon_kopia(zelvon_gra zelvon_gra_san SAN)

  zelvon_kopia(zelvon zelvon_san SAN ZAMIEN zelvon_gra zelvon_gra_san)
  zelvon_bez_dlclose(zelvon_san)

  # The test code itself needs no instrumenting: the game's code it calls is sanitized in
  # zelvon_gra_san, which also links the sanitizers' runtime in. Sharing the ordinary test
  # objects saves compiling the whole unit test suite a second time.
  zelvon_kopia(testy_jednostkowe testy_jednostkowe_san ZAMIEN zelvon_gra zelvon_gra_san)
  zelvon_srodowisko_san(testy_jednostkowe_san)
  gtest_discover_tests(testy_jednostkowe_san
    TEST_PREFIX "san:"
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS san)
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
")
  set(fuzzer "${CMAKE_BINARY_DIR}/fuzz/fuzz_rekordy")
  ExternalProject_Add(fuzz_rekordy_budowa
    SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/fuzz"
    BINARY_DIR "${CMAKE_BINARY_DIR}/fuzz"
    CMAKE_ARGS
      "-DCMAKE_CXX_COMPILER=${ZELVON_CLANGXX}"
      "-DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}"
      "-DZELVON_GRA=${plik_gry}"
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
