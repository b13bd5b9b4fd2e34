#pragma once

#include <QString>

namespace ui {

// Where the shell's file choosers come from: the program binds it to Qt's
// dialogs, tests to a fake. Filters use the suite's own form, label and
// patterns separated by '|' ("Banco de Dados|*.fdb", "Textos|*.txt;*.csv|...").
// Every call blocks until the user decides and gives the empty text on cancel.
class FileDialogs
{
public:
    virtual ~FileDialogs() = default;

    // An existing file to open.
    virtual QString openFile(const QString& title, const QString& filter) = 0;
    // A file to write; defaultSuffix (without the dot) is added to a name typed
    // without one. Replacing an existing file is confirmed by the user.
    virtual QString saveFile(const QString& title, const QString& defaultName, const QString& defaultSuffix,
                             const QString& filter) = 0;
    // An existing folder.
    virtual QString pickFolder(const QString& title) = 0;
};

// Installs the file dialogs every chooser goes through; nullptr restores the
// default, which has no chooser and always answers as if cancelled.
void setFileDialogs(FileDialogs* dialogs);
FileDialogs& fileDialogs();

} // namespace ui
