/*
 * Exercises the small helpers that read a configuration value, run a stored procedure, map a
 * caption to a column and save a dataset, along with two views of the rules module. Each test
 * fills the temporary database through script(), calls the helper and checks both its answer and
 * the messages it showed. script() and withDatabaseMissing() close the connection and leave it
 * closed, so the code that runs next has to open it again by itself. The second one also moves the
 * database file away to provoke a failure.
 */
#include "business/DefineCampo.h"
#include "business/DmRegras.h"
#include "business/ExecProd.h"
#include "business/GravaRegistros.h"
#include "business/LerConfig.h"
#include "connection/DmConexao.h"
#include "data/CachedDataSet.h"
#include "data/DbError.h"
#include "support/MessageRecorder.h"
#include "support/QStringPrinter.h"
#include "support/TempAppFolder.h"
#include "support/TempDatabase.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using Message = MessageRecorder::Message;
using ui::MessageKind;

// The configuration table, the search-column mapping, the numbering
// procedures and the rules module's views, on a real database.
class RecordHelpersTest : public ::testing::Test
{
protected:
    // EXPECT_TRUE, because the ASSERT form returns from the function and cannot be used in a
    // constructor.
    RecordHelpersTest() { EXPECT_TRUE(conexao.ConectaLocal(db.path())); }

    // isql-fb cannot open the file while this process holds it.
    void script(const QString& sql)
    {
        conexao.FBConnection.close();
        db.runScript(sql);
    }

    // Runs `work` while the database file is out of reach.
    template <typename Work>
    void withDatabaseMissing(Work&& work)
    {
        // The connection is closed before the move so that `work` has to open the file and fails
        // to find it. The file is then moved back to its own path for whatever the test does next.
        const QString moved = db.path() + QStringLiteral(".fora");
        conexao.FBConnection.close();
        ASSERT_TRUE(QFile::rename(db.path(), moved));
        work();
        ASSERT_TRUE(QFile::rename(moved, db.path()));
    }

    // Destroyed from the bottom up: the rules module first, then the connection, then the database
    // it was connected to.
    TempAppFolder folder;
    TempDatabase db;
    MessageRecorder messages;
    TDmConexao conexao;
    TdmRegras regras;
};

// Three outcomes are kept apart: a key with a value, a key whose value is null, which gives empty
// text quietly, and a missing key, which gives empty text and a warning naming the section and the
// key.
TEST_F(RecordHelpersTest, LerConfigReadsTheFirstMatchingRowAfreshOrWarnsWithTheKey)
{
    // Rows 2 and 3 share one key, and the section of row 5 differs from VENDAS only in letter
    // case.
    script(QStringLiteral(
        "INSERT INTO CONFIG (ID, SESSAO, CONTEUDO, VALOR) VALUES (1, 'SISTEMA', 'MULTIEMPRESA', 'SIM');"
        "INSERT INTO CONFIG (ID, SESSAO, CONTEUDO, VALOR) VALUES (2, 'NOTAS', 'TPFRETE', 'EMITENTE');"
        "INSERT INTO CONFIG (ID, SESSAO, CONTEUDO, VALOR) VALUES (3, 'NOTAS', 'TPFRETE', 'DESTINATARIO');"
        "INSERT INTO CONFIG (ID, SESSAO, CONTEUDO, VALOR) VALUES (4, 'VENDAS', 'BONIFICACAO', NULL);"
        "INSERT INTO CONFIG (ID, SESSAO, CONTEUDO, VALOR) VALUES (5, 'Vendas', 'LIMITE_DESC', '5');"));
    const struct
    {
        const char* sessao;
        const char* conteudo;
        const char* valor;
        bool warned;
    } cases[] = {
        {"SISTEMA", "MULTIEMPRESA", "SIM", false},
        {"NOTAS", "TPFRETE", "EMITENTE", false},  // two rows: the first one wins
        {"VENDAS", "BONIFICACAO", "", false},     // a row with no value is not a missing key
        {"VENDAS", "LIMITE_DESC", "", true},      // sections compare exactly
        {"RECEBER", "DLIBERACAO_COB", "", true},
    };
    for (const auto& c : cases) {
        // Messages add up over the cases, so each one compares with the count from before its own
        // call.
        const size_t shown = messages.messages().size();
        EXPECT_EQ(fLerConfig(QString::fromUtf8(c.sessao), QString::fromUtf8(c.conteudo)), QString::fromUtf8(c.valor))
            << c.sessao << " " << c.conteudo;
        if (c.warned) {
            // Stops here when no message came, because back() needs at least one.
            ASSERT_EQ(messages.messages().size(), shown + 1);
            EXPECT_EQ(messages.messages().back(),
                      (Message{MessageKind::Warning, QStringLiteral("Configuração [%1 - %2] não foi encontrada. "
                                                                    "Contate o suporte técnico.")
                                                         .arg(QString::fromUtf8(c.sessao), QString::fromUtf8(c.conteudo))}));
        } else {
            EXPECT_EQ(messages.messages().size(), shown);
        }
    }

    // Nothing is cached: a value changed by another workstation is seen at once.
    script(QStringLiteral("UPDATE CONFIG SET VALOR = 'NAO' WHERE ID = 1;"));
    EXPECT_EQ(fLerConfig(QStringLiteral("SISTEMA"), QStringLiteral("MULTIEMPRESA")), QStringLiteral("NAO"));
    // The lookup must not leave its dataset open.
    EXPECT_FALSE(regras.cdsConfig.active());
}

