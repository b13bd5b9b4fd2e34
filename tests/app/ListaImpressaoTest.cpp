/*
 * Checks how the printer list turns queue names into network paths, and how the computer name in
 * those paths is formed, with a fake source whose names the test changes between listings.
 */
#include "app/ListaImpressao.h"

#include <QStringListModel>
#include <QSysInfo>

#include <gtest/gtest.h>

namespace {

class FixedPrinters : public PrinterSource
{
public:
    QStringList printerNames() const override { return names; }
    QStringList names;
};

TEST(ListaImpressao, LocalPrintersAreListedUnderTheirNetworkPath)
{
    FixedPrinters printers;
    // A double backslash anywhere in a name, even past its start as in the last one, marks it as
    // already a network path. A single one does not, so Setor\Caixa still gets the computer's
    // prefix.
    printers.names = {QStringLiteral("EPSON TM-T20"), QStringLiteral("\\\\SERVIDOR\\BEMA"),
                      QStringLiteral("Setor\\Caixa"), QStringLiteral("fila\\\\remota")};
    QStringListModel list;
    TListaImpressao lista(printers, &list);
    const QString pc = TListaImpressao::fNomePC();

    for (int round = 0; round < 2; ++round) {  // a second listing replaces the rows
        lista.ListarImpressoras();
        EXPECT_EQ(list.stringList(), (QStringList{QStringLiteral("\\\\") + pc + QStringLiteral("\\EPSON TM-T20"),
                                                  QStringLiteral("\\\\SERVIDOR\\BEMA"),
                                                  QStringLiteral("\\\\") + pc + QStringLiteral("\\Setor\\Caixa"),
                                                  QStringLiteral("fila\\\\remota")}));
        EXPECT_EQ(lista.Count, 4);
    }

    // With the flag on, the same four names come back as the source gave them, without a prefix.
    lista.DiferenciarImpLocal = true;
    lista.ListarImpressoras();
    EXPECT_EQ(list.stringList(), printers.names);

    printers.names.clear();
    lista.ListarImpressoras();
    EXPECT_TRUE(list.stringList().isEmpty());
    EXPECT_EQ(lista.Count, 0);
}

TEST(ListaImpressao, ComputerNameIsTheShortHostNameInCapitals)
{
    const QString name = TListaImpressao::fNomePC();
    // Fifteen characters is the NetBIOS limit for a computer name.
    EXPECT_LE(name.size(), 15);
    EXPECT_FALSE(name.contains(QLatin1Char('.')));
    EXPECT_EQ(name, name.toUpper());
    EXPECT_TRUE(QSysInfo::machineHostName().toUpper().startsWith(name));
}

} // namespace
