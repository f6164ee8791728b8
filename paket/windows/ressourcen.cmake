# Included by app/CMakeLists.txt when building for Windows: the icon, drawn from
# paket/karvolen.svg at build time into a multi-size .ico (rsvg-convert from librsvg2-bin,
# icotool from icoutils), and the resource script that puts it, the version data and the
# manifest into karvolen.exe (compiled by windres). The .ico also serves the setup program.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ICOTOOL icotool REQUIRED)

set(symbolordner ${CMAKE_CURRENT_BINARY_DIR}/symbol)
set(KARVOLEN_ICO ${symbolordner}/karvolen.ico)
set(svg ${PROJECT_SOURCE_DIR}/paket/karvolen.svg)
# The sizes Windows asks for at 100 to 200 % scale (title bar 16-32, task bar 24-48, Start menu
# and Explorer up to 256); 256 is kept as PNG inside the .ico, as Windows expects it.
set(zeichnen)
set(kleine)
foreach(groesse 16 20 24 32 40 48 64 256)
    set(png ${symbolordner}/karvolen-${groesse}.png)
    list(APPEND zeichnen COMMAND ${RSVG_CONVERT} -w ${groesse} -h ${groesse} -o ${png} ${svg})
    if(groesse LESS 256)
        list(APPEND kleine ${png})
    endif()
endforeach()
add_custom_command(OUTPUT ${KARVOLEN_ICO}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${symbolordner}
    ${zeichnen}
    COMMAND ${ICOTOOL} -c -o ${KARVOLEN_ICO} ${kleine} --raw=${symbolordner}/karvolen-256.png
    DEPENDS ${svg}
    COMMENT "Programmsymbol für Windows (karvolen.ico)")

set(KARVOLEN_MANIFEST ${PROJECT_SOURCE_DIR}/paket/windows/karvolen.exe.manifest)
configure_file(${PROJECT_SOURCE_DIR}/paket/windows/karvolen.rc.in
    ${CMAKE_CURRENT_BINARY_DIR}/karvolen.rc @ONLY)
target_sources(karvolen PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/karvolen.rc)
# windres reads the icon and the manifest, which CMake does not see in the script.
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/karvolen.rc PROPERTIES
    OBJECT_DEPENDS "${KARVOLEN_ICO};${KARVOLEN_MANIFEST}")
# For the setup program (paket/windows).
set_target_properties(karvolen PROPERTIES KARVOLEN_SYMBOL ${KARVOLEN_ICO})