// A lookup that fails does not throw: the caller gets empty text and the user one error message.
TEST_F(RecordHelpersTest, LerConfigReportsAFailingLookupAndGivesTheEmptyText)
{
    withDatabaseMissing([&] {
        EXPECT_EQ(fLerConfig(QStringLiteral("SISTEMA"), QStringLiteral("MULTIEMPRESA")), QString());
    });
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].kind, MessageKind::Error);
    const QString prefix = QStringLiteral("Erro na função [fLerConfig] : ");
    EXPECT_TRUE(messages.messages()[0].text.startsWith(prefix)) << messages.messages()[0].text.toStdString();
    // Something must follow the prefix, namely the cause, whose wording the test leaves open.
    EXPECT_GT(messages.messages()[0].text.size(), prefix.size());
}

// The generator stands at 41, so the first call gives 42 and the second 43, which also shows that
// the letter case of the names does not matter.
TEST_F(RecordHelpersTest, ExecProdHandsBackTheNamedOutputOfTheProcedure)
{
    // SET TERM changes the statement terminator while the procedure is created, because its body
    // contains semicolons. With a null input, DOBRO falls back to 21 and returns 42 in its second
    // output; the first stays null.
    script(QStringLiteral(
        "SET GENERATOR GEN_NR_INTEG TO 41;"
        "SET TERM ^ ;"
        "CREATE PROCEDURE DOBRO (ENTRADA INTEGER) RETURNS (VAZIO INTEGER, SAIDA INTEGER) AS"
        " BEGIN SAIDA = COALESCE(ENTRADA, 21) * 2; END^"
        "SET TERM ; ^"));
    EXPECT_EQ(ExecProd().ExecutaProc(QStringLiteral("CRIANRINTEG"), QStringLiteral("VNRINTEG")), 42);
    EXPECT_EQ(ExecProd().ExecutaProc(QStringLiteral("crianrinteg"), QStringLiteral("vNrInteg")), 43);
    // Inputs go in as null; the output is found among several.
    EXPECT_EQ(ExecProd().ExecutaProc(QStringLiteral("DOBRO"), QStringLiteral("SAIDA")), 42);

    // Outside a LOCAL connection callers ask for "@VNRINTEG": Firebird has no
    // such output, and the error reaches the caller.
    const struct
    {
        const char* procedure;
        const char* output;
        // A part of the error message that must be present; the rest is not fixed.
        const char* says;
    } refused[] = {
        {"CRIANRINTEG", "@VNRINTEG", "@VNRINTEG"},
        {"NAOEXISTE", "VNRINTEG", "não existe"},
        {"CRIANRINTEG\"; DELETE FROM PESQUISAS; --", "VNRINTEG", "não existe"},
        {"CRIANRINTEG\"; --", "VNRINTEG", "não existe"},
    };
    // A call that returns normally is reported as a failure. The names with a quote and further
    // text after them must be refused just like NAOEXISTE, as procedures that do not exist.
    for (const auto& c : refused) {
        try {
            ExecProd().ExecutaProc(QString::fromUtf8(c.procedure), QString::fromUtf8(c.output));
            ADD_FAILURE() << c.procedure;
        } catch (const DbError& error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.says))) << error.message().toStdString();
        }
    }
}

