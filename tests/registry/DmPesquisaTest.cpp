/*
 * Checks the searches of TdmPesquisa, and the party loader that relies on it, against a temporary
 * database filled by one script. A search turns a caption into a column through PESQUISAS, builds
 * a statement, opens one of the module's lists and leaves the rows there for the screen, so the
 * tests read their results from the lists. Some lists load a second one when their current row
 * moves. CONFIG is read when a product search runs, so a setting has to be stored before the
 * search it should affect. Failures are expected as message boxes or, for credit codes, as
 * exceptions.
 */
#include "registry/DmPesquisa.h"

#include "business/DmRegras.h"
#include "connection/DmConexao.h"
#include "data/CachedDataSet.h"
#include "data/DataSetTableModel.h"
#include "registry/BuscaCadastro.h"
#include "registry/ListStatements.h"
#include "support/DefaultLocale.h"
#include "support/MessageRecorder.h"
#include "support/QStringPrinter.h"
#include "support/TempAppFolder.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <vector>

namespace {

using Kind = ui::MessageKind;
using Message = MessageRecorder::Message;

const QString kAvisoDocumento = QStringLiteral("CNPJ / CPF informado não é válido. Verifique.");
const QString kAvisoTelefone =
    QStringLiteral("O número do telefone informado não é válido. Lembre-se de informar o DDD.");

// Parties of every kind and activity, products of both kinds, the search
// captions (two of them mapped to no real column) and the two switches the
// product search reads.
const char* const kFixture = R"(
INSERT INTO CADASTRO (CODCAD, NOME, FANTASIA, TIPO, ATIVO, CNPJ, TELEFONE, ID_TABPRECO, CODPLCONTA, CODCENTROCUST)
  VALUES (1, 'BETA COMERCIO', 'BETA', 'CL', 'S', '12.345.678/0001-95', '(11)3333-4444', 1, '1.01', '001');
INSERT INTO CADASTRO (CODCAD, NOME, FANTASIA, TIPO, ATIVO, CNPJ, TELEFONE, ID_TABPRECO)
  VALUES (2, 'ALFA INDUSTRIA', 'ALFA', 'FO', 'S', '123.456.789-09', '(21)2222-1111', 1);
INSERT INTO CADASTRO (CODCAD, NOME, FANTASIA, TIPO, ATIVO, CNPJ, TELEFONE, ID_TABPRECO)
  VALUES (3, 'GAMA COMERCIO', 'GAMA', 'CL', 'N', '12.ABC.345/01DE-35', '(11)3333-4444', 1);
INSERT INTO CADASTRO (CODCAD, NOME, FANTASIA, TIPO, ATIVO, CNPJ) VALUES (4, 'DELTA OCULTA', 'DELTA', 'CL', 'Z', '111.222.333-44');
INSERT INTO CADASTRO (CODCAD, NOME, FANTASIA, TIPO, ATIVO, ID_TABPRECO) VALUES (5, 'EPSILON 50% OFF', 'EPSILON', 'CL', 'S', 2);
INSERT INTO CADASTRO (CODCAD, NOME, FANTASIA, TIPO, ATIVO, ID_TABPRECO) VALUES (6, 'ZETA 500 OFF', 'AZETA', 'TR', 'S', 1);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, TIPO_PROD, ATIVO, PRECO, PC_CUSTO, MARG_CONTR, SEQUENCIA)
  VALUES (1, '0001', 'PARAFUSO', 'PR', 'S', 1234.5, 1000, 23.45, 3);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, TIPO_PROD, ATIVO, PRECO, PC_CUSTO, MARG_CONTR, SEQUENCIA)
  VALUES (2, '0002', 'ARRUELA', 'PR', 'S', 2, 1, -5, 1);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, TIPO_PROD, ATIVO, PRECO, SEQUENCIA) VALUES (3, '0003', 'MOTOR', 'PR', 'N', 500, 2);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, TIPO_PROD, ATIVO, PRECO, SEQUENCIA) VALUES (4, '0004', 'ACO BRUTO', 'MP', 'S', 10, 4);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, TIPO_PROD, ATIVO, PRECO, SEQUENCIA) VALUES (5, '0005', 'PARAFUSETA', 'PR', 'Z', 1, 5);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, TIPO_PROD, ATIVO, PRECO, SEQUENCIA) VALUES (6, '0006', 'PARAFUSO LONGO', 'PR', 'S', 0, 0);
INSERT INTO PESQUISAS (ID, TABELA, NOMECAMPO, CAMPO) VALUES (1, 'CADASTRO', 'Nome', 'NOME');
INSERT INTO PESQUISAS (ID, TABELA, NOMECAMPO, CAMPO) VALUES (2, 'CADASTRO', 'Fantasia', 'fantasia');
INSERT INTO PESQUISAS (ID, TABELA, NOMECAMPO, CAMPO) VALUES (3, 'CADASTRO', 'Apelido', 'APELIDO');
INSERT INTO PESQUISAS (ID, TABELA, NOMECAMPO, CAMPO) VALUES (4, 'CADASTRO', 'Nome e mais', 'NOME; DELETE FROM CADASTRO');
INSERT INTO PESQUISAS (ID, TABELA, NOMECAMPO, CAMPO) VALUES (5, 'CADASTRO', 'Produto', 'PRODUTO.DESCRICAO');
INSERT INTO PESQUISAS (ID, TABELA, NOMECAMPO, CAMPO) VALUES (6, 'PRODUTO', 'Descrição', 'DESCRICAO');
INSERT INTO PESQUISAS (ID, TABELA, NOMECAMPO, CAMPO) VALUES (7, 'PRODUTO', 'Código', 'CODIGO');
INSERT INTO PESQUISAS (ID, TABELA, NOMECAMPO, CAMPO) VALUES (8, 'PRODUTO', 'Peso', 'PESO');
INSERT INTO CONFIG (ID, SESSAO, CONTEUDO, VALOR) VALUES (1, 'PRODUTOS', 'ORDERBY', '');
INSERT INTO CONFIG (ID, SESSAO, CONTEUDO, VALOR) VALUES (2, 'VENDAS', 'EXIBFAB', 'NAO');
INSERT INTO FABRICANTES (ID, COD_PRO, NOME_PRO, NUMERO, PRECO) VALUES (1, '0003', 'MOTOR', 'AB-99', 510);
INSERT INTO FABRICANTES (ID, COD_PRO, NOME_PRO, NUMERO, PRECO) VALUES (2, '0001', 'PARAFUSO', 'PF-1', 1);
INSERT INTO FABRICANTES (ID, COD_PRO, NOME_PRO, NUMERO, PRECO) VALUES (3, '0002', 'ARRUELA', 'AR-1', 2);
INSERT INTO OBSPRO (ID, COD_PRO, OBS) VALUES (1, '0001', 'PARA MADEIRA');
INSERT INTO OBSPRO (ID, COD_PRO, OBS) VALUES (2, '0002', 'PARA CHAPAS');
INSERT INTO CREDITO (ID, COD_CLI, DATA, VALOR, E_S) VALUES (1, 1, '2026-01-02', 100, 'E');
INSERT INTO CREDITO (ID, COD_CLI, DATA, VALOR, E_S) VALUES (2, 1, '2026-01-03', 30.5, 'S');
INSERT INTO CREDITO (ID, COD_CLI, DATA, VALOR, E_S) VALUES (3, 2, '2026-01-04', 50, 'E');
INSERT INTO CREDITO (ID, COD_CLI, DATA, VALOR, E_S) VALUES (4, 1, '2026-01-05', 20, 'E');
INSERT INTO COMPRAS (ID, STATUS, NR_INTEG) VALUES (1, 'AB', '0000000001');
INSERT INTO COMPRAS (ID, STATUS, NR_INTEG) VALUES (2, 'BX', '0000000002');
INSERT INTO ITENS_CP (ID, NR_INTEG, COD_PRO, PC_VENDA, QTDE) VALUES (1, '0000000001', '0001', 1234.5, 5);
INSERT INTO ITENS_CP (ID, NR_INTEG, COD_PRO, PC_VENDA, QTDE) VALUES (2, '0000000001', '0002', 3, 7);
INSERT INTO ITENS_CP (ID, NR_INTEG, COD_PRO, PC_VENDA, QTDE) VALUES (3, '0000000001', '0006', 0, 1);
INSERT INTO ITENS_CP (ID, NR_INTEG, COD_PRO, PC_VENDA, QTDE) VALUES (4, '0000000002', '0002', 9, 3);
COMMIT;
)";

