#include "registry/AumentoPreco.h"
#include "registry/DmCadastro.h"
#include "registry/DmPesquisa.h"

#include "business/DmRegras.h"
#include "business/GravaRegistros.h"
#include "connection/DmConexao.h"
#include "data/CachedDataSet.h"
#include "registry/ListStatements.h"
#include "support/MessageRecorder.h"
#include "support/QStringPrinter.h"
#include "support/StatusRecorder.h"
#include "support/TempAppFolder.h"
#include "support/TempDatabase.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

namespace {

using Kind = ui::MessageKind;
using Message = MessageRecorder::Message;

const QString kSucesso = QStringLiteral("Rotina Concluída com sucesso");

// Group '01' has three products (the third without manufacturer rows), group
// '03' one more; product 000004 is inactive. Price table 1 has an item of each
// active product of group '01', table 2 only the inactive product's. The
// triggers count the rewrites of a manufacturer row in RESERVA and refuse a
// customer price below zero or of a row another workstation locked.
const char* const kFixture = R"(
CREATE EXCEPTION E_RECUSADO 'linha recusada';
SET TERM ^ ;
CREATE TRIGGER T_FABRICANTES_REESCRITA FOR FABRICANTES BEFORE UPDATE AS
BEGIN NEW.RESERVA = COALESCE(OLD.RESERVA, 0) + 1; END^
CREATE TRIGGER T_PRODCLIENTE_RECUSA FOR PRODCLIENTE BEFORE UPDATE AS
BEGIN IF (NEW.PRECO_CLI < 0 OR OLD.COD_FAB = 'TRAVADO') THEN EXCEPTION E_RECUSADO; END^
SET TERM ; ^
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, TIPO_PROD, ATIVO, SEQUENCIA, COD_GRUPO, PRECO, PC_CUSTO, ULT_PCCUSTO)
  VALUES (1, '000001', 'ARROZ', 'PR', 'S', 2, '01', 30, 5, 5);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, TIPO_PROD, ATIVO, SEQUENCIA, COD_GRUPO, PRECO)
  VALUES (2, '000002', 'FEIJAO', 'PR', 'S', 1, '01', 12);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, TIPO_PROD, ATIVO, SEQUENCIA, COD_GRUPO, PRECO)
  VALUES (3, '000003', 'MILHO', 'PR', 'S', 3, '01', 4);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, TIPO_PROD, ATIVO, SEQUENCIA, COD_GRUPO, PRECO)
  VALUES (4, '000004', 'VELHO', 'PR', 'N', 4, '02', 1);
INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, TIPO_PROD, ATIVO, SEQUENCIA, COD_GRUPO, PRECO)
  VALUES (5, '000005', 'OUTRO', 'PR', 'S', 5, '03', 50);
INSERT INTO CONFIG (ID, SESSAO, CONTEUDO, VALOR) VALUES (1, 'VENDAS', 'EXIBFAB', 'NAO');
INSERT INTO PRECOPROD (ID, ID_TABPRECO, NOME_TAB, COD_PRO, PRECO, PC_OFERTA, SEQUENCIA) VALUES (1, 1, 'VAREJO', '000001', 7.5, 0, 1);
INSERT INTO PRECOPROD (ID, ID_TABPRECO, NOME_TAB, COD_PRO, PRECO, PC_OFERTA, SEQUENCIA) VALUES (2, 1, 'VAREJO', '000002', 8, 6.5, 1);
INSERT INTO PRECOPROD (ID, ID_TABPRECO, NOME_TAB, COD_PRO, PRECO, PC_OFERTA, SEQUENCIA) VALUES (3, 1, 'VAREJO', '000003', 9, NULL, 1);
INSERT INTO PRECOPROD (ID, ID_TABPRECO, NOME_TAB, COD_PRO, PRECO, PC_OFERTA, SEQUENCIA) VALUES (4, 2, 'ANTIGA', '000004', 3, 2, 2);
INSERT INTO CADASTRO (CODCAD, NOME, FANTASIA, ATIVO, ID_TABPRECO) VALUES (1, 'CLIENTE A', 'A', 'S', 1);
INSERT INTO CADASTRO (CODCAD, NOME, FANTASIA, ATIVO, ID_TABPRECO) VALUES (2, 'CLIENTE B', 'B', 'S', 2);
INSERT INTO CADASTRO (CODCAD, NOME, FANTASIA, ATIVO, ID_TABPRECO) VALUES (3, 'CLIENTE C', 'C', 'N', 1);
INSERT INTO PRODCLIENTE (ID, COD_CLIENTE, ID_PROD, COD_PROD, NOME_PROD, PRECO_CLI) VALUES (1, 1, 1, '000001', 'ARROZ', 7);
COMMIT;
)";

