// Binds the journal plugin into the program that links this, where the loader finds it among
// Qt's static plugins before it looks for a file.
#include <QtPlugin>

Q_IMPORT_PLUGIN(Journalplugin)