// Each test, and each parameterised case, gets its own object and with it a new database, so a
// test may drop a column or change CONFIG without touching the others. The members are destroyed
// from last to first, the modules before the connection and the connection before the database.
class DmPesquisaTest : public ::testing::Test
{
protected:
    DmPesquisaTest()
    {
        // The captions in the script have accents, so it must be read as UTF-8; otherwise
        // "Descrição" would not match the caption the tests search by.
        db.runScript(QString::fromUtf8(kFixture));
        EXPECT_TRUE(conexao.ConectaLocal(db.path()));
    }

    // Changes an existing row and adds none. The script stores the two pairs used here, PRODUTOS -
    // ORDERBY and VENDAS - EXIBFAB; another pair would be left unset without an error.
    void config(const QString& sessao, const QString& conteudo, const QString& valor)
    {
        conexao.FBConnection.execute(QStringLiteral("UPDATE CONFIG SET VALOR = ? WHERE SESSAO = ? AND CONTEUDO = ?"),
                                     {valor, sessao, conteudo});
    }

    // The table's name is joined into the statement because a parameter cannot stand for a name,
    // so pass names written in the test itself.
    qint64 count(const QString& table)
    {
        return conexao.FBConnection.execute("SELECT COUNT(*) FROM " + table).rows[0][0].toInt();
    }

    // One column of every row of an open list, trimmed, in the list's order.
    static QStringList column(CachedDataSet& list, const QString& field)
    {
        // Rows are read by their index and the current row does not move. That matters for lists
        // such as cdsPesqCadPro, where moving loads another list.
        QStringList values;
        const int index = list.fieldIndex(field);
        for (int row = 0; row < list.recordCount(); ++row)
            values << list.valueAt(row, index).toText().trimmed();
        return values;
    }

    TempAppFolder folder;
    TempDatabase db;
    MessageRecorder messages;
    TDmConexao conexao;
    TdmRegras regras;
    TdmPesquisa pesquisa;
};

TEST_F(DmPesquisaTest, EveryListStartsClosedAndEveryDefaultStatementOpensOnTheSchema)
{
    for (DataSetBase* list : pesquisa.dataSets())
        EXPECT_FALSE(list->active());

    const EveryListOpened result = openEveryList(pesquisa);
    EXPECT_TRUE(result.failures.isEmpty()) << result.failures.join(QLatin1Char('\n')).toStdString();
    // cdsSelecComprasEtiq gets its statement from SelecionaComprasEtiqueta, so it cannot be opened
    // before that call.
    EXPECT_EQ(result.withoutStatement, QStringList{QStringLiteral("cdsSelecComprasEtiq")});
    EXPECT_TRUE(messages.messages().empty());
}

// The lists whose columns are not plain table columns, as screens bind to them.
TEST_F(DmPesquisaTest, ComputedAndJoinedColumnsComeInTheirOrder)
{
    struct Case
    {
        CachedDataSet TdmPesquisa::*list;
        const char* columns;
    };
    // A product lookup row carries INTEGRA_ET twice. Dropping one of them would shift the columns
    // after it for code that reads by position.
    const Case cases[] = {
        {&TdmPesquisa::cdsPesqFichaMatPrima,
         "COD_PRO, QTDE, UNID, DIVISOR, TIPO_PROD, CUSTO, DESCR_MP, COD_MP, TIPO, INT_ET, ID, PC_MPPROD"},
        {&TdmPesquisa::cdsPesqFichaCj, "CODIGO, COD_PRO, DESCR_PROD, QTDE, PC_CUSTO, TIPO, ID, PC_CJPROD"},
        {&TdmPesquisa::cdsPesqFabricante,
         "ID, COD_PRO, NOME_PRO, PRECO, SALDO, MARCA, NUMERO, CUSTO, DATA_CUSTO, DATA_PRECOV, COD_BARRA, SALDO_RESERVA"},
        {&TdmPesquisa::cdsPesqAux, "CODIGO, CODCCUSTO, DATA_REC, NOMCCUSTO, DESCRICAO, VALOR, DATAINI, DATAFIM"},
        {&TdmPesquisa::cdsPesqSaldoCredito, "TOTALENTRADA, TOTALSAIDA, SALDO"},
        {&TdmPesquisa::cdsPesqCredito, "ID, COD_CLI, DATA, VALOR, NR_INTEG, E_S, NR_PEDIDO, NOME"},
        {&TdmPesquisa::cdsPesqCadFaltas,
         "NR_REQ, HORA, DATA_EMI, DATA_ENTRE, COD_PRO, COD_FABR, UNID, QTDE, PC_CUSTO, STATUS, NR_INTIT, NR_INTEG, OBS, "
         "DESCRICAO, PRECO, ST"},
        {&TdmPesquisa::cdsPesqCadPro,
         "ID, CODIGO, ESTOQUE_MIM, COD_BARRA, COD_REDUZ, COD_GRUPO, DESCRICAO, PC_CUSTO, PRECO, MARG_CONTR, SALDO, "
         "TIPO_PROD, UNIDADE, NCM, ORIGEM, TRIB_ICMS, MARCA, MODELO, ENCOMENDA, APL_DESC, NR_INTEG, INTEGRA_ET, "
         "TIPO_ALIQ, COMISSAO, CFOP, INTEGRA_ET, PERC_ICMS, ATIVO, SEQUENCIA, PRECO_PROMO, PERC_DESC"},
        {&TdmPesquisa::cdsHistProd, "COD_PRO, DESCRICAO, QTDE, PC_UNIT, NR_NOTA, COD_CLI, NOME, DATA_EMI"},
    };
    for (const Case& c : cases) {
        CachedDataSet& list = pesquisa.*c.list;
        // The order of the columns does not depend on the rows, so default values are enough for
        // the parameters.
        for (const QString& param : list.paramNames())
            list.setParam(param, DbValue());
        list.open();
        // Compares in capitals, so the spelling of a column's name in the statement does not
        // matter, but its position does.
        EXPECT_EQ(columnsOf(list).toUpper(), QString::fromLatin1(c.columns)) << list.name().toStdString();
        list.close();
    }
}