// Another workstation that runs one statement once the increase has done
// its first product; none for an empty statement.
struct OutraEstacao final : ui::StatusDisplay
{
    OutraEstacao(TempDatabase& banco, QString comando) : sql(std::move(comando)), outra(QStringLiteral("outra"))
    {
        banco.pointAt(outra);
    }
    void begin(const QString&) override {}
    void setText(const QString&) override {}
    void setMaximum(qint64) override {}
    void setPosition(qint64 posicao) override
    {
        if (posicao == 1 && !sql.isEmpty())
            outra.execute(sql);
    }
    void end() override {}
    QString sql;
    DbConnection outra;
};

class PrecosTest : public ::testing::Test
{
protected:
    PrecosTest()
    {
        db.runScript(QString::fromLatin1(kFixture));
        EXPECT_TRUE(conexao.ConectaLocal(db.path()));
        repoeFabricantes();
    }

    // The manufacturer rows as first stored, never rewritten.
    void repoeFabricantes()
    {
        exec(QStringLiteral("DELETE FROM FABRICANTES"));
        const char* const linhas[] = {"1, 1, '000001', 'ARROZ', 'A-1', 19.99", "2, 1, '000001', 'ARROZ', 'A-2', 10",
                                      "3, 2, '000002', 'FEIJAO', 'F-1', 0.15", "4, 5, '000005', 'OUTRO', 'O-1', 50"};
        for (const char* linha : linhas)
            exec(QStringLiteral("INSERT INTO FABRICANTES (ID, ID_PRO, COD_PRO, NOME_PRO, NUMERO, PRECO) VALUES (%1)")
                     .arg(QLatin1String(linha)));
    }

    void exec(const QString& sql, const std::vector<DbValue>& params = {})
    {
        conexao.FBConnection.execute(sql, params);
    }

    QStringList rows(const QString& sql, const std::vector<DbValue>& params = {})
    {
        return rowsOf(conexao.FBConnection, sql, params);
    }

    // One column of every row of an open list, trimmed, in the list's order.
    static QStringList column(const CachedDataSet& list, const QString& field)
    {
        QStringList values;
        const int index = list.fieldIndex(field);
        for (int row = 0; row < list.recordCount(); ++row) {
            const DbValue v = list.valueAt(row, index);
            values << (v.isNull() ? QStringLiteral("<null>") : v.toText().trimmed());
        }
        return values;
    }

    QStringList fabricantes()
    {
        return rows(QStringLiteral("SELECT ID, PRECO, RESERVA FROM FABRICANTES ORDER BY ID"));
    }

    // Opens the list of price tables on the row of table `tabela`.
    void selecionaTabela(int tabela)
    {
        CachedDataSet& tabelas = pesquisa.cdsPesqProdPreco;
        if (!tabelas.active())
            tabelas.open();
        ASSERT_TRUE(tabelas.locate({QStringLiteral("ID_TABPRECO")}, {tabela}));
    }

    TempAppFolder folder;
    TempDatabase db;
    MessageRecorder messages;
    StatusRecorder status;
    TDmConexao conexao;
    TdmRegras regras;
    TdmCadastro cadastro;
    TdmPesquisa pesquisa;
};

