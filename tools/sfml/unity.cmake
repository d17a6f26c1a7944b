# Included after SFML's project(): its libraries built a batch of sources at a time, as the game is.
# Each SFML file parses the same SFML, OpenGL and system headers again, which a batch parses once;
# the static SFML compiles in half the time. Where two files cannot share a batch, one is left
# out: Context.cpp and GlContext.cpp each keep their own currentContext, and RenderTarget.cpp and
# Texture.cpp their own getUniqueId(), in anonymous namespaces. On X11 the window module's files
# include Xlib, whose macros (None, Status, Bool ...) would rename SFML's own enumerators in the
# files after them, so that module is compiled a file at a time there. The calls are deferred to
# the end of SFML's top directory, when its targets exist.
set(CMAKE_UNITY_BUILD ON)
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL set_source_files_properties
  "${CMAKE_SOURCE_DIR}/src/SFML/Window/GlContext.cpp" TARGET_DIRECTORY sfml-window
  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL set_source_files_properties
  "${CMAKE_SOURCE_DIR}/src/SFML/Graphics/Texture.cpp" TARGET_DIRECTORY sfml-graphics
  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
if(NOT WIN32)
  cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL set_target_properties sfml-window
    PROPERTIES UNITY_BUILD OFF)
endif()