TEST_F(DmPesquisaTest, FichaCostsMultiplyTheQuantityByTheComponentsCost)
{
    // The component '0004' has a cost of its own, 4, and an auxiliary total of 1.5. '9999' is used
    // by the kit but has no row in PRODUTO.
    for (const char* sql :
         {"INSERT INTO MP_PROD (ID, COD_PRO, COD_MP, QTDE) VALUES (1, '0001', '0004', 2.5)",
          "INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, TIPO_PROD, ATIVO, PC_CUSTO) VALUES (7, '0007', 'KIT', 'PR', 'S', 3)",
          "UPDATE PRODUTO SET PC_CUSTO = 4 WHERE CODIGO = '0004'",
          "INSERT INTO CONJUGADOS (ID, COD_PRO, CODIGO, QTDE) VALUES (1, '0007', '0001', 2)",
          "INSERT INTO CONJUGADOS (ID, COD_PRO, CODIGO, QTDE) VALUES (2, '0007', '0004', 3)",
          "INSERT INTO CONJUGADOS (ID, COD_PRO, CODIGO, QTDE) VALUES (3, '0007', '9999', 5)",
          "INSERT INTO PROD_AUX (ID, COD_PRO, CUSTO_TOT) VALUES (1, '0004', 1.5)"})
        conexao.FBConnection.execute(QString::fromUtf8(sql));

    pesquisa.cdsPesqFichaMatPrima.setParam(QStringLiteral("codPro"), QStringLiteral("0001"));
    pesquisa.cdsPesqFichaMatPrima.open();
    EXPECT_EQ(column(pesquisa.cdsPesqFichaMatPrima, QStringLiteral("PC_MPPROD")).size(), 1);
    // The quantity 2.5 times the cost 4 of '0004' gives 10. Comparing as a number leaves the count
    // of decimals out of it.
    EXPECT_EQ(pesquisa.cdsPesqFichaMatPrima.value(QStringLiteral("PC_MPPROD")).toText().toDouble(), 10.0);

    // The product's own figure is the fallback of the auxiliary total cost,
    // and a component with neither costs nothing.
    pesquisa.cdsPesqFichaCj.setParam(QStringLiteral("cod_pro"), QStringLiteral("0007"));
    pesquisa.cdsPesqFichaCj.open();
    EXPECT_EQ(column(pesquisa.cdsPesqFichaCj, QStringLiteral("CODIGO")),
              QStringList({"0001", "0004", "9999"}));
    // '0001' has no auxiliary total, so its own cost counts: 2 x 1000 = 2000. '0004' uses the
    // auxiliary one, 3 x 1.5 = 4.5, where its own cost would give 12. '9999' stays in the list
    // with zero, so a missing product neither hides the component nor leaves a null.
    EXPECT_EQ(column(pesquisa.cdsPesqFichaCj, QStringLiteral("PC_CJPROD")),
              QStringList({"2000.0000", "4.5000", "0.0000"}));
}

// Each manufacturer's item of a product shows what open orders reserve of that
// part number for that product only.
TEST_F(DmPesquisaTest, ManufacturersShowTheOpenReserveOfTheirPartNumberForTheProduct)
{
    // Only the first two order items may count for PF-1 of product '0001', 4 + 1 = 5. The third is
    // for the same part number under another product, and the last, for PF-2, belongs to an order
    // with status 'BX'.
    for (const char* sql :
         {"INSERT INTO FABRICANTES (ID, COD_PRO, NOME_PRO, NUMERO) VALUES (4, '0001', 'PARAFUSO', 'PF-2')",
          "INSERT INTO PEDIDO (NR_INTEG, STATUS) VALUES ('0000000010', 'AB')",
          "INSERT INTO PEDIDO (NR_INTEG, STATUS) VALUES ('0000000011', 'BX')",
          "INSERT INTO ITENS_PD (NR_INTEG, ITEM, COD_PRO, COD_FAB, QTDE) VALUES ('0000000010', 1, '0001', 'PF-1', 4)",
          "INSERT INTO ITENS_PD (NR_INTEG, ITEM, COD_PRO, COD_FAB, QTDE) VALUES ('0000000010', 2, '0001', 'PF-1', 1)",
          "INSERT INTO ITENS_PD (NR_INTEG, ITEM, COD_PRO, COD_FAB, QTDE) VALUES ('0000000010', 3, '0002', 'PF-1', 9)",
          "INSERT INTO ITENS_PD (NR_INTEG, ITEM, COD_PRO, COD_FAB, QTDE) VALUES ('0000000011', 1, '0001', 'PF-2', 7)"})
        conexao.FBConnection.execute(QString::fromUtf8(sql));

    CachedDataSet& fabricantes = pesquisa.cdsPesqFabricante;
    // The statement has two parameters, as the last check confirms, and both take the product's
    // code.
    for (const QString& param : fabricantes.paramNames())
        fabricantes.setParam(param, QStringLiteral("0001"));
    fabricantes.open();
    QStringList reservas;
    // A part number without reserve must give 0: PF-2 is listed although no open order names it.
    // The conversion to a number drops the trailing decimals from the text compared.
    for (fabricantes.first(); !fabricantes.eof(); fabricantes.next())
        reservas << fabricantes.text(QStringLiteral("NUMERO")).trimmed() + QLatin1Char(':')
                        + QString::number(fabricantes.text(QStringLiteral("SALDO_RESERVA")).toDouble());
    // The order of the manufacturers is not what is tested, so the texts are sorted before the
    // comparison.
    reservas.sort();
    EXPECT_EQ(reservas, QStringList({"PF-1:5", "PF-2:0"}));
    EXPECT_EQ(fabricantes.paramNames().size(), 2);
}

// --- general registry search ----------------------------------------------

struct Geral
{
    // Either a caption configured in PESQUISAS or one of the fixed captions "CNPJ / CPF" and
    // "Telefone", which have their own checks and formatting.
    const char* campo;
    const char* conteudo;
    // "N" leaves out the parties with ATIVO 'N' and "S" includes them. Party 4, with ATIVO 'Z', is
    // found with neither.
    const char* ativo;
    const char* registro;
    // "Q" looks for the text anywhere in the column and "I" at its beginning.
    const char* tipo;
    QStringList codigos;  // CODCAD of the rows found
    bool ordenado;        // in this order; otherwise in any order
};

// GoogleTest finds this function through the type of its argument and uses it to describe a failed
// case; without it the case would be printed as raw bytes.
void PrintTo(const Geral& c, std::ostream* os)
{
    *os << '[' << c.campo << "] [" << c.conteudo << "] " << c.ativo << ' ' << c.registro << ' ' << c.tipo;
}

class PesqCadGeral : public DmPesquisaTest, public ::testing::WithParamInterface<Geral>
{
};