TEST(AumentoPreco, NewPriceIsExactInTenThousandthsWithTiesToEven)
{
    struct Case
    {
        const char* preco;
        const char* percentual;
        const char* aumentado;
    };
    const Case cases[] = {
        {"19.99", "10", "21.9890"},
        {"19.99", "-10", "17.9910"},
        {"19.99", "0", "19.9900"},
        {"0.0001", "50", "0.0002"},  // 1.5 ten-thousandths: up to the even 2
        {"0.0003", "50", "0.0004"},  // 4.5: down to the even 4
        {"0.0003", "-50", "0.0002"},  // 1.5: up to the even 2
        {"100", "12.3456", "112.3456"},
        {"-5", "10", "-5.5000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.preco) + " " + c.percentual);
        EXPECT_EQ(precoAumentado(Currency::parse(c.preco), Currency::parse(c.percentual)).toString(), c.aumentado);
    }
}

// The two decimals the prices keep come out as the database's own
// conversion gives them.
TEST_F(PrecosTest, TwoDecimalsAreTheDatabasesConversion)
{
    for (const char* valor : {"21.9890", "17.9910", "0.1650", "-0.1650", "0.1350", "0.0050", "-0.0049", "2.5050",
                              "100.0000", "-17.9950"}) {
        SCOPED_TRACE(valor);
        const QStringList banco =
            rows(QStringLiteral("SELECT CAST(CAST(? AS NUMERIC(18,4)) AS NUMERIC(18,2)) FROM RDB$DATABASE"),
                 {QString::fromLatin1(valor)});
        ASSERT_EQ(banco.size(), 1);
        EXPECT_EQ(precoDuasCasas(Currency::parse(valor)).toString(), banco[0] + QStringLiteral("00"));
    }
}

// Every manufacturer row of every product of the group is rewritten with its
// new price; the product's own price and other groups stay as they were.
TEST_F(PrecosTest, GroupIncreaseRewritesEveryManufacturerRowOfTheGroup)
{
    struct Case
    {
        const char* name;
        const char* grupo;
        const char* percentual;
        QStringList fabricantes;  // ID|PRECO|rewrites
        qint64 produtos;
    };
    const std::vector<Case> cases = {
        {"10 %", "01", "10", {"1|21.99|1.0000", "2|11.00|1.0000", "3|0.17|1.0000", "4|50.00|<null>"}, 3},
        {"-10 %", "01", "-10", {"1|17.99|1.0000", "2|9.00|1.0000", "3|0.14|1.0000", "4|50.00|<null>"}, 3},
        // The same prices, but every row of the group is still rewritten.
        {"0 %", "01", "0", {"1|19.99|1.0000", "2|10.00|1.0000", "3|0.15|1.0000", "4|50.00|<null>"}, 3},
        {"group without products", "99", "10",
         {"1|19.99|<null>", "2|10.00|<null>", "3|0.15|<null>", "4|50.00|<null>"}, 0},
    };
    const QStringList produtos = rows(QStringLiteral("SELECT ID, PRECO FROM PRODUTO ORDER BY ID"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        repoeFabricantes();
        status.texts.clear();
        status.positions.clear();
        status.maximum = -1;
        const size_t before = messages.messages().size();

        cadastro.fAumentarPreco(QString::fromLatin1(c.grupo), Currency::parse(c.percentual));

        EXPECT_EQ(fabricantes().join(' ').toStdString(), c.fabricantes.join(' ').toStdString());
        EXPECT_EQ(rows(QStringLiteral("SELECT ID, PRECO FROM PRODUTO ORDER BY ID")), produtos);
        EXPECT_EQ(status.texts, std::vector<QString>{QStringLiteral("Aguarde... ")});
        EXPECT_EQ(status.maximum, c.produtos);
        std::vector<qint64> passos;
        for (qint64 p = 1; p <= c.produtos; ++p)
            passos.push_back(p);
        EXPECT_EQ(status.positions, passos);
        EXPECT_FALSE(status.shown());
        EXPECT_EQ(std::vector<Message>(messages.messages().begin() + long(before), messages.messages().end()),
                  (std::vector<Message>{Message{Kind::Plain, kSucesso}}));
        EXPECT_FALSE(conexao.FBConnection.inTransaction());
    }
}

// A row refused half way, after the first product's rows were written,
// stores nothing of the group; the user learns which product stopped it.
TEST_F(PrecosTest, RefusedRowStoresNothingOfTheGroupAndNamesTheProduct)
{
    exec(QStringLiteral("ALTER TABLE FABRICANTES ADD CONSTRAINT CK_FABRICANTES_TESTE "
                        "CHECK (PRECO IS NULL OR PRECO <> 0.17)"));
    const QStringList antes = fabricantes();

    cadastro.fAumentarPreco(QStringLiteral("01"), Currency::parse("10"));

    EXPECT_EQ(fabricantes(), antes);
    EXPECT_FALSE(status.shown());
    EXPECT_EQ(status.positions, std::vector<qint64>{1});
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].kind, Kind::Error);
    EXPECT_TRUE(messages.messages()[0].text.startsWith(
        QStringLiteral("O aumento de preços não foi gravado: parou no produto 000002 e nenhum preço do grupo foi "
                       "alterado. Motivo: o banco de dados recusou o novo preço.")))
        << messages.messages()[0].text.toStdString();
    EXPECT_FALSE(conexao.FBConnection.inTransaction());
    EXPECT_FALSE(cadastro.cdsFabricante.active());

    // Nothing is left waiting: a run the database takes stores it all.
    exec(QStringLiteral("ALTER TABLE FABRICANTES DROP CONSTRAINT CK_FABRICANTES_TESTE"));
    cadastro.fAumentarPreco(QStringLiteral("01"), Currency::parse("10"));
    EXPECT_EQ(fabricantes(),
              (QStringList{"1|21.99|1.0000", "2|11.00|1.0000", "3|0.17|1.0000", "4|50.00|<null>"}));
    EXPECT_EQ(messages.messages().back(), (Message{Kind::Plain, kSucesso}));
}

