/*
 * Checks how orders and invoices meet: what an import reads from an order, which orders of a
 * customer are offered, what a new invoice header is filled with, how an order is marked as
 * invoiced and whether the two totals agree. The fixture loads a few orders and invoices into a
 * temporary database, connects to it and builds the data modules, which the tests drive through
 * dataset parameters and method calls. Results are read back from the datasets, from the tables,
 * from the recorded messages or from the connection's statement counter. Tests that depend on
 * CONFIG empty it for each case and insert only the key they need. Invoice headers are staged in
 * nota.cdsNotas and cancelled at the end of each case.
 */
#include "business/DmImportaNota.h"
#include "business/DmNota.h"
#include "business/DmRegras.h"
#include "business/LibraryValues.h"
#include "connection/ConectaBD.h"
#include "connection/DmConexao.h"
#include "support/MessageRecorder.h"
#include "support/TempAppFolder.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

namespace {

// Compared whole with the recorded message, so a change of wording or punctuation in the program
// has to be repeated here.
const QString kDifere = QStringLiteral("O valor da nota difere do valor do pedido. Refaça a importação!");

// Members are built in the order they are declared and destroyed in reverse: the data modules go
// before the connection, and the connection before the temporary database. Keep that order when
// adding a member.
class NotaPedidoTest : public ::testing::Test
{
protected:
    // A constructor cannot use ASSERT_TRUE, which returns from the function, so a failed
    // connection is reported and the test body still runs.
    NotaPedidoTest()
    {
        // Orders 000101 and 000102 are customer 7's orders of March. 000103 is of April and 000104
        // belongs to customer 8, so both must stay out of a March list for customer 7. Only the
        // first order has an item and an instalment. The NOTAS rows hold number 000041 for type NF
        // and 000007 for type NE, from which the header test expects 000042 and 000008, and the
        // first of them names order 000102.
        db.runScript(QStringLiteral(
            "INSERT INTO CADASTRO (CODCAD, NOME, FANTASIA, SEQU_ROTA) VALUES (7, 'Mercado Sete Ltda', 'Mercado Sete', 3);\n"
            "INSERT INTO PEDIDO (NR_INTEG, NR_PEDIDO, COD_CLI, DATA_EMI, VLR_TOT_NF, TIPO_NF, NR_NOTA, CFOP)"
            " VALUES ('0000000001', '000101', 7, '2026-03-02', 100.00, 'PD', NULL, '5.102');\n"
            "INSERT INTO PEDIDO (NR_INTEG, NR_PEDIDO, COD_CLI, DATA_EMI, VLR_TOT_NF, TIPO_NF, NR_NOTA, CFOP)"
            " VALUES ('0000000002', '000102', 7, '2026-03-05', 50.00, 'PD', '000033', '5.102');\n"
            "INSERT INTO PEDIDO (NR_INTEG, NR_PEDIDO, COD_CLI, DATA_EMI, VLR_TOT_NF)"
            " VALUES ('0000000003', '000103', 7, '2026-04-01', 10.00);\n"
            "INSERT INTO PEDIDO (NR_INTEG, NR_PEDIDO, COD_CLI, DATA_EMI, VLR_TOT_NF)"
            " VALUES ('0000000004', '000104', 8, '2026-03-03', 10.00);\n"
            "INSERT INTO ITENS_PD (NR_INTEG, ITEM, NR_PEDIDO, COD_PRO, QTDE, PC_UNIT, PC_TOTAL)"
            " VALUES ('0000000001', 1, '000101', 'P', 2.5, 10.1234, 25.31);\n"
            "INSERT INTO CONDI_PGTO (ID, NR_INTEG, VALOR, DATA_VEN) VALUES (1, '0000000001', 60.00, '2026-04-02');\n"
            "INSERT INTO NOTAS (NR_INTEG, NR_NOTA, NR_PEDIDO, TIPO_NF, DATA_EMI) VALUES ('0000000090', '000041', '000102', 'NF', '2026-03-06');\n"
            "INSERT INTO NOTAS (NR_INTEG, NR_NOTA, TIPO_NF, DATA_EMI) VALUES ('0000000091', '000007', 'NE', '2026-02-01');\n"));
        EXPECT_TRUE(conexao.ConectaLocal(db.path()));
        // vTipoConex and gIdSerie live outside the fixture and keep their values from one test to
        // the next, so both are set here for every test.
        vTipoConex = QStringLiteral("LOCAL");
        gIdSerie.clear();
    }
    // Puts back the connection type that was in force before the constructor changed it, for the
    // tests that follow in the same process.
    ~NotaPedidoTest() override { vTipoConex = tipoConex; }

