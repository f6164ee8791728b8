# Lays out the default settings file in the program folder, unless one is there already: the
# user's settings survive every build.
if(NOT EXISTS "${ZIEL}")
    file(WRITE "${ZIEL}"
        "[Setup]\r\nglycerindichte=1260\r\ngesamtmasse=40000\r\n[Fenster]\r\ntop=1500\r\nleft=1500\r\n")
endif()
