#pragma once

#include <QString>

#include <filesystem>
#include <vector>

class Dialoge;
class Journal;
class QWidget;

// Finds the journal plugin (windows/Journal.h): bound into the program, or as a file beside the
// executable (the build folder, a portable copy) or in PREFIX/lib/karvolen (installed).

// The plugin's file name on this platform.
QString journalplugin_name();

// The folders the program looks in, in this order.
std::vector<std::filesystem::path> journalplugin_orte(const std::filesystem::path& programmordner);

// A plugin bound into the program, else the plugin of the first folder that holds one that loads.
// Nothing when there is none; fehler then says why.
Journal* journal_laden(const std::vector<std::filesystem::path>& orte, QString& fehler);

// The journal, loaded at the first call and kept. Nothing when it cannot be loaded: the user then
// has been told so, with eltern as the message's parent.
Journal* journal(Dialoge& dialoge, QWidget* eltern);
