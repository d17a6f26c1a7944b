# Included after FreeType's project(): only the modules zelvon_moduly.h registers are compiled.
# FreeType's CMake build compiles every driver, renderer and decompressor whatever the module list
# says, and the linker then leaves the unregistered ones in the archive, untouched by any game;
# compiling them took two thirds of FreeType's build. A module the kept ones do need would fail
# the game's link rather than go missing. The call is deferred to the end of FreeType's directory,
# when its library exists.
function(zelvon_tylko_moduly_gry)
  get_target_property(zrodla freetype SOURCES)
  list(FILTER zrodla EXCLUDE REGEX
    "^src/(bdf|bzip2|cache|cff|cid|gzip|lzw|pcf|pfr|psaux|pshinter|psnames|raster|sdf|svg|type1|type42|winfonts)/")
  set_property(TARGET freetype PROPERTY SOURCES ${zrodla})
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL zelvon_tylko_moduly_gry)
