#include "spreadsheets/Planilha.h"

#include "spreadsheets/PlanilhaXls.h"
#include "spreadsheets/PlanilhaXlsx.h"
#include "ui/FileFailureText.h"

#include <QFile>

Planilha lerPlanilha(const QString& caminho)
{
    QFile file(caminho);
    if (!file.open(QIODevice::ReadOnly))
        throw PlanilhaError(ui::fileFailureText(QStringLiteral("abrir"), caminho, file));
    const QByteArray inicio = file.read(8);
    const qint64 tamanho = file.size();
    file.close();
    // Both readers hold the file's directory or all of it in memory.
    if (tamanho > limites_planilha::Bytes)
        throw planilhaGrandeDemais(caminho, QStringLiteral("o arquivo"));

    // A .xlsx is a zip package; a .xls lives in an OLE2 compound file.
    if (inicio.startsWith(QByteArrayLiteral("PK\x03\x04")))
        return lerPlanilhaXlsx(caminho);
    if (inicio.startsWith(QByteArrayLiteral("\xD0\xCF\x11\xE0")))
        return lerPlanilhaXls(caminho);
    throw PlanilhaError(QStringLiteral("O arquivo %1 não é uma planilha do Excel (.xlsx ou .xls).").arg(caminho));
}
