# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (posix thread model):
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake
# By default programs are linked statically against the compiler's runtime, so they run
# without libstdc++-6.dll, libgcc_s_seh-1.dll or libwinpthread-1.dll beside them (under Wine
# too): right for the Qt-free core and its tests.
# A program that loads Qt's DLLs must share the one C++ runtime those DLLs use (two copies in
# one process have two heaps and two sets of exception and thread state): configure it, and Qt
# itself, with -DKARVOLEN_MINGW_STATISCH=OFF and put the three DLLs named in
# KARVOLEN_MINGW_LAUFZEIT beside the program.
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

if(NOT DEFINED KARVOLEN_MINGW_STATISCH)
    set(KARVOLEN_MINGW_STATISCH ON)
endif()
if(KARVOLEN_MINGW_STATISCH)
    set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
endif()
# Configure checks link as the project does.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KARVOLEN_MINGW_STATISCH)

# The compiler's runtime DLLs (Debian: libstdc++-6 and libgcc_s_seh-1 in
# gcc-mingw-w64-x86-64-posix-runtime, libwinpthread-1 in mingw-w64-x86-64-dev), as full
# paths, for whoever copies or installs them beside a program linked against them.
if(NOT DEFINED KARVOLEN_MINGW_LAUFZEIT)
    set(KARVOLEN_MINGW_LAUFZEIT)
    foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
            OUTPUT_VARIABLE pfad OUTPUT_STRIP_TRAILING_WHITESPACE)
        get_filename_component(pfad "${pfad}" REALPATH)
        list(APPEND KARVOLEN_MINGW_LAUFZEIT "${pfad}")
    endforeach()
endif()

# Tests of the cross-built programs run under Wine when it is there.
find_program(KARVOLEN_WINE NAMES wine wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(KARVOLEN_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${KARVOLEN_WINE})
endif()