TEST_P(PesqCadGeral, FindsTheRows)
{
    const Geral& c = GetParam();
    pesquisa.PesqCadGeral(QString::fromUtf8(c.campo), QString::fromUtf8(c.conteudo), QString::fromUtf8(c.ativo),
                          QString::fromUtf8(c.registro), QString::fromUtf8(c.tipo));
    // A search that finds nothing must not raise a box either, and several cases expect no rows.
    EXPECT_TRUE(messages.messages().empty());
    // An empty list and a closed one would both give no codes, so the list has to be open before
    // its rows are compared.
    ASSERT_TRUE(pesquisa.cdsPesqCadastro.active());
    QStringList found = column(pesquisa.cdsPesqCadastro, QStringLiteral("CODCAD"));
    QStringList expected = c.codigos;
    // Without a defined order the database may return the rows in any sequence, so both sides are
    // sorted.
    if (!c.ordenado) {
        found.sort();
        expected.sort();
    }
    EXPECT_EQ(found, expected);
}

// By NOME the visible parties come as ALFA (2), BETA (1), EPSILON (5) and ZETA (6); by FANTASIA,
// AZETA puts 6 before 1. The text "50%" has to find party 5 alone: read as a wildcard it would
// also match "ZETA 500 OFF". In the same way "_ETA" would match BETA and ZETA. An unmasked number
// is given its mask first, so 12345678000195 is looked for as 12.345.678/0001-95. The last case
// drops the kind as well as the text, which is why supplier 2 appears.
INSTANTIATE_TEST_SUITE_P(
    Casos, PesqCadGeral,
    ::testing::Values(
        // No field or no content: the activity and the kind, ordered by name.
        Geral{"", "", "N", "TODOS", "Q", {"2", "1", "5", "6"}, true},
        Geral{"", "qualquer", "S", "TODOS", "Q", {"2", "1", "5", "3", "6"}, true},
        Geral{"Nome", "", "N", "", "Q", {"2", "1", "5", "6"}, true},
        Geral{"", "", "S", "CLIENTE", "I", {"1", "5", "3"}, true},
        // Tax numbers are looked for as stored, masked or not, with no order.
        Geral{"CNPJ / CPF", "12345678000195", "N", "TODOS", "Q", {"1"}, false},
        Geral{"CNPJ / CPF", "123.456.789-09", "N", "TODOS", "Q", {"2"}, false},
        Geral{"CNPJ / CPF", "12345678909", "N", "CLIENTE", "Q", {}, false},
        Geral{"CNPJ / CPF", "12.abc.345/01de-35", "S", "TODOS", "Q", {"3"}, false},
        Geral{"CNPJ / CPF", "12ABC34501DE35", "N", "TODOS", "Q", {}, false},
        Geral{"CNPJ / CPF", "11122233344", "S", "TODOS", "Q", {}, false},
        Geral{"Telefone", "(11)3333-4444", "S", "TODOS", "Q", {"1", "3"}, false},
        Geral{"Telefone", "11.3333-4444", "N", "TODOS", "Q", {"1"}, false},
        Geral{"Telefone", "1133334444", "S", "FORNECEDOR", "Q", {}, false},
        // Any other caption: contains or starts with, ordered by its column.
        Geral{"Nome", "COMERCIO", "S", "TODOS", "Q", {"1", "3"}, true},
        Geral{"Nome", "COMERCIO", "N", "TODOS", "Q", {"1"}, true},
        Geral{"Nome", "COMERCIO", "S", "CLIENTE", "I", {}, true},
        Geral{"Nome", "BETA", "N", "CLIENTE", "I", {"1"}, true},
        Geral{"Nome", "A", "S", "TODOS", "I", {"2"}, true},
        Geral{"Nome", "A", "S", "", "I", {"2"}, true},
        Geral{"Fantasia", "ZE", "N", "TODOS", "Q", {"6"}, true},
        Geral{"Fantasia", "A", "N", "TODOS", "Q", {"2", "6", "1"}, true},
        // What is typed is matched as written, its wildcards included.
        Geral{"Nome", "50%", "N", "TODOS", "Q", {"5"}, true},
        Geral{"Nome", "_ETA", "N", "TODOS", "I", {}, true},
        Geral{"Nome", "'; DELETE FROM CADASTRO; --", "S", "TODOS", "Q", {}, true},
        // Neither "Q" nor "I": the activity alone, ordered by the column.
        Geral{"Fantasia", "BETA", "N", "CLIENTE", "X", {"2", "6", "1", "5"}, true}));

TEST_F(DmPesquisaTest, InvalidTaxNumbersAndPhonesWarnAndLeaveTheListAsItWas)
{
    struct Case
    {
        const char* campo;
        const char* conteudo;
        QString aviso;
    };
    // Twelve characters fit neither document length, letters are refused in the shorter number and
    // in the final two digits of the longer one, and a blank is not an accepted separator. For
    // telephones, a blank after the area code, nine or eleven digits and a letter are all refused.
    const Case cases[] = {
        {"CNPJ / CPF", "123456789012", kAvisoDocumento},
        {"CNPJ / CPF", "1234567890A", kAvisoDocumento},
        {"CNPJ / CPF", "12.ABC.345/01DE-3A", kAvisoDocumento},
        {"CNPJ / CPF", "123.456.789 09", kAvisoDocumento},
        {"Telefone", "(11) 3333-4444", kAvisoTelefone},
        {"Telefone", "333344444", kAvisoTelefone},
        {"Telefone", "11933334444", kAvisoTelefone},
        {"Telefone", "(11)3333-444A", kAvisoTelefone},
    };
    pesquisa.PesqCadGeral({}, {}, QStringLiteral("N"), QStringLiteral("CLIENTE"), QStringLiteral("Q"));
    const QString statement = pesquisa.cdsPesqCadastro.commandText();
    for (const Case& c : cases) {
        // A recorder for this case alone, so the comparison covers exactly the boxes of one call.
        MessageRecorder recorded;
        pesquisa.PesqCadGeral(QString::fromUtf8(c.campo), QString::fromUtf8(c.conteudo), QStringLiteral("S"),
                              QStringLiteral("TODOS"), QStringLiteral("Q"));
        EXPECT_EQ(recorded.messages(), (std::vector<Message>{{Kind::Warning, c.aviso}})) << c.conteudo;
        ASSERT_TRUE(pesquisa.cdsPesqCadastro.active()) << c.conteudo;
        EXPECT_EQ(column(pesquisa.cdsPesqCadastro, QStringLiteral("CODCAD")), QStringList({"1", "5"})) << c.conteudo;
        // The number is checked before the statement is replaced, so a refused search leaves the
        // old text as well as the old rows.
        EXPECT_EQ(pesquisa.cdsPesqCadastro.commandText(), statement) << c.conteudo;
    }
}

