# CMake toolchain for 64-bit Windows programs made on Debian with its mingw-w64 cross-compiler.
# ZELVON_ZALEZNOSCI_WINDOWS names the prefix holding the cross-built SFML and FreeType; the
# libraries and packages are looked up there and in mingw's own tree, never among the build
# machine's Linux ones.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZELVON_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZELVON_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${ZELVON_TRIPLET}-g++)
set(CMAKE_RC_COMPILER ${ZELVON_TRIPLET}-windres)

# Try-compiles run in their own projects, which see only what is forwarded here.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZELVON_ZALEZNOSCI_WINDOWS)
set(CMAKE_FIND_ROOT_PATH /usr/${ZELVON_TRIPLET})
if(ZELVON_ZALEZNOSCI_WINDOWS)
  list(PREPEND CMAKE_FIND_ROOT_PATH "${ZELVON_ZALEZNOSCI_WINDOWS}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
