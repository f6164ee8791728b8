/* Reads the last record of a titration log with Windows' own profile functions, as another
 * Windows program reading the file would:
 *   wine profil_lesen.exe C:\...\ffa.ini
 * Prints the record's section name, then one line for each key of a record: the key in ASCII
 * ("Normalitaet" for the key the file holds in Windows-1252) and the value as read.
 * Exit status 1 when the file holds no section. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

int main(int argc, char** argv) {
    static char abschnitte[65536];
    static const char* const schluessel[][2] = {
        {"Einwaage", "Einwaage"},
        /* Windows-1252: the a with umlaut is the one byte E4. */
        {"Normalit\xe4t", "Normalitaet"},
        {"Titriermenge", "Titriermenge"},
        {"Ergebnis", "Ergebnis"},
    };
    const char* letzter = NULL;
    const char* name;
    size_t i;
    if (argc != 2) {
        fprintf(stderr, "Aufruf: profil_lesen DATEI\n");
        return 2;
    }
    /* Every section name, each ended by a NUL, the list by a second one. */
    GetPrivateProfileSectionNamesA(abschnitte, sizeof abschnitte, argv[1]);
    for (name = abschnitte; *name; name += strlen(name) + 1)
        letzter = name;
    if (!letzter)
        return 1;
    printf("[%s]\n", letzter);
    for (i = 0; i < sizeof schluessel / sizeof schluessel[0]; ++i) {
        char wert[256];
        GetPrivateProfileStringA(letzter, schluessel[i][0], "(fehlt)", wert, sizeof wert, argv[1]);
        printf("%s=%s\n", schluessel[i][1], wert);
    }
    return 0;
}