// A caption whose configured column is not a real column of CADASTRO runs
// nothing: the warning names it and the list is left closed.
TEST_F(DmPesquisaTest, ACaptionMappedToNoRealColumnIsRefused)
{
    struct Case
    {
        const char* campo;
        const char* tipo;
    };
    // The configured column may be absent from CADASTRO, carry more than a name, be qualified with
    // another table, or have no PESQUISAS row at all. The last case shows that type "X" needs a
    // real column too: it ignores the text but still orders by the column.
    const Case cases[] = {{"Apelido", "Q"}, {"Nome e mais", "I"}, {"Produto", "Q"}, {"Sem linha", "Q"}, {"Apelido", "X"}};
    for (const Case& c : cases) {
        // A refused search closes the list, so it is opened again for each case. Otherwise the
        // check that it was closed would hold from the second case on without proving anything.
        pesquisa.PesqCadGeral({}, {}, QStringLiteral("N"), QStringLiteral("TODOS"), QStringLiteral("Q"));
        const QString statement = pesquisa.cdsPesqCadastro.commandText();
        MessageRecorder recorded;
        pesquisa.PesqCadGeral(QString::fromUtf8(c.campo), QStringLiteral("BETA"), QStringLiteral("N"),
                              QStringLiteral("TODOS"), QString::fromUtf8(c.tipo));
        EXPECT_EQ(recorded.messages(),
                  (std::vector<Message>{{Kind::Warning,
                                         QStringLiteral("Erro ao realizar pesquisa:  o campo de pesquisa \"")
                                             + QString::fromUtf8(c.campo)
                                             + QStringLiteral("\" não corresponde a uma coluna da tabela CADASTRO.")}}))
            << c.campo;
        EXPECT_FALSE(pesquisa.cdsPesqCadastro.active()) << c.campo;
        // The refused column never became part of a command: the text is still that of the search
        // before.
        EXPECT_EQ(pesquisa.cdsPesqCadastro.commandText(), statement) << c.campo;
    }
    // The script stores six parties, and the configured "DELETE FROM CADASTRO" must not have
    // removed one.
    EXPECT_EQ(count(QStringLiteral("CADASTRO")), 6);
}

TEST_F(DmPesquisaTest, AStatementThatFailsWarnsWithTheDatabasesTextAndClosesTheList)
{
    // Opens the list with a statement that works, so that the failure below has an open list to
    // close.
    pesquisa.PesqCadGeral({}, {}, QStringLiteral("N"), QStringLiteral("TODOS"), QStringLiteral("Q"));
    // Removes a column the search statement reads, which makes the database refuse the same search
    // that has just succeeded.
    db.runScript(QStringLiteral("ALTER TABLE CADASTRO DROP INDFINAL;"));
    pesquisa.PesqCadGeral({}, {}, QStringLiteral("N"), QStringLiteral("TODOS"), QStringLiteral("Q"));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].kind, Kind::Warning);
    EXPECT_TRUE(messages.messages()[0].text.startsWith(QStringLiteral("Erro ao realizar pesquisa:  ")));
    // The column's name can only come from the database's own text, so the box has to include that
    // text after the fixed beginning.
    EXPECT_TRUE(messages.messages()[0].text.contains(QStringLiteral("INDFINAL"))) << messages.messages()[0].text.toStdString();
    EXPECT_FALSE(pesquisa.cdsPesqCadastro.active());
}