// The same caption is stored for two tables, so the table has to take part in the lookup. An
// unknown caption gives a lone "." without a message, which differs from the empty text and plain
// message of a failed lookup.
TEST_F(RecordHelpersTest, DefineCampoJoinsTheTableAndTheColumnOfACaption)
{
    script(QStringLiteral(
        "INSERT INTO PESQUISAS (ID, TABELA, NOMECAMPO, CAMPO) VALUES (1, 'PRODUTO', 'Descrição', 'DESCRICAO');"
        "INSERT INTO PESQUISAS (ID, TABELA, NOMECAMPO, CAMPO) VALUES (2, 'CADASTRO', 'Descrição', 'NOME');"));
    EXPECT_EQ(fDefineCampo(QStringLiteral("PRODUTO"), QStringLiteral("Descrição")), QStringLiteral("PRODUTO.DESCRICAO"));
    EXPECT_EQ(fDefineCampo(QStringLiteral("CADASTRO"), QStringLiteral("Descrição")), QStringLiteral("CADASTRO.NOME"));
    EXPECT_EQ(fDefineCampo(QStringLiteral("PRODUTO"), QStringLiteral("Código")), QStringLiteral("."));
    EXPECT_TRUE(messages.messages().empty());

    withDatabaseMissing(
        [&] { EXPECT_EQ(fDefineCampo(QStringLiteral("PRODUTO"), QStringLiteral("Descrição")), QString()); });
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].kind, MessageKind::Plain);
    EXPECT_TRUE(messages.messages()[0].text.startsWith(QStringLiteral("Erro na função [fDefineCampo]: ")));
}

// Of the four movements only the first two are both of type PR and of document OP-7; the third has
// another type and the fourth another document.
TEST_F(RecordHelpersTest, AbrirEstoqueProducaoLeavesTheDocumentsProductionMovementsOpen)
{
    script(QStringLiteral(
        "INSERT INTO ESTOQUE (TIPO_LAN, ITEM, COD_PRO, QTDE, DOCUMENTO, E_S) VALUES ('PR', 1, '000001', 2.5, 'OP-7', 'E');"
        "INSERT INTO ESTOQUE (TIPO_LAN, ITEM, COD_PRO, QTDE, DOCUMENTO, E_S) VALUES ('PR', 2, '000002', 1, 'OP-7', 'S');"
        "INSERT INTO ESTOQUE (TIPO_LAN, ITEM, COD_PRO, QTDE, DOCUMENTO, E_S) VALUES ('VD', 3, '000001', 1, 'OP-7', 'S');"
        "INSERT INTO ESTOQUE (TIPO_LAN, ITEM, COD_PRO, QTDE, DOCUMENTO, E_S) VALUES ('PR', 4, '000003', 1, 'OP-8', 'E');"));
    regras.AbrirEstoqueProducao(QStringLiteral("OP-7"));

    CachedDataSet& estoque = regras.cdsAuxEstoque;
    ASSERT_TRUE(estoque.active());
    QStringList columns;
    for (const DataSetField& field : estoque.fields())
        columns << field.name;
    // Names and order of the columns are both fixed by this comparison.
    EXPECT_EQ(columns.join(QLatin1Char(',')),
              QStringLiteral("TIPO_LAN,ITEM,COD_SETOR,COD_FUNC,COD_PRO,DESC_PROD,QTDE,QTDE_E,QTDE_S,DATA_EMI,STATUS,"
                             "UNIDADE,PERIODO,NR_INTEG,E_S,DOCUMENTO,DT_PRODUCAO"));
    QStringList items;
    for (estoque.first(); !estoque.eof(); estoque.next())
        items << estoque.text(QStringLiteral("COD_PRO")) + QLatin1Char('/') + estoque.text(QStringLiteral("QTDE"));
    // Sorted here so that the order in which the view delivers its rows does not matter.
    items.sort();
    EXPECT_EQ(items, (QStringList{QStringLiteral("000001/2.5000"), QStringLiteral("000002/1.0000")}));

    // Opening for another document replaces the earlier rows, and a document without movements
    // still leaves the view open, only empty.
    regras.AbrirEstoqueProducao(QStringLiteral("OP-9"));
    EXPECT_TRUE(estoque.active());
    EXPECT_TRUE(estoque.isEmpty());
}

// A row the database refuses makes fGravaRegistros return false without showing a message, so
// telling the user is left to the caller.
TEST_F(RecordHelpersTest, ARefusedInstalmentIsNotShown)
{
    script(QStringLiteral("INSERT INTO CONDI_PGTO (ID, NR_INTEG, VALOR) VALUES (1, '0000000007', 10);"));
    CachedDataSet& parcelas = regras.cdsCondiPgto;
    parcelas.setParam(QStringLiteral("nr_integ"), QStringLiteral("0000000007"));
    parcelas.open();
    parcelas.append();
    parcelas.setValue(QStringLiteral("ID"), 1);  // the key is taken
    parcelas.setValue(QStringLiteral("NR_INTEG"), QStringLiteral("0000000007"));
    // Posting is expected to pass in spite of the taken key; the refusal is looked for in
    // fGravaRegistros.
    parcelas.post();

    EXPECT_FALSE(fGravaRegistros(parcelas));
    EXPECT_TRUE(messages.messages().empty());
    // Asks the table itself: still just the row the script inserted.
    EXPECT_EQ(conexao.FBConnection.execute(QStringLiteral("SELECT COUNT(*) FROM CONDI_PGTO")).rows[0][0].toInt(), 1);
}

} // namespace
