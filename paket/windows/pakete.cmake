# Makes the setup program and the portable ZIP from a Windows build folder (the target "pakete"
# of paket/windows/CMakeLists.txt runs it):
#   cmake -DBAU=... -DZIEL=... -DVERSION=... -DHERAUSGEBER=... -DSYMBOL=... -DMAKENSIS=...
#         -DSKRIPT=.../karvolen.nsi -P pakete.cmake
# ZIEL then holds ordner/Karvolen (the program folder as installed), karvolen-VERSION-setup.exe
# and karvolen-VERSION-portabel.zip.
cmake_minimum_required(VERSION 3.25)

set(ordner ${ZIEL}/ordner/Karvolen)
file(REMOVE_RECURSE ${ZIEL}/ordner ${ZIEL}/portabel)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BAU} --prefix ${ordner} --strip
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)

# The uninstaller removes exactly these files, and then their folders, deepest first, each only
# when empty.
file(GLOB_RECURSE dateien LIST_DIRECTORIES false RELATIVE ${ordner} ${ordner}/*)
file(GLOB_RECURSE unterordner LIST_DIRECTORIES true RELATIVE ${ordner} ${ordner}/*)
list(REMOVE_ITEM unterordner ${dateien})
list(SORT dateien)
list(SORT unterordner ORDER DESCENDING)
set(liste "; Made by pakete.cmake from the program folder.\n")
foreach(datei ${dateien})
    string(REPLACE "/" "\\" datei "${datei}")
    string(APPEND liste "Delete \"$INSTDIR\\${datei}\"\n")
endforeach()
foreach(unter ${unterordner})
    string(REPLACE "/" "\\" unter "${unter}")
    string(APPEND liste "RMDir \"$INSTDIR\\${unter}\"\n")
endforeach()
file(WRITE ${ZIEL}/dateien.nsh "${liste}")

set(setup ${ZIEL}/karvolen-${VERSION}-setup.exe)
execute_process(COMMAND ${MAKENSIS} -V2 -INPUTCHARSET UTF8 -DVERSION=${VERSION}
        "-DHERAUSGEBER=${HERAUSGEBER}" -DQUELLE=${ordner} -DSYMBOL=${SYMBOL}
        -DDATEILISTE=${ZIEL}/dateien.nsh -DAUSGABE=${setup} ${SKRIPT}
    COMMAND_ERROR_IS_FATAL ANY)

# Portable: the same folder with the default settings beside the program, where the program
# then keeps every file; no vorgabe\, so it never takes itself for installed.
set(portabel ${ZIEL}/portabel/Karvolen-${VERSION})
file(COPY ${ordner}/ DESTINATION ${portabel})
file(RENAME ${portabel}/vorgabe/system.ini ${portabel}/system.ini)
file(REMOVE_RECURSE ${portabel}/vorgabe)
set(zip ${ZIEL}/karvolen-${VERSION}-portabel.zip)
file(REMOVE ${zip})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip Karvolen-${VERSION}
    WORKING_DIRECTORY ${ZIEL}/portabel COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${ZIEL}/portabel)
message(STATUS "${setup}")
message(STATUS "${zip}")
