/*
 * Runs the statement catalogue of tSqlPesquisa on a temporary database and compares what comes
 * back with fixed expectations. A builder returns a SqlComParametros, that is SQL text plus named
 * parameters; AbreCds opens it in a CachedDataSet, and the test reads columns, rows or the message
 * from there. Most tests first insert a few rows, chosen so that a wrong comparison, join or
 * filter would change the result. The catalogue object keeps gSql, gMsg and gErroExecucao between
 * calls, so checks on them depend on which call came last. The progress window is tested by itself
 * at the end, without a database.
 */
#include "registry/SqlPesquisa.h"

#include "data/CachedDataSet.h"
#include "data/DbConnection.h"
#include "data/DbError.h"
#include "support/QStringPrinter.h"
#include "support/StatusRecorder.h"
#include "support/TempDatabase.h"

#include <QDate>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <set>

namespace {

// GoogleTest builds a new fixture object for each test, so inserted rows are meant to belong to
// one test, and the catalogue's message fields start fresh.
class SqlPesquisaTest : public ::testing::Test
{
protected:
    // The members are already built when this body runs, so the dialect given to pesquisa was read
    // before the connection was pointed at the temporary database.
    SqlPesquisaTest() { db.pointAt(connection); }

    // The rows a statement reads, through the catalogue's own runner.
    QStringList read(const SqlComParametros& statement, const QString& field)
    {
        // The one shared cds is reopened here, so an earlier result is gone afterwards and gMsg
        // holds the count of this statement.
        pesquisa.AbreCds(cds, statement);
        QStringList values;
        // Starts from first() so that the result doesn't depend on where opening left the cursor.
        // Values are trimmed, so outer blanks in a column play no part in the comparisons.
        for (cds.first(); !cds.eof(); cds.next())
            values << cds.text(field).trimmed();
        return values;
    }

    // Goes straight to the connection, past the catalogue, so cds and gMsg stay as they are. The
    // table name is pasted into the SQL and must therefore be a literal of the test.
    qint64 count(const QString& table)
    {
        // COUNT(*) without grouping yields exactly one row, also for an empty table, so the first
        // cell exists whenever the statement succeeds.
        return connection.execute("SELECT COUNT(*) FROM " + table).rows[0][0].toInt();
    }

