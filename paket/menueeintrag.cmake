# Runs at install time: writes the menu entry with Exec naming the installed program, wherever
# the prefix lies (cmake --install --prefix ~/.local, a Debian package's /usr), and records it
# in the install manifest like every other installed file.
#   KARVOLEN_EINTRAG_VORLAGE   the entry with @KARVOLEN_EXEC@ in place of the command

set(programm "${CMAKE_INSTALL_PREFIX}/bin/karvolen")
if(programm MATCHES "^[A-Za-z0-9/._+-]+$")
    set(KARVOLEN_EXEC "${programm}")
else()
    # A path with blanks or other reserved characters goes in double quotes, inside which ",
    # `, $ and \ take a backslash; the entry's string value then doubles every backslash, and
    # % stands doubled for itself.
    string(REPLACE "\\" "\\\\" programm "${programm}")
    string(REPLACE "\"" "\\\"" programm "${programm}")
    string(REPLACE "`" "\\`" programm "${programm}")
    string(REPLACE "$" "\\$" programm "${programm}")
    string(REPLACE "\\" "\\\\" programm "${programm}")
    string(REPLACE "%" "%%" programm "${programm}")
    set(KARVOLEN_EXEC "\"${programm}\"")
endif()

set(ziel "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/karvolen.desktop")
message(STATUS "Installing: ${ziel}")
configure_file("${KARVOLEN_EINTRAG_VORLAGE}" "${ziel}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${ziel}")