// A text longer than any column can be in no row: the searches find nothing
// and say nothing, also when escaping doubles it. A text as wide as its column
// is still found, up to the widest column a search reaches.
TEST_F(DmPesquisaTest, TextNoRowCanHoldFindsNothingQuietly)
{
    // OBS becomes the widest column the search reaches in this test, with 1000 characters, and
    // gets a caption so that it can be searched.
    conexao.FBConnection.execute(QStringLiteral("ALTER TABLE CADASTRO ALTER OBS TYPE VARCHAR(1000)"));
    conexao.FBConnection.execute(QStringLiteral("INSERT INTO PESQUISAS (ID, TABELA, NOMECAMPO, CAMPO) "
                                                "VALUES (9, 'CADASTRO', 'Observação', 'OBS')"));
    // The different last letter matters: a search that cut the text short would look for a run of
    // equal letters and not for this exact ending.
    const QString nome = QString(99, QLatin1Char('N')) + QLatin1Char('Z');  // NOME is VARCHAR(100)
    const QString obs = QString(999, QLatin1Char('O')) + QLatin1Char('Z');
    conexao.FBConnection.execute(
        QStringLiteral("INSERT INTO CADASTRO (CODCAD, NOME, FANTASIA, TIPO, ATIVO, OBS) VALUES (7, ?, 'LONGA', 'CL', 'S', ?)"),
        {nome, obs});
    // Longer than the 1000 characters of OBS, so it fits in none of the columns searched below.
    const QString longo(1500, QLatin1Char('A'));

    // Returns a function that is run later inside the loop. The texts are captured by value, since
    // the parameters of this lambda are gone by then.
    const auto cadastro = [this](const QString& campo, const QString& texto, const char* tipo) {
        return [=, this] {
            pesquisa.PesqCadGeral(campo, texto, QStringLiteral("S"), QStringLiteral("TODOS"), QLatin1String(tipo));
            return &pesquisa.cdsPesqCadastro;
        };
    };
    // Does the same for products; with fabricante "S" the text is looked for as a part number
    // instead of a description.
    const auto produto = [this](const QString& texto, const char* incremento, const char* fabricante) {
        return [=, this] {
            pesquisa.PesqCadProduto(QStringLiteral("Descrição"), texto, QStringLiteral("S"), QLatin1String(incremento),
                                    QStringLiteral("Q"), QLatin1String(fabricante));
            return &pesquisa.cdsPesqCadPro;
        };
    };
    struct Case
    {
        const char* name;
        std::function<CachedDataSet*()> search;
        QStringList found;  // CODCAD or CODIGO
    };
    // Escaping puts a second character before each wildcard, so 1000 percent signs grow to 2000
    // characters and must still fail quietly. The full-width texts mark the other side of the
    // limit: 100 characters in NOME and 1000 in OBS are found, while 1001 are not.
    const std::vector<Case> cases = {
        {"name contains 1500", cadastro(QStringLiteral("Nome"), longo, "Q"), {}},
        {"name starts with 1500", cadastro(QStringLiteral("Nome"), longo, "I"), {}},
        {"name contains 1000 escaped %", cadastro(QStringLiteral("Nome"), QString(1000, QLatin1Char('%')), "Q"), {}},
        {"description is 1500", produto(longo, "N", "N"), {}},
        {"description contains 1500", produto(longo, "S", "N"), {}},
        {"part number is 1500", produto(longo, "N", "S"), {}},
        {"name contains its full width", cadastro(QStringLiteral("Nome"), nome, "Q"), {"7"}},
        {"name starts with its full width", cadastro(QStringLiteral("Nome"), nome, "I"), {"7"}},
        {"widest column contains its full width", cadastro(QStringLiteral("Observação"), obs, "Q"), {"7"}},
        {"widest column starts with its full width", cadastro(QStringLiteral("Observação"), obs, "I"), {"7"}},
        {"one more than the widest column", cadastro(QStringLiteral("Observação"), obs + QLatin1Char('Z'), "Q"), {}},
        // Nor can a character the database's code page lacks be in any row.
        {"name contains a character the database lacks", cadastro(QStringLiteral("Nome"), QStringLiteral("NZ中"), "Q"), {}},
        {"description is a character the database lacks", produto(QStringLiteral("ł"), "N", "N"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = messages.messages().size();
        // Stays null if the search throws, and the comparison below handles that case.
        CachedDataSet* list = nullptr;
        EXPECT_NO_THROW(list = c.search());
        const QString chave = list == &pesquisa.cdsPesqCadastro ? QStringLiteral("CODCAD") : QStringLiteral("CODIGO");
        // The text "<fechada>" stands for a closed or missing list. Without it a closed list would
        // look like one with no rows and satisfy the cases that expect nothing.
        EXPECT_EQ(list && list->active() ? column(*list, chave) : QStringList{QStringLiteral("<fechada>")}, c.found);
        EXPECT_EQ(messages.messages().size(), before);
    }
}

// --- product search ---------------------------------------------------------

struct Produto
{
    const char* campo;
    const char* conteudo;
    // "N" leaves out products with ATIVO 'N' and "S" includes them; the product with ATIVO 'Z' is
    // found with neither.
    const char* ativo;
    // "N" compares the whole text, so PARAFUSO does not find PARAFUSO LONGO. "S" searches within
    // the text in the way tipo selects.
    const char* incremento;
    // Has an effect when incremento is "S": "I" matches the beginning, "Q" a part, and another
    // value ignores the text.
    const char* tipo;
    const char* ordem;  // ORDERBY of PRODUTOS
    QStringList codigos;
};

void PrintTo(const Produto& c, std::ostream* os)
{
    *os << '[' << c.campo << "] [" << c.conteudo << "] " << c.ativo << ' ' << c.incremento << ' ' << c.tipo
        << " order " << c.ordem;
}

class PesqCadProduto : public DmPesquisaTest, public ::testing::WithParamInterface<Produto>
{
};

TEST_P(PesqCadProduto, FindsTheFinishedProducts)
{
    const Produto& c = GetParam();
    // Stored before the search, because ORDERBY is read while the statement is built.
    config(QStringLiteral("PRODUTOS"), QStringLiteral("ORDERBY"), QString::fromUtf8(c.ordem));
    pesquisa.PesqCadProduto(QString::fromUtf8(c.campo), QString::fromUtf8(c.conteudo), QString::fromUtf8(c.ativo),
                            QString::fromUtf8(c.incremento), QString::fromUtf8(c.tipo), QStringLiteral("N"));
    EXPECT_TRUE(messages.messages().empty());
    ASSERT_TRUE(pesquisa.cdsPesqCadPro.active());
    EXPECT_EQ(column(pesquisa.cdsPesqCadPro, QStringLiteral("CODIGO")), c.codigos);
}

// Without a configured order the rows come by DESCRICAO: ARRUELA (0002), MOTOR (0003), PARAFUSO
// (0001), PARAFUSO LONGO (0006). SEQUENCIA gives 0006, 0002, 0003, 0001. The configured name may
// be in small letters or have blanks around it. '0004' is raw material, type 'MP', and is not
// found even by its exact code.
INSTANTIATE_TEST_SUITE_P(
    Casos, PesqCadProduto,
    ::testing::Values(
        Produto{"", "", "N", "N", "Q", "", {"0002", "0001", "0006"}},
        Produto{"", "", "S", "N", "Q", "", {"0002", "0003", "0001", "0006"}},
        Produto{"Descrição", "PARAFUSO", "N", "N", "Q", "", {"0001"}},
        Produto{"Código", "0003", "S", "N", "Q", "", {"0003"}},
        Produto{"Código", "0004", "S", "N", "Q", "", {}},
        Produto{"Descrição", "PARAF", "N", "S", "I", "", {"0001", "0006"}},
        Produto{"Descrição", "FUSO", "S", "S", "Q", "", {"0001", "0006"}},
        Produto{"Descrição", "FUSO", "N", "S", "X", "", {"0002", "0001", "0006"}},
        // The configured order wins, also over a searched field.
        Produto{"", "", "N", "N", "Q", "SEQUENCIA", {"0006", "0002", "0001"}},
        Produto{"Descrição", "PARAF", "N", "S", "I", "sequencia", {"0006", "0001"}},
        Produto{"Código", "000", "S", "S", "I", " PRECO ", {"0006", "0002", "0003", "0001"}}));

TEST_F(DmPesquisaTest, ProductSearchRefusesNamesThatAreNoColumnOfProduto)
{
    struct Case
    {
        const char* campo;
        const char* ordem;
        QString motivo;
    };
    // The order must be the bare name of a column, so even a direction after it, as in "DESCRICAO
    // DESC", is refused. The first case has no search field and shows that the order is checked on
    // its own.
    const Case cases[] = {
        {"", "NOME; DELETE FROM PRODUTO",
         QStringLiteral("a ordenação configurada \"NOME; DELETE FROM PRODUTO\" não é uma coluna da tabela PRODUTO.")},
        {"Descrição", "DESCRICAO DESC",
         QStringLiteral("a ordenação configurada \"DESCRICAO DESC\" não é uma coluna da tabela PRODUTO.")},
        {"Peso", "", QStringLiteral("o campo de pesquisa \"Peso\" não corresponde a uma coluna da tabela PRODUTO.")},
    };
    for (const Case& c : cases) {
        // Clears the order left by the case before, since the search that follows has to succeed
        // and leave an open list and a known statement.
        config(QStringLiteral("PRODUTOS"), QStringLiteral("ORDERBY"), {});
        pesquisa.PesqCadProduto({}, {}, QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("Q"), QStringLiteral("N"));
        const QString statement = pesquisa.cdsPesqCadPro.commandText();
        config(QStringLiteral("PRODUTOS"), QStringLiteral("ORDERBY"), QString::fromUtf8(c.ordem));
        MessageRecorder recorded;
        pesquisa.PesqCadProduto(QString::fromUtf8(c.campo), QStringLiteral("PARAFUSO"), QStringLiteral("N"),
                                QStringLiteral("N"), QStringLiteral("Q"), QStringLiteral("N"));
        // Product searches report a refusal as Information, whereas the general party search uses
        // a Warning.
        EXPECT_EQ(recorded.messages(),
                  (std::vector<Message>{{Kind::Information, QStringLiteral("Erro ao realizar pesquisa:  ") + c.motivo}}));
        EXPECT_FALSE(pesquisa.cdsPesqCadPro.active()) << c.ordem;
        // The unchanged statement shows that the refused name was never placed in a command.
        EXPECT_EQ(pesquisa.cdsPesqCadPro.commandText(), statement) << c.ordem;
    }
    EXPECT_EQ(count(QStringLiteral("PRODUTO")), 6);
}

TEST_F(DmPesquisaTest, ProductMoneyColumnsShowThousandsAndTwoDecimals)
{
    // displayText formats numbers by the default locale, so it is set before the texts are read;
    // the dots and commas expected below depend on it.
    const DefaultLocale brazilian(DefaultLocale::brazilian());
    pesquisa.PesqCadProduto({}, {}, QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("Q"), QStringLiteral("N"));
    CachedDataSet& produtos = pesquisa.cdsPesqCadPro;
    // value() reads the current row, so the list is first moved to the product whose figures are
    // expected.
    ASSERT_TRUE(produtos.locate({QStringLiteral("CODIGO")}, {QStringLiteral("0001")}));
    // Asks for the text a grid would show and not for the stored value: 1234.5 has to become
    // "1.234,50".
    const auto shown = [&](const char* field) {
        return DataSetTableModel::displayText(produtos.field(QLatin1String(field)), produtos.value(QLatin1String(field)));
    };
    EXPECT_EQ(shown("PRECO"), QStringLiteral("1.234,50"));
    EXPECT_EQ(shown("PC_CUSTO"), QStringLiteral("1.000,00"));
    EXPECT_EQ(shown("MARG_CONTR"), QStringLiteral("23,45"));
    ASSERT_TRUE(produtos.locate({QStringLiteral("CODIGO")}, {QStringLiteral("0002")}));
    EXPECT_EQ(shown("MARG_CONTR"), QStringLiteral("-5,00"));
}

TEST_F(DmPesquisaTest, PartNumberSearchLoadsItsProductWhateverItsActivity)
{
    struct Case
    {
        const char* numero;
        QStringList fabricantes;
        QStringList produtos;
    };
    // Motor '0003' has ATIVO 'N' and is still loaded although the call asks for active products
    // only. An empty part number finds nothing, where an empty product search would list every
    // active product.
    const Case cases[] = {
        {"AB-99", {"0003"}, {"0003"}},
        {"PF-1", {"0001"}, {"0001"}},
        {"ZZ-0", {}, {}},
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        pesquisa.PesqCadProduto(QStringLiteral("Descrição"), QString::fromUtf8(c.numero), QStringLiteral("N"),
                                QStringLiteral("N"), QStringLiteral("Q"), QStringLiteral("S"));
        // Both lists are open even when the number is unknown, so a screen can show them empty.
        ASSERT_TRUE(pesquisa.cdsBuscaFabProd.active()) << c.numero;
        EXPECT_EQ(column(pesquisa.cdsBuscaFabProd, QStringLiteral("COD_PRO")), c.fabricantes) << c.numero;
        ASSERT_TRUE(pesquisa.cdsPesqCadPro.active()) << c.numero;
        EXPECT_EQ(column(pesquisa.cdsPesqCadPro, QStringLiteral("CODIGO")), c.produtos) << c.numero;
    }
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(DmPesquisaTest, MovingInTheProductListShowsItsManufacturersOnlyWhenConfigured)
{
    pesquisa.PesqCadProduto({}, {}, QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("Q"), QStringLiteral("N"));
    // The script sets EXIBFAB to 'NAO', and so the second list is not even opened.
    EXPECT_FALSE(pesquisa.cdsBuscaFabProd.active());

    config(QStringLiteral("VENDAS"), QStringLiteral("EXIBFAB"), QStringLiteral("SIM"));
    // The setting takes effect with a new search, which also loads the manufacturers of the first
    // row without any move.
    pesquisa.PesqCadProduto({}, {}, QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("Q"), QStringLiteral("N"));
    ASSERT_TRUE(pesquisa.cdsBuscaFabProd.active());
    // The products come by description, so the first row is ARRUELA with AR-1, the next PARAFUSO
    // with PF-1, and the last PARAFUSO LONGO, which has no manufacturer and must empty the list
    // instead of keeping PF-1.
    EXPECT_EQ(column(pesquisa.cdsBuscaFabProd, QStringLiteral("NUMERO")), QStringList{"AR-1"});
    pesquisa.cdsPesqCadPro.next();
    EXPECT_EQ(column(pesquisa.cdsBuscaFabProd, QStringLiteral("NUMERO")), QStringList{"PF-1"});
    pesquisa.cdsPesqCadPro.next();
    EXPECT_EQ(column(pesquisa.cdsBuscaFabProd, QStringLiteral("NUMERO")), QStringList{});
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(DmPesquisaTest, MovingInTheProductLookupLoadsTheApplicationNotes)
{
    // The default statement has no WHERE clause of its own, so the condition can simply be added
    // at its end.
    pesquisa.cdsPesqProduto.setCommandText(
        pesquisa.cdsPesqProduto.commandText() + QStringLiteral(" where CODIGO in ('0001', '0002') order by CODIGO"));
    pesquisa.cdsPesqProduto.open();
    // Opening the lookup already loads the notes of its first row; the move below has to replace
    // them with those of the second.
    EXPECT_EQ(column(pesquisa.cdsPesqApli, QStringLiteral("OBS")), QStringList{"PARA MADEIRA"});
    pesquisa.cdsPesqProduto.next();
    EXPECT_EQ(column(pesquisa.cdsPesqApli, QStringLiteral("OBS")), QStringList{"PARA CHAPAS"});
}

// --- other look-ups ----------------------------------------------------------

TEST_F(DmPesquisaTest, PartiesOfAPriceTableAreTheActiveOnesByTradingName)
{
    pesquisa.PesqCadastro(1);
    // Parties 1, 2, 3 and 6 have price table 1, and 3 drops out because it is inactive. FANTASIA
    // gives ALFA, AZETA, BETA, that is 2, 6, 1; by NOME, party 1 would come before 6.
    EXPECT_EQ(column(pesquisa.cdsLocCadastro, QStringLiteral("CODCAD")), QStringList({"2", "6", "1"}));
    pesquisa.PesqCadastro(3);
    EXPECT_TRUE(pesquisa.cdsLocCadastro.isEmpty());
}

TEST_F(DmPesquisaTest, CreditBalanceCountsMissingSumsAsZero)
{
    struct Case
    {
        const char* codigo;
        QStringList saldo;  // TOTALENTRADA, TOTALSAIDA, SALDO
    };
    // Party 1 has entries of 100 and 20 and one exit of 30.5, leaving 89.5. Party 2 has no exit
    // and party 6 no movement at all; their sums would be null in SQL, yet 0 is expected. Blanks
    // around the code are accepted.
    const Case cases[] = {
        {"1", {"120", "30.5", "89.5"}},
        {" 2 ", {"50", "0", "50"}},
        {"6", {"0", "0", "0"}},
    };
    for (const Case& c : cases) {
        pesquisa.fCredito(QString::fromUtf8(c.codigo));
        // One row is expected even for a party without movements, so a screen can show the balance
        // without checking for an empty list.
        ASSERT_EQ(pesquisa.cdsPesqSaldoCredito.recordCount(), 1) << c.codigo;
        QStringList saldo;
        for (const char* field : {"TOTALENTRADA", "TOTALSAIDA", "SALDO"})
            saldo << QString::number(pesquisa.cdsPesqSaldoCredito.value(QLatin1String(field)).toText().toDouble());
        EXPECT_EQ(saldo, c.saldo) << c.codigo;
    }
}

TEST_F(DmPesquisaTest, ACreditCodeThatIsNotAnIntegerFailsInPortuguese)
{
    for (const char* codigo : {"abc", "1.5", ""}) {
        try {
            pesquisa.fCredito(QString::fromUtf8(codigo));
            // Reached only if no exception was thrown, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << codigo;
        } catch (const std::exception& error) {
            // The message repeats the text as it was typed, so an empty code gives two quotes with
            // nothing between them.
            EXPECT_EQ(QString::fromUtf8(error.what()),
                      QStringLiteral("'%1' não é um valor inteiro válido").arg(QString::fromUtf8(codigo)));
        }
    }
}

TEST_F(DmPesquisaTest, CreditMovementsOfOneOrEveryPartyInTheirOrder)
{
    // A code made of blanks counts as no code and brings the movements of each party; " 1 " is
    // trimmed and limits them to party 1.
    pesquisa.fPesquisarCredito(QStringLiteral("  "));
    EXPECT_EQ(column(pesquisa.cdsPesqCredito, QStringLiteral("ID")), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(column(pesquisa.cdsPesqCredito, QStringLiteral("NOME")),
              QStringList({"BETA COMERCIO", "BETA COMERCIO", "ALFA INDUSTRIA", "BETA COMERCIO"}));
    pesquisa.fPesquisarCredito(QStringLiteral(" 1 "));
    EXPECT_EQ(column(pesquisa.cdsPesqCredito, QStringLiteral("ID")), QStringList({"1", "2", "4"}));
}

TEST_F(DmPesquisaTest, MissingItemsStatementTakesTheCallersConditions)
{
    for (const char* sql : {"INSERT INTO FALTA (NR_INTIT, NR_REQ, COD_PRO, STATUS, QTDE) VALUES (1, 'R1', '0001', 'AB', 2)",
                            "INSERT INTO FALTA (NR_INTIT, NR_REQ, COD_PRO, STATUS, QTDE) VALUES (2, 'R2', '0002', 'BX', 1)"})
        conexao.FBConnection.execute(QString::fromUtf8(sql));
    CachedDataSet& faltas = pesquisa.cdsPesqCadFaltas;
    // The text from fPesqFatas must end with a blank or line break, since "where" is joined
    // straight onto it. The caller's condition also relies on the alias "a" standing for FALTA.
    faltas.setCommandText(pesquisa.fPesqFatas() + QStringLiteral("where a.status = 'AB'"));
    faltas.open();
    EXPECT_EQ(column(faltas, QStringLiteral("NR_REQ")), QStringList{"R1"});
    EXPECT_EQ(column(faltas, QStringLiteral("DESCRICAO")), QStringList{"PARAFUSO"});
    EXPECT_EQ(column(faltas, QStringLiteral("ST")), QStringList{"N"});
}

TEST_F(DmPesquisaTest, LabelSelectionTakesTheOpenPurchasesItems)
{
    struct Case
    {
        const char* selecao;
        // "Total" takes the quantity bought; the other values used here, "Unitária" and an empty
        // text, give each item the quantity passed in qtde.
        const char* tipoQtde;
        int qtde;
        QStringList itens;  // COD_PRO:QTDE
    };
    // Purchase 1 is open and purchase 2, with status 'BX', must not contribute its item of '0002'.
    // "Parcial" selects '0002' alone, the one open item whose PC_VENDA, 3, is not equal to the
    // product's PRECO, 2. With "Total" the qtde of 9 is ignored and the quantities 5, 7 and 1 come
    // from the purchase.
    const Case cases[] = {
        {"Parcial", "Unitária", 2, {"0002:2"}},
        {"Parcial", "Total", 2, {"0002:7"}},
        {"Todos", "Total", 9, {"0001:5", "0002:7", "0006:1"}},
        {"Todos", "", 3, {"0001:3", "0002:3", "0006:3"}},
    };
    for (const Case& c : cases) {
        pesquisa.SelecionaComprasEtiqueta(QString::fromUtf8(c.selecao), QString::fromUtf8(c.tipoQtde), c.qtde);
        QStringList itens;
        CachedDataSet& etiquetas = pesquisa.cdsSelecComprasEtiq;
        for (etiquetas.first(); !etiquetas.eof(); etiquetas.next())
            itens << etiquetas.text(QStringLiteral("COD_PRO")).trimmed() + QLatin1Char(':')
                         + QString::number(etiquetas.value(QStringLiteral("QTDE")).toText().toDouble());
        itens.sort();
        EXPECT_EQ(itens, c.itens) << c.selecao << ' ' << c.tipoQtde;
    }
}

TEST_F(DmPesquisaTest, LoadingAPartyFillsTheFieldsAndAMissingOneKeepsThem)
{
    TBuscaCadastro busca;
    // Set before the load to show that FBuscaCadastro leaves the description of the account as the
    // screen had it.
    busca.gDescricaoConta = QStringLiteral("conta escolhida");
    ASSERT_TRUE(busca.FBuscaCadastro(1));
    EXPECT_EQ(busca.gCodCad, 1);
    EXPECT_EQ(busca.gNome, QStringLiteral("BETA COMERCIO"));
    EXPECT_EQ(busca.gCod_PlConta.trimmed(), QStringLiteral("1.01"));
    EXPECT_EQ(busca.gCodCcusto.trimmed(), QStringLiteral("001"));
    EXPECT_EQ(busca.gDescricaoConta, QStringLiteral("conta escolhida"));
    // The loader reads the party through a list of the fixture's pesquisa module, so that module
    // has to exist before it is used.
    EXPECT_EQ(pesquisa.cdsPesqCadGeral.recordCount(), 1);

    // An unknown code returns false and clears nothing, so the fields still describe party 1. A
    // caller has to look at the result, because the fields alone do not show that the search
    // failed.
    EXPECT_FALSE(busca.FBuscaCadastro(999));
    EXPECT_EQ(busca.gCodCad, 1);
    EXPECT_EQ(busca.gNome, QStringLiteral("BETA COMERCIO"));
    EXPECT_EQ(busca.gCod_PlConta.trimmed(), QStringLiteral("1.01"));
    EXPECT_EQ(busca.gCodCcusto.trimmed(), QStringLiteral("001"));
}

TEST_F(DmPesquisaTest, LongTextsShowInFull)
{
    // Combines length with a line break, so both a cut text and one reduced to its first line
    // would fail.
    const QString longo = QString(300, QLatin1Char('x')) + QStringLiteral("\nfim da observação");
    conexao.FBConnection.execute(QStringLiteral("INSERT INTO OBS_NF (ID, DADOS, MSG) VALUES (1, 'A', ?)"), {longo});
    conexao.FBConnection.execute(QStringLiteral("INSERT INTO TABLOG (NR_INTEG, OBS) VALUES ('1', ?)"), {longo});
    struct Case
    {
        // References to the module's own list and grid model, so opening the list here is what
        // fills the model checked below.
        CachedDataSet& list;
        DataSetTableModel& grid;
        const char* field;
    };
    const Case cases[] = {{pesquisa.cdsPesqObsNF, pesquisa.dtsPesqObsNF, "MSG"},
                          {pesquisa.cdsPesqLog, pesquisa.dtsPesqLog, "OBS"}};
    for (const Case& c : cases) {
        c.list.open();
        // Reads the cell as a view would, through the model. The field's position in the list
        // serves as the model's column, so the two orders have to agree.
        EXPECT_EQ(c.grid.data(c.grid.index(0, c.list.fieldIndex(QLatin1String(c.field)))).toString(), longo)
            << c.field;
    }
}

} // namespace