    // The declaration order matters: cds takes the address of connection, and pesquisa asks it for
    // its dialect, so connection must be built before both. Destruction runs backwards, so the
    // connection goes away before the database it points at.
    TempDatabase db;
    DbConnection connection{QStringLiteral("registry")};
    CachedDataSet cds{QStringLiteral("cdsPesquisa"), &connection};
    tSqlPesquisa pesquisa{connection.dialect()};
};

// Every statement of the catalogue runs on the real schema, so a misspelt
// column or table fails here; the stored ones leave their text in gSql.
TEST_F(SqlPesquisaTest, EveryStatementRunsOnTheSchema)
{
    // These dates are captured by value in the lambdas below that need a range; the others capture
    // nothing.
    const QDate d1(2024, 1, 1), d2(2024, 12, 31);
    struct Case
    {
        const char* name;
        // The builders are kept as functions instead of finished statements because gSql has to be
        // reset right before each one runs. Building them all while the list is filled would leave
        // only the last stored text to check.
        std::function<SqlComParametros(tSqlPesquisa&)> build;
        // True when the builder also leaves its text in gSql, false when it must leave gSql alone.
        bool stored;
    };
    const std::vector<Case> cases = {
        {"SqlAtualizaLoteProduto", [](tSqlPesquisa& p) { return p.SqlAtualizaLoteProduto(); }, false},
        {"SqlBoleto", [](tSqlPesquisa& p) { return p.SqlBoleto(); }, false},
        {"SqlCadRota", [](tSqlPesquisa& p) { return p.SqlCadRota(); }, false},
        {"SqlCadVeiculo", [](tSqlPesquisa& p) { return p.SqlCadVeiculo(); }, false},
        {"SqlCaixa", [](tSqlPesquisa& p) { return p.SqlCaixa(); }, true},
        {"SqlCentroDeCusto", [](tSqlPesquisa& p) { return p.SqlCentroDeCusto(); }, false},
        {"SqlFichaProducao", [](tSqlPesquisa& p) { return p.SqlFichaProducao(); }, false},
        {"SqlGerarMDF", [](tSqlPesquisa& p) { return p.SqlGerarMDF(); }, false},
        {"SqlGrupoProduto", [](tSqlPesquisa& p) { return p.SqlGrupoProduto(); }, false},
        {"SqlGrupoServico", [](tSqlPesquisa& p) { return p.SqlGrupoServico(); }, false},
        {"SqlImportaPdNota", [](tSqlPesquisa& p) { return p.SqlImportaPdNota(); }, false},
        {"SqlImpressaoRomaneio", [](tSqlPesquisa& p) { return p.SqlImpressaoRomaneio(); }, false},
        {"SqlLanItensPD", [](tSqlPesquisa& p) { return p.SqlLanItensPD(); }, true},
        {"SqlListaServicos", [](tSqlPesquisa& p) { return p.SqlListaServicos(); }, false},
        {"SqlPagar", [](tSqlPesquisa& p) { return p.SqlPagar(); }, false},
        {"SqlParametros", [](tSqlPesquisa& p) { return p.SqlParametros(); }, false},
        {"SqlPedididoCompra", [](tSqlPesquisa& p) { return p.SqlPedididoCompra(); }, false},
        {"SqlPedidoLote", [](tSqlPesquisa& p) { return p.SqlPedidoLote(); }, false},
        {"SqlPedidoVD", [](tSqlPesquisa& p) { return p.SqlPedidoVD(); }, false},
        {"SqlPesqBairro", [](tSqlPesquisa& p) { return p.SqlPesqBairro(); }, false},
        {"SqlPesqCadastro", [](tSqlPesquisa& p) { return p.SqlPesqCadastro(); }, false},
        {"SqlPesqCidades", [](tSqlPesquisa& p) { return p.SqlPesqCidades(); }, false},
        {"SqlPesqCompras", [](tSqlPesquisa& p) { return p.SqlPesqCompras(); }, false},
        {"SqlPesqContasReceber", [](tSqlPesquisa& p) { return p.SqlPesqContasReceber(); }, false},
        {"SqlPesqContatos", [](tSqlPesquisa& p) { return p.SqlPesqContatos(); }, false},
        {"SqlPesqEmbalagens", [](tSqlPesquisa& p) { return p.SqlPesqEmbalagens(); }, false},
        {"SqlPesqEntrega", [](tSqlPesquisa& p) { return p.SqlPesqEntrega(); }, false},
        {"SqlPesqMatPrima", [](tSqlPesquisa& p) { return p.SqlPesqMatPrima(); }, false},
        {"SqlPesqProduto", [](tSqlPesquisa& p) { return p.SqlPesqProduto(); }, false},
        {"SqlPesqMDF", [](tSqlPesquisa& p) { return p.SqlPesqMDF(); }, true},
        {"SqlPrecoProdCli", [](tSqlPesquisa& p) { return p.SqlPrecoProdCli(); }, false},
        {"SqlTabelaPreco", [](tSqlPesquisa& p) { return p.SqlTabelaPreco(); }, false},
        {"CarregaSqlEmpresa", [](tSqlPesquisa& p) { return p.CarregaSqlEmpresa(1); }, false},
        {"SqlCentralDoc", [](tSqlPesquisa& p) { return p.SqlCentralDoc(1); }, false},
        {"SqlContrDespesas", [](tSqlPesquisa& p) { return p.SqlContrDespesas(1); }, true},
        {"SqlTabContrato", [](tSqlPesquisa& p) { return p.SqlTabContrato(1); }, true},
        {"SqlPesqEstoque", [=](tSqlPesquisa& p) { return p.SqlPesqEstoque("000001", d1, d2); }, true},
        {"SqlPesqMarcas", [](tSqlPesquisa& p) { return p.SqlPesqMarcas("1", "X"); }, true},
        {"SqlPesqSegmento", [](tSqlPesquisa& p) { return p.SqlPesqSegmento("01", "X"); }, true},
        {"SQlPesqPedidoOS", [=](tSqlPesquisa& p) { return p.SQlPesqPedidoOS("A", "1", "1", d1, d2); }, true},
        {"SQLPesqPedidoParam", [=](tSqlPesquisa& p) { return p.SQLPesqPedidoParam("a", d1, d2); }, true},
        {"SqlRelBoleto", [](tSqlPesquisa& p) { return p.SqlRelBoleto("1", "9"); }, true},
        {"SqlRelPedido", [](tSqlPesquisa& p) { return p.SqlRelPedido("0000000001"); }, true},
        {"fBuscaProdutoTabela", [](tSqlPesquisa& p) { return p.fBuscaProdutoTabela(1); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A marker no builder produces: if it is still there after the build, the builder didn't
        // touch gSql.
        pesquisa.gSql = QStringLiteral("anterior");
        SqlComParametros s = c.build(pesquisa);
        // Compared before the condition is added below, since that changes s.sql while gSql keeps
        // the text as built.
        EXPECT_EQ(pesquisa.gSql, c.stored ? s.sql : QStringLiteral("anterior"));
        // Open-ended statements wait for the caller's condition.
        if (s.sql.endsWith(QStringLiteral(" WHERE ")))
            s.sql += QStringLiteral("1 = 1");
        EXPECT_NO_THROW(pesquisa.AbreCds(cds, s));
        // The test inserts no rows, so each statement has to come back empty. One that yields a
        // row even from empty tables, such as an aggregate without grouping, would fail here
        // although it runs.
        EXPECT_EQ(pesquisa.gMsg, QStringLiteral("Nenhum registro encontrado."));
    }
}

// The names the screens bind to: constants and renamed columns, and the party's
// name placed right after the party's code.
TEST_F(SqlPesquisaTest, ColumnsCarryTheNamesTheScreensBindTo)
{
    const QDate d(2024, 1, 1);
    // Each list names columns that must stand next to each other in this order. The statements can
    // be built up front here because this test doesn't look at gSql.
    const std::vector<std::tuple<const char*, SqlComParametros, QStringList>> cases = {
        {"SqlAtualizaLoteProduto", pesquisa.SqlAtualizaLoteProduto(), {"SELECIONA"}},
        {"SqlBoleto", pesquisa.SqlBoleto(), {"SELECIONA"}},
        {"SqlGerarMDF", pesquisa.SqlGerarMDF(), {"IMPORTA"}},
        {"SqlImportaPdNota", pesquisa.SqlImportaPdNota(), {"FANTASIA", "IMPORTA", "CFOP"}},
        {"SqlPrecoProdCli", pesquisa.SqlPrecoProdCli(), {"NOME_PROD", "PRECO_PROD", "PRECO_CLI"}},
        {"SqlRelBoleto", pesquisa.SqlRelBoleto("1", "2"), {"DESCONTO", "LIQUIDO", "CNPJ"}},
        {"SqlRelPedido", pesquisa.SqlRelPedido("1"), {"PRAZO_PGTO", "ENDERECOCOMPL", "QTDE_VOL"}},
        {"SqlPesqEstoque", pesquisa.SqlPesqEstoque("1", d, d), {"COD_CLI", "NOME", "ITEM"}},
        {"SQlPesqPedidoOS", pesquisa.SQlPesqPedidoOS("", "", "", d, d), {"COD_CLI", "NOME", "VLR_TOT_NF"}},
        {"fBuscaProdutoTabela", pesquisa.fBuscaProdutoTabela(1), {"PC_CUSTO", "PRECO", "SALDO"}},
    };
    for (const auto& [name, statement, run] : cases) {
        SCOPED_TRACE(name);
        pesquisa.AbreCds(cds, statement);
        // Only the first name is looked up; the others are checked by position after it. If
        // COD_CLI were column 4, NOME would have to be column 5 and ITEM column 6. A list with a
        // single name only checks that the column exists.
        const int first = cds.fieldIndex(run.front());
        // A missing first column ends the whole test, because the positions computed from a
        // negative index would mean nothing. Later cases are then not run.
        ASSERT_GE(first, 0);
        for (int i = 1; i < run.size(); ++i)
            EXPECT_EQ(cds.fields().at(first + i).name, run.at(i));
    }
}

TEST_F(SqlPesquisaTest, DateRangesIncludeBothEnds)
{
    // The dates sit on both sides of each end of March: A is one day too early, B and C fall on
    // the first and last day, E is one day too late. D is in range but belongs to another product.
    // Party 8 has no CADASTRO row, which separates movement B, still listed, from order 13, left
    // out.
    db.runScript(QStringLiteral(
        "INSERT INTO CADASTRO (CODCAD, NOME) VALUES (7, 'OFICINA CENTRAL');"
        "INSERT INTO ESTOQUE (COD_PRO, COD_CLI, DATA_EMI, DOCUMENTO) VALUES ('000001', 7, '2024-02-29', 'A');"
        "INSERT INTO ESTOQUE (COD_PRO, COD_CLI, DATA_EMI, DOCUMENTO) VALUES ('000001', 8, '2024-03-01', 'B');"
        "INSERT INTO ESTOQUE (COD_PRO, COD_CLI, DATA_EMI, DOCUMENTO) VALUES ('000001', 7, '2024-03-31', 'C');"
        "INSERT INTO ESTOQUE (COD_PRO, COD_CLI, DATA_EMI, DOCUMENTO) VALUES ('000002', 7, '2024-03-10', 'D');"
        "INSERT INTO ESTOQUE (COD_PRO, COD_CLI, DATA_EMI, DOCUMENTO) VALUES ('000001', 7, '2024-04-01', 'E');"
        "INSERT INTO ORDEMSERVICO (NR_INTEG, NR_PEDIDO, COD_CLI, DATA_EMI) VALUES ('1', '10', 7, '2024-03-01');"
        "INSERT INTO ORDEMSERVICO (NR_INTEG, NR_PEDIDO, COD_CLI, DATA_EMI) VALUES ('2', '11', 7, '2024-03-31');"
        "INSERT INTO ORDEMSERVICO (NR_INTEG, NR_PEDIDO, COD_CLI, DATA_EMI) VALUES ('3', '12', 7, '2024-04-01');"
        "INSERT INTO ORDEMSERVICO (NR_INTEG, NR_PEDIDO, COD_CLI, DATA_EMI) VALUES ('4', '13', 8, '2024-03-05');"));
    const QDate ini(2024, 3, 1), fim(2024, 3, 31);
    // The order search combines its filters: "CENTRAL" is found inside 'OFICINA CENTRAL', and
    // number 11 then leaves one of that party's two March orders. A blank before the customer code
    // is ignored, so " 7" finds the same orders as 7. A code that isn't a number, such as "sete",
    // finds nothing; it neither raises an error nor drops the filter.
    const struct
    {
        const char* name;
        SqlComParametros statement;
        const char* field;
        QStringList rows;
    } cases[] = {
        // The movement of an unregistered party is still listed.
        {"estoque", pesquisa.SqlPesqEstoque("000001", ini, fim), "DOCUMENTO", {"B", "C"}},
        // Only orders of registered parties.
        {"os", pesquisa.SQlPesqPedidoOS("", "", "", ini, fim), "NR_PEDIDO", {"10", "11"}},
        {"os por nome exato", pesquisa.SQlPesqPedidoOS("CENTRAL", "11", "7", ini, fim), "NR_PEDIDO", {"11"}},
        {"os por cliente", pesquisa.SQlPesqPedidoOS("", "", " 7", ini, fim), "NR_PEDIDO", {"10", "11"}},
        {"os por cliente invalido", pesquisa.SQlPesqPedidoOS("", "", "sete", ini, fim), "NR_PEDIDO", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList rows = read(c.statement, c.field);
        // Sorted because this test makes no claim about row order. The values are compared as
        // texts, so expected lists must be written in text order.
        rows.sort();
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_F(SqlPesquisaTest, OpenEndedStatementsEndWithTheirCondition)
{
    // The statements live in the braced list, which lasts for the whole loop, so the references
    // stay valid.
    for (const SqlComParametros& s : {pesquisa.SqlPagar(), pesquisa.SqlPesqCompras(), pesquisa.SqlPesqContasReceber()}) {
        SCOPED_TRACE(s.sql.toStdString());
        EXPECT_TRUE(s.sql.endsWith(QStringLiteral(" WHERE ")));
        // With no parameters of its own, the statement leaves the caller to supply both the
        // condition and whatever parameters that condition names.
        EXPECT_TRUE(s.parametros.empty());
    }
}

TEST_F(SqlPesquisaTest, AbreCdsCountsTheRowsItRead)
{
    db.runScript(QStringLiteral("INSERT INTO MARCAS (ID, DESCRICAO) VALUES (1, 'UM');"
                                "INSERT INTO MARCAS (ID, DESCRICAO) VALUES (2, 'DOIS');"));
    // With IDs 1 and 2 stored, the conditions read zero, one and two rows, one for each wording:
    // none, singular and plural. The two-row case has to stay last, because the check after the
    // loop expects its message to be still in place.
    const struct
    {
        const char* condition;
        const char* message;
    } cases[] = {
        {"ID > 5", "Nenhum registro encontrado."},
        {"ID = 1", "1 Registro encontrado."},
        {"ID > 0", "2 Registros encontrados."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        pesquisa.AbreCds(cds, {QStringLiteral("SELECT ID FROM MARCAS WHERE ") + c.condition, {}});
        EXPECT_EQ(pesquisa.gMsg, QString::fromUtf8(c.message));
    }
    // A failing statement reaches the caller and leaves the message as it was.
    EXPECT_THROW(pesquisa.AbreCds(cds, {QStringLiteral("SELECT NADA FROM MARCAS"), {}}), DbError);
    // Relies on the last case above having read two rows. Had the failed open cleared or replaced
    // the message, the text would differ here.
    EXPECT_EQ(pesquisa.gMsg, QStringLiteral("2 Registros encontrados."));
}

TEST_F(SqlPesquisaTest, BrandSearchFiltersOnlyByWhatWasTyped)
{
    // ID 0 must not show up even when nothing is typed, so it guards the rule that the search
    // leaves that row out. ACME and ACMEZ both contain "CME", BETA doesn't.
    db.runScript(QStringLiteral("INSERT INTO MARCAS (ID, DESCRICAO) VALUES (0, 'NENHUMA');"
                                "INSERT INTO MARCAS (ID, DESCRICAO) VALUES (1, 'ACME');"
                                "INSERT INTO MARCAS (ID, DESCRICAO) VALUES (2, 'BETA');"
                                "INSERT INTO MARCAS (ID, DESCRICAO) VALUES (3, 'ACMEZ');"));
    // An empty text adds no filter, and two filled ones must both hold: code 2 is BETA, which
    // doesn't contain "CME", so the fourth case finds nothing.
    const struct
    {
        const char* cod;
        const char* marca;
        QStringList ids;
    } cases[] = {
        {"", "", {"1", "2", "3"}},
        {"", "CME", {"1", "3"}},
        {"3", "", {"3"}},
        {"2", "CME", {}},
        {"x1", "", {}},  // not a code: nothing, and no error
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cod) + "/" + c.marca);
        QStringList ids = read(pesquisa.SqlPesqMarcas(c.cod, c.marca), "ID");
        ids.sort();
        EXPECT_EQ(ids, c.ids);
    }
}

TEST_F(SqlPesquisaTest, OrderSearchMatchesNumberNameOrCodeInUpperCase)
{
    // Each row can match in one way only: 1 by its number, 2 by its name, 4 by the start of its
    // customer code. Row 3 differs from row 2 in letter case, row 5 has the digits inside the code
    // instead of at its start, and row 6 would match by number but is dated after the range.
    db.runScript(QStringLiteral(
        "INSERT INTO PEDIDO (NR_INTEG, NR_PEDIDO, COD_CLI, NOM_CLI, DATA_EMI) VALUES ('1', 'XAB12Y', 5, 'ZE', '2024-03-01');"
        "INSERT INTO PEDIDO (NR_INTEG, NR_PEDIDO, COD_CLI, NOM_CLI, DATA_EMI) VALUES ('2', '7', 5, 'LOJA AB12', '2024-03-01');"
        "INSERT INTO PEDIDO (NR_INTEG, NR_PEDIDO, COD_CLI, NOM_CLI, DATA_EMI) VALUES ('3', '8', 5, 'loja ab12', '2024-03-01');"
        "INSERT INTO PEDIDO (NR_INTEG, NR_PEDIDO, COD_CLI, NOM_CLI, DATA_EMI) VALUES ('4', '9', 123, 'ZE', '2024-03-01');"
        "INSERT INTO PEDIDO (NR_INTEG, NR_PEDIDO, COD_CLI, NOM_CLI, DATA_EMI) VALUES ('5', '10', 9123, 'ZE', '2024-03-01');"
        "INSERT INTO PEDIDO (NR_INTEG, NR_PEDIDO, COD_CLI, NOM_CLI, DATA_EMI) VALUES ('6', 'AB12', 5, 'ZE', '2024-04-01');"));
    const QDate ini(2024, 3, 1), fim(2024, 3, 31);
    // Typing "12" reaches rows 1 to 3 through the number or name, where case plays no part in
    // digits, and row 4 because 123 starts with 12.
    const struct
    {
        const char* param;
        QStringList integs;
    } cases[] = {
        {"ab12", {"1", "2"}},  // upper-cased: the lower-case name does not match
        {"12", {"1", "2", "3", "4"}},  // 9123 does not start with 12
        {"", {"1", "2", "3", "4", "5"}},  // only the dates
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.param);
        const SqlComParametros s = pesquisa.SQLPesqPedidoParam(c.param, ini, fim);
        // Two parameters carry the dates; a typed text adds two more. With nothing typed the text
        // condition is left out altogether.
        EXPECT_EQ(s.parametros.size(), *c.param ? 4u : 2u);
        QStringList integs = read(s, "NR_INTEG");
        integs.sort();
        EXPECT_EQ(integs, c.integs);
    }
    // Index 2 is the first one after the two dates. The typed "ab12" must arrive in upper case
    // with a wildcard on each side, which fixes the parameter order as well as the pattern.
    EXPECT_EQ(pesquisa.SQLPesqPedidoParam("ab12", ini, fim).parametros.at(2).second.toText(), QStringLiteral("%AB12%"));
}

// A %, _ or \ the user types is a character to find, not a wildcard, in every
// "contains" search of the catalogue; the order search's code part too. A text
// longer than any column finds nothing, escaped to twice its length or not.
TEST_F(SqlPesquisaTest, TypedTextIsFoundOnlyWhereItIsWritten)
{
    // AXB is the counterpart of A_B: an underscore acting as a wildcard would find both. COMUM has
    // none of the special characters, so a percent sign acting as a wildcard would bring it in.
    // None of the texts may hold an apostrophe, since they are quoted as they stand below.
    const QStringList textos = {"50% OFF", "A_B", "C\\D", "AXB", "COMUM"};
    QString script;
    for (int i = 0; i < textos.size(); ++i) {
        const QString n = QString::number(i + 1);
        const QString texto = "'" + textos[i] + "'";
        // Every text is stored where one of the searches looks: as a brand, as a party's name
        // reached through a service order with the same number, as an order number and as a
        // customer name. The M and A prefixes keep NR_INTEG different for the two orders of one
        // text.
        script += "INSERT INTO MARCAS (ID, DESCRICAO) VALUES (" + n + ", " + texto + ");"
                  "INSERT INTO CADASTRO (CODCAD, NOME) VALUES (" + n + ", " + texto + ");"
                  "INSERT INTO ORDEMSERVICO (NR_INTEG, COD_CLI, DATA_EMI) VALUES ('" + n + "', " + n + ", '2024-03-01');"
                  // The order's number in March, its customer's name in April.
                  "INSERT INTO PEDIDO (NR_INTEG, NR_PEDIDO, COD_CLI, NOM_CLI, DATA_EMI) VALUES ('M" + n + "', " + texto
                  + ", 7, 'ZE', '2024-03-01');"
                  "INSERT INTO PEDIDO (NR_INTEG, NR_PEDIDO, COD_CLI, NOM_CLI, DATA_EMI) VALUES ('A" + n + "', '" + n
                  + "', 7, " + texto + ", '2024-04-01');";
    }
    db.runScript(script);

    // Used as one-day ranges. Searching March can match a text only in the order number and
    // searching April only in the customer name, so one search method is tested on two columns
    // separately.
    const QDate marco(2024, 3, 1), abril(2024, 4, 1);
    struct Busca
    {
        const char* name;
        std::function<SqlComParametros(tSqlPesquisa&, const QString&)> build;
        // The column in which the stored text is read back, so all searches share the same
        // expected lists.
        const char* field;
    };
    const std::vector<Busca> buscas = {
        {"SqlPesqMarcas", [](tSqlPesquisa& p, const QString& t) { return p.SqlPesqMarcas("", t); }, "DESCRICAO"},
        {"SQlPesqPedidoOS", [=](tSqlPesquisa& p, const QString& t) { return p.SQlPesqPedidoOS(t, "", "", marco, marco); },
         "NOME"},
        {"SQLPesqPedidoParam number",
         [=](tSqlPesquisa& p, const QString& t) { return p.SQLPesqPedidoParam(t, marco, marco); }, "NR_PEDIDO"},
        {"SQLPesqPedidoParam name",
         [=](tSqlPesquisa& p, const QString& t) { return p.SQLPesqPedidoParam(t, abril, abril); }, "NOM_CLI"},
    };
    // In C++ the literal "\\" is a single backslash. Of the two long texts, 1500 letters need no
    // escaping and stay 1500 characters, while 1000 percent signs grow to 2000 when each gets an
    // escape character. Both must simply find nothing.
    const struct
    {
        QString typed;
        QStringList found;
    } cases[] = {
        {"%", {"50% OFF"}},
        {"0% O", {"50% OFF"}},
        {"_", {"A_B"}},
        {"A_B", {"A_B"}},
        {"\\", {"C\\D"}},
        {"\\D", {"C\\D"}},
        {QString(1500, 'A'), {}},
        {QString(1000, '%'), {}},
    };
    for (const Busca& busca : buscas) {
        for (const auto& c : cases) {
            // Shows ten characters and the full length, as the long texts would otherwise flood a
            // failure report.
            SCOPED_TRACE(std::string(busca.name) + " [" + c.typed.left(10).toStdString() + "] of "
                         + std::to_string(c.typed.size()));
            QStringList found;
            // For the long texts this is the check that counts: after an exception found would
            // stay empty, and the comparison below would pass all the same.
            EXPECT_NO_THROW(found = read(busca.build(pesquisa, c.typed), busca.field));
            found.sort();
            EXPECT_EQ(found, c.found);
        }
    }
}

TEST_F(SqlPesquisaTest, SlipRangeComparesDocumentsAsTexts)
{
    // DOC 3 lies outside the range from "10" to "2" only when compared as text, because "3" sorts
    // after "2", while "100" sorts between "10" and "2". Compared as numbers, a range from 10 to 2
    // would hold nothing.
    db.runScript(QStringLiteral(
        "INSERT INTO CADASTRO (CODCAD, NOME) VALUES (1, 'CLIENTE');"
        "INSERT INTO RECEBER (NR_INTEG, DOC, COD_CLI, DATA_VEN, VALOR, DESCONTO) VALUES ('1', '100', 1, '2024-01-02', 10, 1);"
        "INSERT INTO RECEBER (NR_INTEG, DOC, COD_CLI, DATA_VEN, VALOR, DESCONTO) VALUES ('2', '3', 1, '2024-01-01', 10, 1);"
        "INSERT INTO RECEBER (NR_INTEG, DOC, COD_CLI, DATA_VEN, VALOR, DESCONTO) VALUES ('3', '10', 1, '2024-01-03', 10, 1);"
        "INSERT INTO RECEBER (NR_INTEG, DOC, COD_CLI, DATA_VEN, VALOR, DESCONTO) VALUES ('4', '10', 1, '2024-01-01', 10, 1);"));
    const SqlComParametros s = pesquisa.SqlRelBoleto("10", "2");
    pesquisa.AbreCds(cds, s);
    QStringList rows;
    for (cds.first(); !cds.eof(); cds.next())
        rows << cds.text("DOC") + "@" + cds.value("DATA_VEN").toDate().toString(Qt::ISODate) + "=" + cds.text("LIQUIDO");
    // Not sorted by the test, so the statement's own order is checked: by document, then by due
    // date. By date alone, document 100 of 2 January would stand between the two rows of document
    // 10. LIQUIDO is 10 less the discount of 1.
    EXPECT_EQ(rows, QStringList({"10@2024-01-01=9.0000", "10@2024-01-03=9.0000", "100@2024-01-02=9.0000"}));
}

TEST_F(SqlPesquisaTest, CounterSalesKeepOrdersWithoutPartyButNotWithoutNumber)
{
    // Order 2 names party 99, which doesn't exist, and must still be listed with an empty
    // FANTASIA. The third order has a registered party but an empty NR_INTEG and must be left out.
    db.runScript(QStringLiteral("INSERT INTO CADASTRO (CODCAD, NOME, FANTASIA) VALUES (1, 'CLIENTE', 'LOJA');"
                                "INSERT INTO PEDIDO (NR_INTEG, COD_CLI) VALUES ('1', 1);"
                                "INSERT INTO PEDIDO (NR_INTEG, COD_CLI) VALUES ('2', 99);"
                                "INSERT INTO PEDIDO (NR_INTEG, COD_CLI) VALUES ('', 1);"));
    pesquisa.AbreCds(cds, pesquisa.SqlPedidoVD());
    QStringList rows;
    for (cds.first(); !cds.eof(); cds.next())
        rows << cds.text("NR_INTEG").trimmed() + ":" + cds.text("FANTASIA");
    rows.sort();
    EXPECT_EQ(rows, QStringList({"1:LOJA", "2:"}));
}

TEST_F(SqlPesquisaTest, OrderPrintFindsItsBankAmongCodesThatAreNotNumbers)
{
    // A bank's code is stored as text, an order's as a number. '' and 'CX' would make a plain
    // conversion of the column fail, even for orders that use another bank. The IDs are set to
    // mislead: order 1 has code 1, which is the ID of CARTEIRA but the code of BANCO UM, and order
    // 2 has code 5, which is the ID of ESPACADO but nobody's code.
    db.runScript(QStringLiteral("INSERT INTO BANCOS (ID, CODBANCO, NOMEBANCO) VALUES (1, '', 'CARTEIRA');"
                                "INSERT INTO BANCOS (ID, CODBANCO, NOMEBANCO) VALUES (2, 'CX', 'CAIXA INTERNO');"
                                "INSERT INTO BANCOS (ID, CODBANCO, NOMEBANCO) VALUES (3, '001', 'BANCO UM');"
                                "INSERT INTO BANCOS (ID, CODBANCO, NOMEBANCO) VALUES (4, ' 2 ', 'BANCO DOIS');"
                                "INSERT INTO BANCOS (ID, CODBANCO, NOMEBANCO) VALUES (5, '3 4', 'ESPACADO');"
                                "INSERT INTO BANCOS (ID, CODBANCO, NOMEBANCO) VALUES (6, '-7', 'NEGATIVO');"
                                "INSERT INTO BANCOS (ID, CODBANCO, NOMEBANCO) VALUES (7, ASCII_CHAR(9) || '8', 'TABULADO');"
                                "INSERT INTO PEDIDO (NR_INTEG, CODBANCO) VALUES ('1', 1);"
                                "INSERT INTO PEDIDO (NR_INTEG, CODBANCO) VALUES ('2', 5);"
                                "INSERT INTO PEDIDO (NR_INTEG, CODBANCO) VALUES ('3', 2);"
                                "INSERT INTO PEDIDO (NR_INTEG, CODBANCO) VALUES ('4', 34);"
                                "INSERT INTO PEDIDO (NR_INTEG, CODBANCO) VALUES ('5', -7);"
                                "INSERT INTO PEDIDO (NR_INTEG, CODBANCO) VALUES ('6', 8);"));
    const struct
    {
        const char* nrInteg;
        const char* banco;
    } cases[] = {
        {"1", "BANCO UM"},
        {"2", ""},
        {"3", "BANCO DOIS"},  // blanks around the digits
        {"4", ""},            // a blank between digits: not a number
        {"5", ""},            // nor is a sign
        {"6", ""},            // a tab is no blank
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nrInteg);
        // The expected list has one entry even when the name is empty: an order without a matching
        // bank is still printed, with a blank bank name. An empty result would fail.
        EXPECT_EQ(read(pesquisa.SqlRelPedido(c.nrInteg), "NOMEBANCO"), QStringList({c.banco}));
    }
}

// What the user types is only ever a parameter value: it neither changes the
// statement nor reaches the database as SQL.
TEST_F(SqlPesquisaTest, HostileInputTravelsOnlyAsParameter)
{
    db.runScript(QStringLiteral("INSERT INTO PRODUTO (ID, CODIGO) VALUES (1, '000001');"));
    // The apostrophe would close a quoted SQL text, and the rest would then run as a statement of
    // its own if the value were pasted into the SQL.
    const QString hostile = QStringLiteral("x'; DELETE FROM PRODUTO; --");
    const QDate d(2024, 1, 1);
    const std::vector<std::pair<const char*, SqlComParametros>> cases = {
        {"SqlPesqMarcas", pesquisa.SqlPesqMarcas("", hostile)},
        {"SqlPesqSegmento", pesquisa.SqlPesqSegmento(hostile, hostile)},
        {"SQlPesqPedidoOS", pesquisa.SQlPesqPedidoOS(hostile, hostile, "", d, d)},
        {"SQLPesqPedidoParam", pesquisa.SQLPesqPedidoParam(hostile, d, d)},
        {"SqlRelBoleto", pesquisa.SqlRelBoleto(hostile, hostile)},
        {"SqlRelPedido", pesquisa.SqlRelPedido(hostile)},
        {"SqlPesqEstoque", pesquisa.SqlPesqEstoque(hostile, d, d)},
    };
    for (const auto& [name, s] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(s.sql.contains(QStringLiteral("DELETE"), Qt::CaseInsensitive));
        bool carried = false;
        // Looks for a part of the text instead of the whole, because a search may put wildcards
        // around it or turn it into upper case. That part is already in capitals and has no
        // wildcard characters, so it survives both. Without this check, a builder that dropped the
        // input would pass.
        for (const auto& p : s.parametros)
            carried = carried || p.second.toText().contains(QStringLiteral("DELETE FROM PRODUTO"));
        EXPECT_TRUE(carried);
        EXPECT_NO_THROW(pesquisa.AbreCds(cds, s));
    }
    // The product inserted at the start is still there after all the statements have run.
    EXPECT_EQ(count("PRODUTO"), 1);
}

TEST_F(SqlPesquisaTest, ExecutaCdsWritesAndKeepsATraceOfAFailure)
{
    db.runScript(QStringLiteral("INSERT INTO MARCAS (ID, DESCRICAO) VALUES (1, 'VELHA');"));
    // Parameters are given as name and value pairs for the :NOVA and :ID markers. The first pair
    // uses the same word as name and as value.
    EXPECT_TRUE(pesquisa.ExecutaCds(cds, {QStringLiteral("UPDATE MARCAS SET DESCRICAO = :NOVA WHERE ID = :ID"),
                                          {{"NOVA", "NOVA"}, {"ID", 1}}}));
    EXPECT_TRUE(pesquisa.gErroExecucao.isEmpty());
    EXPECT_EQ(read({QStringLiteral("SELECT DESCRICAO FROM MARCAS"), {}}, "DESCRICAO"), QStringList({"NOVA"}));

    // Returns normally; the caller can still tell the write was lost.
    EXPECT_FALSE(pesquisa.ExecutaCds(cds, {QStringLiteral("UPDATE TABELA_INEXISTENTE SET X = 1"), {}}));
    // A failed write is reported by the return value and by this text, not by an exception, so a
    // caller that ignores both goes on as if the row had been stored.
    EXPECT_FALSE(pesquisa.gErroExecucao.isEmpty());
    // The next success clears it.
    EXPECT_TRUE(pesquisa.ExecutaCds(cds, {QStringLiteral("DELETE FROM MARCAS WHERE ID = 9"), {}}));
    // The DELETE matched no row, as only ID 1 exists, and still counts as a success: the result
    // tells whether the statement ran, not whether it changed anything.
    EXPECT_TRUE(pesquisa.gErroExecucao.isEmpty());
}

// The recorder is created before the window opens so that it is there to receive what the window
// shows.
TEST(SqlPesquisaProgress, WaitWindowShowsWhileHeld)
{
    StatusRecorder status;
    {
        // The window stays up as long as the returned object lives, so it has to be held in a
        // named variable. An unnamed result would be destroyed at the end of the statement, and
        // shown() would already be false on the next line.
        const auto janela = tSqlPesquisa::gBarraProgresso();
        EXPECT_TRUE(status.shown());
        ASSERT_EQ(status.texts.size(), 1u);
        EXPECT_EQ(status.texts[0], QStringLiteral("Aguarde..."));
    }
    EXPECT_FALSE(status.shown());
}

} // namespace