// Codes are unique only per product kind, so a service may share a product's
// code within the group: the rows of that code are raised once, not twice.
TEST_F(PrecosTest, CodeSharedByTwoProductsOfTheGroupRaisesItsRowsOnce)
{
    exec(QStringLiteral("INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, TIPO_PROD, ATIVO, SEQUENCIA, COD_GRUPO, PRECO) "
                        "VALUES (6, '000001', 'MONTAGEM', 'SV', 'S', 6, '01', 1)"));

    cadastro.fAumentarPreco(QStringLiteral("01"), Currency::parse("10"));

    EXPECT_EQ(fabricantes(), (QStringList{"1|21.99|1.0000", "2|11.00|1.0000", "3|0.17|1.0000", "4|50.00|<null>"}));
    EXPECT_EQ(status.positions, (std::vector<qint64>{1, 2, 3, 4}));
    EXPECT_EQ(messages.messages(), (std::vector<Message>{Message{Kind::Plain, kSucesso}}));
}

// A price another workstation changes while the increase runs is neither
// overwritten nor raised from its old value: the run stops and stores nothing.
TEST_F(PrecosTest, PriceChangedByAnotherWorkstationMeanwhileStopsTheRun)
{
    OutraEstacao outraEstacao(db, QStringLiteral("UPDATE FABRICANTES SET PRECO = 0.50 WHERE ID = 3"));
    ui::setStatusDisplay(&outraEstacao);
    cadastro.fAumentarPreco(QStringLiteral("01"), Currency::parse("10"));
    ui::setStatusDisplay(&status);

    EXPECT_EQ(fabricantes(), (QStringList{"1|19.99|<null>", "2|10.00|<null>", "3|0.50|1.0000", "4|50.00|<null>"}));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages()[0].text.startsWith(
        QStringLiteral("O aumento de preços não foi gravado: parou no produto 000002 e nenhum preço do grupo foi "
                       "alterado. Motivo: o banco de dados recusou o novo preço.")))
        << messages.messages()[0].text.toStdString();
    EXPECT_FALSE(conexao.FBConnection.inTransaction());
}

