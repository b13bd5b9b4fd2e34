#include "app/ArquivoNaPasta.h"

#include <QDir>
#include <QFileInfo>

bool arquivoNaPasta(const QString& pasta, const QString& nome)
{
    // A name with a folder part would look elsewhere than beside the library.
    if (nome.isEmpty() || nome.contains(QLatin1Char('/')) || nome.contains(QLatin1Char('\\')))
        return false;
#ifdef Q_OS_WIN
    return QFileInfo(QDir(pasta).filePath(nome)).isFile();
#else
    const QStringList arquivos = QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& arquivo : arquivos) {
        if (arquivo.compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
#endif
}
