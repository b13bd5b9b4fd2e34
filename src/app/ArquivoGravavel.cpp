/*
 * Finds out by trying: it creates a temporary file beside the target, then opens an existing
 * target read-write, and words the first failure.
 */
#include "app/ArquivoGravavel.h"

#include "ui/FileFailureText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

QString motivoNaoGravavel(const QString& arquivo)
{
    const QString gravar = QStringLiteral("gravar");
    const QFileInfo info(arquivo);
    // Qt swaps the X's for characters that give an unused name, so no file is overwritten.
    QTemporaryFile probe(info.dir().filePath(QStringLiteral(".gravavel-XXXXXX")));
    if (!probe.open())
        return ui::fileFailureText(gravar, arquivo, probe);
    probe.close();
    if (info.exists()) {
        // Opened without truncation: the bytes stay as they are.
        QFile existing(arquivo);
        if (!existing.open(QIODevice::ReadWrite))
            return ui::fileFailureText(gravar, arquivo, existing);
    }
    return {};
}
