#pragma once

#include "ui/FileDialogs.h"

namespace ui {

// The file choosers as Qt's own file dialogs over the active window, in
// Brazilian Portuguese.
class QtFileDialogs final : public FileDialogs
{
public:
    QString openFile(const QString& title, const QString& filter) override;
    QString saveFile(const QString& title, const QString& defaultName, const QString& defaultSuffix,
                     const QString& filter) override;
    QString pickFolder(const QString& title) override;
};

// A filter in the suite's form ("Label|*.a;*.b|Other|*.c") as Qt writes it
// ("Label (*.a *.b);;Other (*.c)"). A label without patterns is dropped.
QString toQtFilter(const QString& filter);

} // namespace ui
