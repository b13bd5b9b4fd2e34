/*
 * Writes fuzz input to a real file and returns its path, stopping the run through fuzzCheck if the
 * write falls short.
 */
#include "FuzzFile.h"

#include "FuzzCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <unistd.h>

QString fuzzFile(const QString& name, const QByteArray& contents)
{
    // Built on the first call; the process id keeps parallel fuzzers apart.
    static const QString folder = [] {
        const QString path = QDir::temp().filePath(QStringLiteral("fuzz-%1").arg(::getpid()));
        QDir().mkpath(path);
        return path;
    }();
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    fuzzCheck(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(contents) == contents.size(),
              "o arquivo temporário foi gravado", path);
    return path;
}