// A manufacturer price read as NULL is held like any other: raised from zero
// while it is still NULL, and a run stops when another workstation gives it
// a price meanwhile, or makes a price read NULL.
TEST_F(PrecosTest, PriceReadAsNullIsHeldLikeAnyOther)
{
    struct Case
    {
        const char* name;
        const char* lido;         // row 3's price when the run starts
        const char* enquanto;     // what another workstation stores meanwhile
        QStringList fabricantes;  // ID|PRECO|rewrites
        bool para;
    };
    const std::vector<Case> cases = {
        {"NULL kept", "NULL", "", {"1|21.99|1.0000", "2|11.00|1.0000", "3|0.00|1.0000", "4|50.00|<null>"}, false},
        {"NULL given a price", "NULL", "0.50",
         {"1|19.99|<null>", "2|10.00|<null>", "3|0.50|1.0000", "4|50.00|<null>"}, true},
        {"price made NULL", "0.15", "NULL",
         {"1|19.99|<null>", "2|10.00|<null>", "3|<null>|1.0000", "4|50.00|<null>"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        repoeFabricantes();
        exec(QStringLiteral("DELETE FROM FABRICANTES WHERE ID = 3"));
        exec(QStringLiteral("INSERT INTO FABRICANTES (ID, ID_PRO, COD_PRO, NOME_PRO, NUMERO, PRECO) "
                            "VALUES (3, 2, '000002', 'FEIJAO', 'F-1', %1)")
                 .arg(QLatin1String(c.lido)));
        const size_t before = messages.messages().size();
        OutraEstacao outraEstacao(db, *c.enquanto ? QStringLiteral("UPDATE FABRICANTES SET PRECO = %1 WHERE ID = 3")
                                                        .arg(QLatin1String(c.enquanto))
                                                  : QString());
        ui::setStatusDisplay(&outraEstacao);
        cadastro.fAumentarPreco(QStringLiteral("01"), Currency::parse("10"));
        ui::setStatusDisplay(&status);

        EXPECT_EQ(fabricantes().join(' ').toStdString(), c.fabricantes.join(' ').toStdString());
        ASSERT_EQ(messages.messages().size(), before + 1);
        if (c.para)
            EXPECT_TRUE(messages.messages().back().text.startsWith(
                QStringLiteral("O aumento de preços não foi gravado: parou no produto 000002")))
                << messages.messages().back().text.toStdString();
        else
            EXPECT_EQ(messages.messages().back(), (Message{Kind::Plain, kSucesso}));
    }
}

// Between two steps of the gauge the window's pending events have run.
TEST_F(PrecosTest, GroupIncreaseLetsPendingEventsRunForEveryProduct)
{
    struct Vigia final : ui::StatusDisplay
    {
        void begin(const QString&) override {}
        void setText(const QString&) override {}
        void setMaximum(qint64) override {}
        void setPosition(qint64) override
        {
            if (pendente)
                ++passosSemEventos;
            pendente = true;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [this] { pendente = false; }, Qt::QueuedConnection);
        }
        void end() override {}
        bool pendente = false;
        int passosSemEventos = 0;
    } vigia;
    ui::setStatusDisplay(&vigia);
    cadastro.fAumentarPreco(QStringLiteral("01"), Currency::parse("1"));
    ui::setStatusDisplay(&status);
    QCoreApplication::processEvents();

    EXPECT_EQ(vigia.passosSemEventos, 0);
    EXPECT_EQ(messages.messages(), (std::vector<Message>{Message{Kind::Plain, kSucesso}}));
}

// Moving in the list of tables shows the active parties that use the table
// and its items of active products, in the products' order; the counters
// keep their values until recounted.
TEST_F(PrecosTest, MovingToATableShowsItsPartiesAndItemsAndCountersFollowRecounts)
{
    selecionaTabela(1);
    EXPECT_EQ(column(pesquisa.cdsLocCadastro, QStringLiteral("NOME")), QStringList{"CLIENTE A"});
    CachedDataSet& itens = cadastro.cdsTabPrecoProd;
    EXPECT_EQ(column(itens, QStringLiteral("COD_PRO")), (QStringList{"000002", "000001", "000003"}));
    EXPECT_EQ(column(itens, QStringLiteral("DESCRICAO")), (QStringList{"FEIJAO", "ARROZ", "MILHO"}));
    cadastro.FTotaisTabPreco();
    EXPECT_EQ(cadastro.xQtdeProd, 3);
    EXPECT_EQ(cadastro.xQtdeOferta, 1);
    EXPECT_TRUE(itens.eof());

    selecionaTabela(2);
    EXPECT_EQ(column(pesquisa.cdsLocCadastro, QStringLiteral("NOME")), QStringList{"CLIENTE B"});
    EXPECT_TRUE(itens.active());
    EXPECT_TRUE(itens.isEmpty());
    EXPECT_EQ(cadastro.xQtdeProd, 3);
    cadastro.FTotaisTabPreco();
    EXPECT_EQ(cadastro.xQtdeProd, 0);
    EXPECT_EQ(cadastro.xQtdeOferta, 0);
    EXPECT_TRUE(messages.messages().empty());
}

// Codes are unique only per product kind: an item whose code an active
// service also has, or an inactive raw material, is still listed once.
TEST_F(PrecosTest, ItemWhoseCodeOtherProductsShareIsListedOnce)
{
    exec(QStringLiteral("INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, TIPO_PROD, ATIVO, SEQUENCIA, COD_GRUPO, PRECO) "
                        "VALUES (6, '000002', 'MONTAGEM', 'SV', 'S', 9, '01', 1)"));
    exec(QStringLiteral("INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, TIPO_PROD, ATIVO, SEQUENCIA, COD_GRUPO, PRECO) "
                        "VALUES (7, '000003', 'CASCA', 'MP', 'N', 0, '01', 1)"));

    selecionaTabela(1);
    CachedDataSet& itens = cadastro.cdsTabPrecoProd;
    EXPECT_EQ(column(itens, QStringLiteral("ID")), (QStringList{"2", "1", "3"}));
    EXPECT_EQ(column(itens, QStringLiteral("DESCRICAO")), (QStringList{"FEIJAO", "ARROZ", "MILHO"}));
    cadastro.FTotaisTabPreco();
    EXPECT_EQ(cadastro.xQtdeProd, 3);
    EXPECT_EQ(cadastro.xQtdeOferta, 1);
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(PrecosTest, ValidatedOfferPricesMoveTheOfferCounter)
{
    selecionaTabela(1);
    cadastro.FTotaisTabPreco();
    CachedDataSet& itens = cadastro.cdsTabPrecoProd;
    itens.first();
    itens.edit();
    const std::vector<std::pair<DbValue, int>> ofertas = {
        {QStringLiteral("5"), 2}, {QStringLiteral("7"), 3}, {QStringLiteral("0"), 2},
        {QStringLiteral("-1"), 1}, {DbValue(), 0},
    };
    for (const auto& [oferta, contagem] : ofertas) {
        SCOPED_TRACE(oferta.toText().toStdString());
        itens.setValue(QStringLiteral("PC_OFERTA"), oferta);
        EXPECT_EQ(cadastro.xQtdeOferta, contagem);
    }
    EXPECT_EQ(cadastro.xQtdeProd, 3);
}

TEST_F(PrecosTest, MarkingSetsEveryItemInMemoryOnly)
{
    selecionaTabela(1);
    CachedDataSet& itens = cadastro.cdsTabPrecoProd;
    const QStringList precos = rows(QStringLiteral("SELECT * FROM PRECOPROD ORDER BY ID"));
    for (const auto& [ativo, marca] : {std::pair{false, "N"}, std::pair{true, "S"}}) {
        SCOPED_TRACE(marca);
        cadastro.FMarcarTabelaPreco(ativo);
        EXPECT_EQ(column(itens, QStringLiteral("ATIVO")), QStringList(3, QString::fromLatin1(marca)));
        EXPECT_TRUE(itens.eof());
        EXPECT_EQ(itens.state(), CachedDataSet::State::Browse);
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT ATIVO FROM PRODUTO WHERE ID <= 3")), QStringList(3, "S"));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM PRECOPROD ORDER BY ID")), precos);
}