    // Adds one configuration row. The id comes from a counter that DELETE FROM CONFIG does not
    // reset, so rows inserted by one test never share an id.
    void config(const char* sessao, const char* chave, const char* valor)
    {
        conexao.FBConnection.execute(QStringLiteral("INSERT INTO CONFIG (ID, SESSAO, CONTEUDO, VALOR) VALUES (?, ?, ?, ?)"),
                                     {DbValue(++configs), QString::fromLatin1(sessao), QString::fromLatin1(chave),
                                      QString::fromUtf8(valor)});
    }
    // Gives the first row of a query as text, so that it can be compared with a plain list. Null
    // becomes the word NULL to tell it from a blank value, and blanks around a value are dropped.
    // The query must return at least one row.
    QStringList row(const QString& sql)
    {
        QStringList values;
        const DbResult result = conexao.FBConnection.execute(sql);
        for (const DbValue& v : result.rows.at(0))
            values << (v.isNull() ? QStringLiteral("NULL") : v.toText().trimmed());
        return values;
    }
    // A header being inserted, with the given totals.
    void cabecalho(const char* totDesc, const char* vlrTotNf)
    {
        // Closing first discards what the previous case left. The row is appended but not posted,
        // so it stays in insert state for the method under test, and the caller ends the case with
        // cancel().
        nota.cdsNotas.close();
        nota.cdsNotas.setParam(QStringLiteral("NR_INTEG"), QString());
        nota.cdsNotas.open();
        nota.cdsNotas.append();
        nota.cdsNotas.setValue(QStringLiteral("TOT_DESC"), QString::fromLatin1(totDesc));
        nota.cdsNotas.setValue(QStringLiteral("VLR_TOT_NF"), QString::fromLatin1(vlrTotNf));
    }

