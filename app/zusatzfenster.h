#pragma once

#include <QString>

#include <filesystem>
#include <vector>

class Dialoge;
class Kindfenster;
class QDialog;
class QPrinter;
class QWidget;
struct Umgebung;

// The history and batch-journal windows and the print dialog: the only parts of the program that
// need Qt Charts, Qt SQL and Qt PrintSupport. The program keeps them in a module of its own
// (karvolen_zusatz), loaded when one of them is first needed, so that a start loads none of those
// libraries; the tests (and a build for Windows) bind them in directly.
struct Zusatzfenster {
    Kindfenster* (*verlauf)(Umgebung& umgebung);
    Kindfenster* (*chargen)(Umgebung& umgebung);
    // Qt's print dialog for the printer, titled, not yet shown.
    QDialog* (*druckdialog)(QWidget* eltern, QPrinter& drucker);
};

// The makers, from the module loaded at the first call (or bound in). Nothing when the module
// cannot be loaded: the user then has been told so, with eltern as the message's parent.
const Zusatzfenster* zusatzfenster(Dialoge& dialoge, QWidget* eltern);

// The file name of the module on this platform.
QString zusatzmodul_name();

// Where the program looks for the module: beside the executable (the build folder, a portable
// copy), then in lib/karvolen beside its bin folder (installed).
std::vector<std::filesystem::path> zusatzmodul_orte(const std::filesystem::path& programmordner);

// Loads the module from the first of the folders that holds it and hands out its makers;
// nothing when none holds a module that loads, and fehler then says why.
const Zusatzfenster* zusatzmodul_laden(const std::vector<std::filesystem::path>& orte,
                                       QString& fehler);

// The makers as the module hands them out, bound in by whoever links this.
const Zusatzfenster& zusatzfenster_tafel();