// Saving stores the current item's price into its own row only; the list's
// own apply writes PRECOPROD by ID and never the product's columns.
TEST_F(PrecosTest, ItemPriceIsStoredIntoItsOwnRow)
{
    selecionaTabela(1);
    CachedDataSet& itens = cadastro.cdsTabPrecoProd;
    ASSERT_TRUE(itens.locate({QStringLiteral("ID")}, {2}));
    itens.edit();
    itens.setValue(QStringLiteral("PRECO"), QStringLiteral("8.75"));
    itens.post();

    cadastro.Salvar();

    EXPECT_EQ(rows(QStringLiteral("SELECT ID, PRECO FROM PRECOPROD ORDER BY ID")),
              (QStringList{"1|7.5000", "2|8.7500", "3|9.0000", "4|3.0000"}));

    // Another workstation changed the item meanwhile: the row is found by ID.
    exec(QStringLiteral("UPDATE PRECOPROD SET PC_OFERTA = 1 WHERE ID = 1"));
    ASSERT_TRUE(itens.locate({QStringLiteral("ID")}, {1}));
    itens.edit();
    itens.setValue(QStringLiteral("PRECO"), QStringLiteral("7.9"));
    itens.setValue(QStringLiteral("DESCRICAO"), QStringLiteral("ALTERADO"));
    EXPECT_TRUE(fGravaRegistros(itens));
    EXPECT_EQ(rows(QStringLiteral("SELECT PRECO FROM PRECOPROD WHERE ID = 1")), QStringList{"7.9000"});
    EXPECT_EQ(rows(QStringLiteral("SELECT DESCRICAO FROM PRODUTO WHERE ID = 1")), QStringList{"ARROZ"});
    EXPECT_TRUE(messages.messages().empty());
}

