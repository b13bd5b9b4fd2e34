#pragma once

#include <QLocale>
#include <QTranslator>

namespace ui {

// Qt's own texts (standard buttons, file and folder dialogs, network and file
// errors that Qt words itself) in Brazilian Portuguese while this lives, and
// Brazil as the default locale, so that what Qt writes by locale (file type
// names, dates) is Portuguese too. The catalogue comes from Qt's translations
// folder or, as installed beside the program on Windows, from its
// "translations" subfolder.
class QtTranslation
{
public:
    QtTranslation();
    ~QtTranslation();
    QtTranslation(const QtTranslation&) = delete;
    QtTranslation& operator=(const QtTranslation&) = delete;

    // False when no catalogue was found: Qt then speaks English.
    bool loaded() const { return m_installed; }

private:
    QLocale m_previousLocale;
    QTranslator m_translator;
    bool m_installed = false;
};

} // namespace ui
