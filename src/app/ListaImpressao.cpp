/*
 * Reads the printer names from the source and replaces the list model's rows with their network
 * paths.
 */
#include "app/ListaImpressao.h"

#include <QStringListModel>
#include <QSysInfo>

TListaImpressao::TListaImpressao(const PrinterSource& source, QStringListModel* lista)
    : Lista(lista), m_source(source)
{
}

void TListaImpressao::ListarImpressoras()
{
    const QStringList names = m_source.printerNames();
    QStringList rows;
    const QString computer = fNomePC();
    for (const QString& name : names) {
        // A name that already contains a double backslash stays as it is; otherwise "Caixa" on
        // computer PDV1 becomes \\PDV1\Caixa.
        if (DiferenciarImpLocal || name.contains(QStringLiteral("\\\\")))
            rows << name;
        else
            rows << QStringLiteral("\\\\") + computer + QLatin1Char('\\') + name;
    }
    if (Lista)
        Lista->setStringList(rows);
    Count = int(names.size());
}

QString TListaImpressao::fNomePC()
{
    const QString host = QSysInfo::machineHostName().section(QLatin1Char('.'), 0, 0);
    return host.toUpper().left(15);
}