    // Initialised before the constructor body runs, which is why it still sees the earlier value
    // of vTipoConex.
    const QString tipoConex = vTipoConex;
    int configs = 0;
    TempAppFolder folder;
    TempDatabase db;
    MessageRecorder messages;
    TDmConexao conexao;
    TdmRegras regras;
    TdmNota nota;
    TdmImportaNota importa;
};

// Opens the three views first for order 0000000001, which has one row in each table, then for
// 0000000004, which has a PEDIDO row but neither items nor instalments.
TEST_F(NotaPedidoTest, TheImportViewsReadEveryColumnOfOneOrderWithTheirTablesDecimals)
{
    struct Case
    {
        // Points at a dataset of the fixture's import module; the case does not own it.
        CachedDataSet* view;
        QStringList columns;  // a sample of the listed ones, the last of each list among them
        // Column name and the number of decimals its field must report.
        std::vector<std::pair<const char*, int>> scales;
        int rows;
    };
    const std::vector<Case> cases = {
        {&importa.cdsImPedido,
         {"STATUS", "NR_INTEG", "VLR_DUP6", "DT_DUP6", "FORMULARIO", "CFOP", "VR_ACRESCIMO", "CODBANCO", "PRAZO_ENT"},
         {{"VLR_TOT_NF", 2}, {"VLR_DESC", 2}, {"VLR_CREDITO", 2}, {"QTDE_VOL", 4}}, 1},
        {&importa.cdsItensPd,
         {"NR_PEDIDO", "ITEM", "COD_PRO", "QNTDE_A", "INT_NF", "SEQUENCIA", "IMPOSTO", "MARCA"},
         {{"QTDE", 4}, {"PC_UNIT", 4}, {"PC_TOTAL", 2}, {"QNTDE_A", 4}, {"IMPOSTO", 4}}, 1},
        {&importa.cdsCondPgto, {"ID", "DOC", "DATA_VEN", "NR_INTVD", "INTPG", "COD_CLI", "CHECK_BOLETO"},
         {{"VALOR", 2}, {"VALOR_REC", 2}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view->name().toStdString());
        // The parameter is set while the view is closed, and the view is closed again before the
        // next value, so each open() queries for its own order.
        c.view->setParam(QStringLiteral("nr_integ"), QStringLiteral("0000000001"));
        c.view->open();
        EXPECT_EQ(c.view->recordCount(), c.rows);
        for (const QString& column : c.columns)
            EXPECT_GE(c.view->fieldIndex(column), 0) << column.toStdString();
        for (const auto& [column, scale] : c.scales)
            EXPECT_EQ(c.view->field(QString::fromLatin1(column)).scale, scale) << column;
        c.view->close();
        c.view->setParam(QStringLiteral("nr_integ"), QStringLiteral("0000000004"));
        c.view->open();
        // Order 0000000004 shows that the parameter filters: its header is found, and the item and
        // the instalment of the other order are not.
        EXPECT_EQ(c.view->recordCount(), c.view == &importa.cdsImPedido ? 1 : 0);
        c.view->close();
    }
    // The loop left the view closed, so it is opened once more to see that a unit price keeps its
    // four decimals and is not cut to 10.12.
    importa.cdsItensPd.setParam(QStringLiteral("nr_integ"), QStringLiteral("0000000001"));
    importa.cdsItensPd.open();
    EXPECT_EQ(importa.cdsItensPd.text(QStringLiteral("PC_UNIT")), QStringLiteral("10.1234"));
}

// The customer and the date range must both filter. The numbers are compared as a list, so 000101
// also has to come before 000102.
TEST_F(NotaPedidoTest, TheOrderListShowsTheCustomersOrdersOfTheRangeEachUnmarkedAndMarkableInMemory)
{
    CachedDataSet& lista = nota.cdsPesqPedido;
    lista.setParam(QStringLiteral("COD_CLI"), 7);
    lista.setParam(QStringLiteral("DATA_INI"), QDate(2026, 3, 1));
    lista.setParam(QStringLiteral("DATA_FIM"), QDate(2026, 3, 31));
    lista.open();
    QStringList pedidos;
    for (lista.first(); !lista.eof(); lista.next()) {
        pedidos << lista.text(QStringLiteral("NR_PEDIDO"));
        EXPECT_EQ(lista.text(QStringLiteral("IMPORTA")), QStringLiteral("N"));
        EXPECT_EQ(lista.text(QStringLiteral("FANTASIA")), QStringLiteral("Mercado Sete"));
        EXPECT_EQ(lista.text(QStringLiteral("SEQU_ROTA")), QStringLiteral("3"));
    }
    EXPECT_EQ(pedidos, (QStringList{QStringLiteral("000101"), QStringLiteral("000102")}));
    EXPECT_EQ(lista.field(QStringLiteral("IMPORTA")).width, 1);
    for (const char* column : {"NR_INTEG", "VLR_TOT_NF", "ENTREGA", "CFOP", "TIPO_NF", "STATUS_RC", "CODCCUSTO"})
        EXPECT_GE(lista.fieldIndex(QString::fromLatin1(column)), 0) << column;

    // Marks the first order the way a user would, through edit and post, and reads the mark back
    // from the same row.
    lista.first();
    lista.edit();
    lista.setValue(QStringLiteral("IMPORTA"), QStringLiteral("S"));
    lista.post();
    EXPECT_EQ(lista.text(QStringLiteral("IMPORTA")), QStringLiteral("S"));
    // The mark is never written: applying sends no statement.
    const int antes = conexao.FBConnection.activity().statements;
    // The update must succeed and still leave the statement counter where it was, which is how the
    // test knows that the mark stays in memory.
    ASSERT_TRUE(lista.applyUpdates().applied);
    EXPECT_EQ(conexao.FBConnection.activity().statements, antes);
}

// The text before the first hyphen, without its blanks, must be exactly NF; anything else gives
// NE. So " NF -" is NF, while "NFE - Nota eletrônica" yields NFE and therefore NE, and a
// lower-case nf is NE too.
TEST_F(NotaPedidoTest, TheInvoiceKindsFirstFieldNamesTheType)
{
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"NF - Nota fiscal de venda", "NF"}, {"NF", "NF"}, {" NF -", "NF"}, {"NFE - Nota eletrônica", "NE"},
        {"NE - Entrada", "NE"},   {"", "NE"},   {"-NF", "NE"}, {"nf - minúsculas", "NE"},
    };
    for (const auto& [tipo, esperado] : cases)
        EXPECT_EQ(TdmNota::TipoDaNota(QString::fromUtf8(tipo)), QString::fromLatin1(esperado)) << tipo;
}

