# Precompiled headers: the standard, GoogleTest and Qt Widgets headers that most sources include
# are parsed once per build folder instead of once per source file. Each kind is precompiled by
# a tiny program of its own, and every target that asks for the kind reuses that one header
# file, so a build makes one precompiled header per kind, not one per target.
#
#   karvolen_vorkompilieren(TARGET kern|fenster)
#     kern     standard library and GoogleTest (Qt-free code and its tests)
#     fenster  the same and Qt Widgets with Qt Test (windows and their tests)
#
# A target reusing a precompiled header must be compiled with the same options as its maker,
# else the compiler ignores it (and -Winvalid-pch says so): so the makers link what the targets
# of their kind link, and are programs like the tests (position-independent executables).
# Cross builds and builds without the option compile as before. The headers are only ever an
# addition: every source still includes what it uses, so a build without them (Windows)
# compiles the same code.
#
# Off by default, decided by measurement: a precompiled header saves about a fifth of the
# compile time of a window test (Debug with the sanitizers), but ccache then hashes the
# precompiled header itself, and the window kind holds Qt Test's macros that name the build
# and source folders: a clone elsewhere (CI's fresh clone) finds none of those objects in the
# cache (measured: the sanitizer build of a fresh clone compiled every window test again).
# Without it ccache compares the preprocessed sources and finds them. A warm cache saves far
# more. Worth turning on for cold builds in one clone (-DKARVOLEN_VORKOMPILIERT=ON).
option(KARVOLEN_VORKOMPILIERT "Precompile the most used headers (tests, windows)" OFF)

set(KARVOLEN_VORKOMPILIERT_KERN
    <algorithm> <chrono> <filesystem> <fstream> <functional> <map> <optional> <ostream>
    <sstream> <string> <string_view> <vector> <gtest/gtest.h>)
set(KARVOLEN_VORKOMPILIERT_FENSTER ${KARVOLEN_VORKOMPILIERT_KERN}
    <QApplication> <QLabel> <QLineEdit> <QMessageBox> <QPointer> <QPushButton> <QSignalSpy>
    <QString> <QTest> <QTimer> <QWidget>)

function(karvolen_vorkompilieren ziel art)
    if(NOT KARVOLEN_VORKOMPILIERT OR CMAKE_CROSSCOMPILING)
        return()
    endif()
    set(macher vorkompiliert_${art})
    if(NOT TARGET ${macher})
        set(quelle ${CMAKE_BINARY_DIR}/vorkompiliert/${art}.cpp)
        if(NOT EXISTS ${quelle})
            file(WRITE ${quelle} "int main() { return 0; }\n")
        endif()
        add_executable(${macher} ${quelle})
        if(art STREQUAL "kern")
            target_precompile_headers(${macher} PRIVATE ${KARVOLEN_VORKOMPILIERT_KERN})
            target_link_libraries(${macher} PRIVATE GTest::gtest karvolen_basis)
        elseif(art STREQUAL "fenster")
            target_precompile_headers(${macher} PRIVATE ${KARVOLEN_VORKOMPILIERT_FENSTER})
            target_link_libraries(${macher} PRIVATE Qt6::Widgets Qt6::Test GTest::gtest
                karvolen_basis)
        else()
            message(FATAL_ERROR "karvolen_vorkompilieren: unbekannte Art ${art}")
        endif()
    endif()
    target_precompile_headers(${ziel} REUSE_FROM ${macher})
endfunction()