// A customer price is stored as it is validated in the search list; one the
// database refuses is told and the row shows the stored price again, also
// when the screen stores the row itself.
TEST_F(PrecosTest, CustomerPriceIsStoredOnValidationAndARefusedOneIsToldAndShownAsStored)
{
    CachedDataSet& lista = pesquisa.cdsPesqProdCliente;
    lista.open();
    const QString recusa = QStringLiteral("O preço especial do cliente não foi gravado: o banco de dados recusou o "
                                          "valor. O preço gravado continua valendo.");
    struct Case
    {
        const char* name;
        const char* meanwhile;  // another workstation's change first
        DbValue typed;           // assigned in the list; none: stored by the screen
        QString shown;
        QString stored;
        bool told;
    };
    const std::vector<Case> cases = {
        {"accepted", nullptr, QStringLiteral("6.5"), "6.50", "6.50", false},
        {"refused", nullptr, QStringLiteral("-1"), "6.50", "6.50", true},
        {"refused, changed meanwhile", "UPDATE PRODCLIENTE SET PRECO_CLI = 6.8", QStringLiteral("-2"), "6.80",
         "6.80", true},
        {"screen stores a locked row", "UPDATE PRODCLIENTE SET PRECO_CLI = 6.9, COD_FAB = 'TRAVADO'", DbValue(),
         "6.90", "6.90", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.meanwhile)
            exec(QString::fromLatin1(c.meanwhile));
        const size_t before = messages.messages().size();
        if (c.typed.isNull()) {
            pesquisa.GravaPrecoProduto();
        } else {
            lista.edit();
            lista.setValue(QStringLiteral("PRECO_CLI"), c.typed);
            lista.post();
        }
        EXPECT_EQ(lista.state(), CachedDataSet::State::Browse);
        EXPECT_EQ(lista.value(QStringLiteral("PRECO_CLI")).toText(), c.shown);
        EXPECT_EQ(rows(QStringLiteral("SELECT PRECO_CLI FROM PRODCLIENTE")), QStringList{c.stored});
        ASSERT_EQ(messages.messages().size() - before, c.told ? 1u : 0u);
        if (c.told) {
            EXPECT_EQ(messages.messages().back().kind, Kind::Warning);
            EXPECT_TRUE(messages.messages().back().text.startsWith(recusa))
                << messages.messages().back().text.toStdString();
        }
        EXPECT_FALSE(cadastro.cdsProdCliente.active());
    }
}

TEST_F(PrecosTest, CostTypedInTheProductSearchIsStoredAsCostAndLastCost)
{
    CachedDataSet& produtos = pesquisa.cdsPesqCadPro;
    produtos.open();
    produtos.setRule(QStringLiteral("PC_CUSTO"),
                     [this](CachedDataSet& lista) { pesquisa.cdsPesqCadProPC_CUSTOChange(lista); });
    ASSERT_TRUE(produtos.locate({QStringLiteral("ID")}, {2}));
    produtos.edit();
    produtos.setValue(QStringLiteral("PC_CUSTO"), QStringLiteral("6.25"));
    produtos.post();

    EXPECT_EQ(rows(QStringLiteral("SELECT ID, PC_CUSTO, ULT_PCCUSTO FROM PRODUTO WHERE ID <= 2 ORDER BY ID")),
              (QStringList{"1|5.0000|5.0000", "2|6.2500|6.2500"}));
    EXPECT_TRUE(messages.messages().empty());
}

} // namespace