// Each case starts from a fresh header and its own configuration. Nothing is posted, so every NF
// case gets 000042 again.
TEST_F(NotaPedidoTest, ANewHeaderTakesItsNumbersTypeDatesAndFreightFromItsKindAndTheConfiguration)
{
    struct Case
    {
        const char* tipo;
        const char* frete;  // NOTAS / TPFRETE; null when missing
        // Expected in both STATUS and TIPO_NF.
        const char* status;
        const char* nrNota;
        const char* tipoFrete;
    };
    const std::vector<Case> cases = {
        {"NF - Venda", "EMITENTE", "NF", "000042", "0 - EMITENTE"},
        {"NFE - Venda", "DESTINATARIO", "NE", "000008", "1 - DESTINATÁRIO"},
        {"NF", "TERCEIROS", "NF", "000042", ""},
        {"NF", nullptr, "NF", "000042", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tipo + std::string(" / ") + (c.frete ? c.frete : "sem chave"));
        // Removes the freight key of the previous case; without this the last case would not run
        // with the key missing.
        conexao.FBConnection.execute(QStringLiteral("DELETE FROM CONFIG"));
        if (c.frete)
            config("NOTAS", "TPFRETE", c.frete);
        // Closed beforehand so that finding it active below proves that DadosNota opened it in
        // this very case.
        regras.cdsNotasAux.close();
        cabecalho("0", "0");
        nota.DadosNota(QString::fromUtf8(c.tipo));
        CachedDataSet& h = nota.cdsNotas;
        EXPECT_EQ(h.text(QStringLiteral("NR_INTEG")).trimmed().size(), 10);
        EXPECT_EQ(h.text(QStringLiteral("STATUS")), QString::fromLatin1(c.status));
        EXPECT_EQ(h.text(QStringLiteral("TIPO_NF")), QString::fromLatin1(c.status));
        EXPECT_EQ(h.text(QStringLiteral("NR_NOTA")), QString::fromLatin1(c.nrNota));
        EXPECT_EQ(h.text(QStringLiteral("TIPO_FRETE")), QString::fromUtf8(c.tipoFrete));
        EXPECT_EQ(h.text(QStringLiteral("E_S")), QStringLiteral("S"));
        EXPECT_EQ(h.value(QStringLiteral("DATA_EMI")).toDate(), QDate::currentDate());
        EXPECT_EQ(h.value(QStringLiteral("DATA_SAIDA")).toDate(), QDate::currentDate().addDays(1));
        EXPECT_TRUE(regras.cdsNotasAux.active());
        h.cancel();
    }
}

