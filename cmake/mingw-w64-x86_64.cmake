# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (posix thread model):
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake
# Programs are linked statically against the compiler's runtime, so they run without
# libstdc++-6.dll, libgcc_s_seh-1.dll or libwinpthread-1.dll beside them (under Wine too).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KARVOLEN_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KARVOLEN_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KARVOLEN_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${KARVOLEN_MINGW}-windres)

# Headers, libraries and CMake packages of the target come from the mingw-w64 tree and from
# the prefixes the caller adds with -DCMAKE_FIND_ROOT_PATH (a Qt for Windows, say, named in
# CMAKE_PREFIX_PATH too); programs run at build time come from the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${KARVOLEN_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Tests of the cross-built programs run under Wine when it is there.
find_program(KARVOLEN_WINE NAMES wine wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(KARVOLEN_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${KARVOLEN_WINE})
endif()