// The cases run on one database and their effects add up. Blanks around 000101 do not stop it from
// matching, an extra charge of 1.005 is stored as 1.00, and order 000102 ends with the number
// 000033 it had from the constructor.
TEST_F(NotaPedidoTest, MarkingAnOrderWritesOnlyThatOrderAndKeepsItsInvoiceNumberWhenNoneIsGiven)
{
    struct Case
    {
        const char* nrNota;
        const char* nrPedido;
        const char* acrescimo;
        const char* where;      // the order looked at
        QStringList esperado;   // TIPO_NF, NR_NOTA, DT_NOTA, VR_ACRESCIMO
    };
    const std::vector<Case> cases = {
        {" 000050 ", " 000101 ", "1.005", "NR_INTEG = '0000000001'", {"NF", "000050", "2026-03-10", "1.00"}},
        {"", "000102", "2.5", "NR_INTEG = '0000000002'", {"NF", "000033", "2026-03-10", "2.50"}},
        // A number that would widen a built statement matches no order at all.
        {"000051", "' or 1=1--", "0", "NR_INTEG = '0000000004'", {"NULL", "NULL", "NULL", "NULL"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nrPedido);
        nota.InsereDadosNFPedido(QString::fromLatin1(c.nrNota), QString::fromLatin1(c.nrPedido), QDate(2026, 3, 10),
                                 Currency::parse(QString::fromLatin1(c.acrescimo)));
        // The date is cast to text in the query, so the comparison does not depend on how a date
        // value is turned into text.
        EXPECT_EQ(row(QStringLiteral("SELECT TIPO_NF, NR_NOTA, CAST(DT_NOTA AS VARCHAR(10)), VR_ACRESCIMO FROM PEDIDO"
                                     " WHERE ") + QString::fromLatin1(c.where)),
                  c.esperado);
    }
    // Looks at the whole table: exactly the two orders named by the first two cases carry type NF,
    // so no call touched another order.
    EXPECT_EQ(row(QStringLiteral("SELECT COUNT(*) FROM PEDIDO WHERE TIPO_NF = 'NF'")), QStringList{QStringLiteral("2")});
}

// Both orders exist in PEDIDO, but only 000102 is named by a row of NOTAS.
TEST_F(NotaPedidoTest, AnOrderNamedByAnInvoiceCountsAsImported)
{
    EXPECT_TRUE(nota.fVericaPedidoImporta(QStringLiteral("000102")));
    EXPECT_FALSE(nota.fVericaPedidoImporta(QStringLiteral("000101")));
    EXPECT_FALSE(nota.fVericaPedidoImporta(QStringLiteral("' or 1=1--")));
}

// Order 000101 is worth 100.00. An invoice of 90.00 with a discount of 10.00 agrees with it, and
// one of 90.01 is a cent off and is refused. An order that is not found counts as 0, so it agrees
// only with an invoice of 0.
TEST_F(NotaPedidoTest, TheInvoiceTotalMustAgreeWithTheOrderWhenTheCheckIsOn)
{
    struct Case
    {
        const char* name;
        const char* verificar;  // NOTAS / VERIFICARVLRPEDIDO
        const char* nrPedido;
        const char* totDesc;
        const char* vlrTotNf;
        bool esperado;
        int leituras;  // statements sent: the switch, then the order when there is one to read
    };
    const std::vector<Case> cases = {
        {"check off", "NAO", "000101", "0", "1", true, 1},
        {"equal after the discount", "SIM", "000101", "10.00", "90.00", true, 2},
        {"one cent apart", "SIM", "000101", "10.00", "90.01", false, 2},
        {"missing order reads 0", "SIM", "999999", "0", "0", true, 2},
        {"missing order, invoice with value", "SIM", "999999", "0", "5", false, 2},
        {"no order number", "SIM", "", "0", "0", false, 1},
        {"blank order number", "SIM", "   ", "0", "0", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        conexao.FBConnection.execute(QStringLiteral("DELETE FROM CONFIG"));
        config("NOTAS", "VERIFICARVLRPEDIDO", c.verificar);
        cabecalho(c.totDesc, c.vlrTotNf);
        // Messages pile up over the cases, so the count taken here marks where this case's own
        // begin.
        const size_t antes = messages.messages().size();
        // Taken after the configuration row and the header are in place, so that their statements
        // are not counted as the check's.
        const int enviados = conexao.FBConnection.activity().statements;
        EXPECT_EQ(nota.fVerificaTotalPedido(QString::fromLatin1(c.nrPedido)), c.esperado);
        EXPECT_EQ(conexao.FBConnection.activity().statements - enviados, c.leituras);
        const std::vector<MessageRecorder::Message> novas(messages.messages().begin() + long(antes),
                                                          messages.messages().end());
        // A refusal shows exactly one message of the information kind, also when there was no
        // order number to look up; an agreement shows none.
        if (c.esperado)
            EXPECT_TRUE(novas.empty());
        else
            EXPECT_EQ(novas, (std::vector<MessageRecorder::Message>{{ui::MessageKind::Information, kDifere}}));
        nota.cdsNotas.cancel();
    }
}

} // namespace
