/*
 * Checks the registry data modules against a temporary database, from opening their lists to
 * saving what was edited in them. A typical test stores rows with exec(), opens a list through
 * TCadastro::pAbrirCadastro, changes it or calls a module method, saves with fGravaRegistros and
 * reads the table back with rows(). What a list shows and what is stored are thus checked apart.
 * Boxes meant for the user are collected by the fixture's MessageRecorder, and the reconcile
 * dialog is replaced by an opener that the test installs.
 */
#include "registry/DmCadastro.h"

#include "business/Cadastro.h"
#include "business/DmRegras.h"
#include "business/GravaRegistros.h"
#include "connection/DmConexao.h"
#include "data/CachedDataSet.h"
#include "data/DbError.h"
#include "registry/DmCadastroSerie.h"
#include "registry/DmObsNFNotas.h"
#include "registry/DmRastreioNotas.h"
#include "registry/ListStatements.h"
#include "support/MessageRecorder.h"
#include "support/QStringPrinter.h"
#include "support/TempAppFolder.h"
#include "support/TempDatabase.h"
#include "ui/ReconcileError.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <optional>
#include <vector>

namespace {

using Kind = ui::MessageKind;
using Message = MessageRecorder::Message;

// Fixture data every test may use: the triggers refuse the rows of product
// '000002' (and the product described 'RECUSADO'), as a database rule would,
// and play another workstation that stores the same product code and ID a
// moment before the product described 'CONCORRENTE'.
const char* const kFixture = R"(
CREATE EXCEPTION E_RECUSADO 'linha recusada';
SET TERM ^ ;
CREATE TRIGGER T_UNVENDA_RECUSA FOR UNVENDA BEFORE INSERT AS
BEGIN IF (NEW.COD_PRO = '000002') THEN EXCEPTION E_RECUSADO; END^
CREATE TRIGGER T_FORN_PRODUTOS_RECUSA FOR FORN_PRODUTOS BEFORE INSERT AS
BEGIN IF (NEW.COD_PRO = '000002') THEN EXCEPTION E_RECUSADO; END^
CREATE TRIGGER T_PRODUTO_RECUSA FOR PRODUTO BEFORE INSERT AS
BEGIN IF (NEW.DESCRICAO = 'RECUSADO') THEN EXCEPTION E_RECUSADO; END^
CREATE TRIGGER T_PRODUTO_CONCORRENTE FOR PRODUTO BEFORE INSERT AS
BEGIN
  IF (NEW.DESCRICAO = 'CONCORRENTE' AND NEW.ID = 41) THEN
    IN AUTONOMOUS TRANSACTION DO
      INSERT INTO PRODUTO (ID, CODIGO, TIPO_PROD, DESCRICAO) VALUES (41, NEW.CODIGO, 'PR', 'OUTRA ESTACAO');
END^
SET TERM ; ^
INSERT INTO CADASTRO (CODCAD, NOME) VALUES (10, 'FORNECEDOR A');
INSERT INTO CADASTRO (CODCAD, NOME) VALUES (11, 'FORNECEDOR B');
INSERT INTO UNVENDA (ID, COD_PRO, SIGLA, DESCRICAO, QTDE) VALUES (4, '000099', 'CX', 'CAIXA', 12);
INSERT INTO FORN_PRODUTOS (ID, COD_PRO, COD_FORN) VALUES (6, '000099', 11);
COMMIT;
)";

// GoogleTest builds a new object of this class for each test, so the script runs again on a new
// TempDatabase and IDs stored by one test do not shift those another expects. Changes made inside
// a loop of cases do carry over to the next case.
class DmCadastroTest : public ::testing::Test
{
protected:
    DmCadastroTest()
    {
        // The tables get their triggers and rows before the module's connection is opened on the
        // same database path.
        db.runScript(QString::fromLatin1(kFixture));
        EXPECT_TRUE(conexao.ConectaLocal(db.path()));
    }

    void exec(const QString& sql, const std::vector<DbValue>& params = {})
    {
        conexao.FBConnection.execute(sql, params);
    }

    // A row comes back as one string with its values joined by '|', for example "ARROZ|12.00", so
    // a whole result can be compared with a QStringList.
    QStringList rows(const QString& sql, const std::vector<DbValue>& params = {})
    {
        return rowsOf(conexao.FBConnection, sql, params);
    }

    // The list's rows as rows() gives them.
    static QStringList shown(const CachedDataSet& list)
    {
        // Reads what the list holds in memory, pending changes included, and not what the table
        // holds. A null is written as "<null>" to tell it from an empty text, which leaves nothing
        // between two bars.
        QStringList out;
        for (int r = 0; r < list.recordCount(); ++r) {
            QStringList values;
            for (int c = 0; c < int(list.fields().size()); ++c) {
                const DbValue v = list.valueAt(r, c);
                values << (v.isNull() ? QStringLiteral("<null>") : v.toText().trimmed());
            }
            out << values.join(QLatin1Char('|'));
        }
        return out;
    }

    // Adds a row and does not replace one, so a test that calls it repeatedly has to empty CONFIG
    // first.
    void setDigitos(const QString& valor)
    {
        exec(QStringLiteral("INSERT INTO CONFIG (ID, SESSAO, CONTEUDO, VALOR) VALUES (1, 'PRODUTOS', 'DIGITOS', ?)"),
             {valor});
    }

    // The order of these members matters: they are built from top to bottom and destroyed from
    // bottom to top. The modules therefore go before the connection, and the connection before the
    // temporary database and folder it works on.
    TempAppFolder folder;
    TempDatabase db;
    MessageRecorder messages;
    TDmConexao conexao;
    TdmRegras regras;
    TdmCadastro cadastro;
};

// Installs a reconcile answer for one test.
struct ReconcileScript
{
    explicit ReconcileScript(ui::ReconcileErrorOpener opener) { ui::setReconcileErrorOpener(std::move(opener)); }
    // The openers used here capture locals of the test by reference, so they must not stay
    // installed after those locals are gone. Declaring the script after the locals it captures
    // makes it go first.
    ~ReconcileScript() { ui::setReconcileErrorOpener(nullptr); }
};

// openEveryList sorts a module's lists into opened, failed and without a statement. Adding the
// first and the last and comparing them with a fixed count also catches a list that was added to a
// module but not registered with it.
TEST_F(DmCadastroTest, EveryListOfTheRegistryModulesRunsOnTheSchema)
{
    TdmCadastroSerie serie;
    TdmObsNFNotas obsNF;
    TdmRastreioNotas rastreio;
    struct Case
    {
        DataModule* module;
        QStringList withoutStatement;
        qsizetype lists;  // every list the module holds is registered with it
    };
    // The third value changes whenever a module gains or loses a list. For cadastro, 56 lists of
    // which 3 have no statement of their own leave 53 that must open.
    const std::vector<Case> cases = {
        {&cadastro, {"cdsAuxCadastro", "cdsAux", "cdsPesqcontrato"}, 56},
        {&serie, {}, 2},
        {&obsNF, {"cdsObsNF", "cdsPesqCFOP", "cdsPesqCST"}, 3},
        {&rastreio, {"cdsRastreioNF"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module->className().toStdString());
        const EveryListOpened result = openEveryList(*c.module);
        // Comparing with an empty list, instead of asking whether the list is empty, makes a
        // failed check print which lists did not open.
        EXPECT_EQ(result.failures, QStringList());
        EXPECT_EQ(result.withoutStatement, c.withoutStatement);
        EXPECT_EQ(result.opened.size() + result.withoutStatement.size(), c.lists);
    }
}

// Code that reads a list by column position depends on this order, so moving a column in a
// statement shows up here even when the statement still runs.
TEST_F(DmCadastroTest, ListsReadTheirColumnsInOrder)
{
    TdmCadastroSerie serie;
    const std::vector<std::pair<CachedDataSet*, QString>> cases = {
        {&cadastro.cdsCodigoForn, "ID, COD_CLI, COD_PRO, COD_PROFORN, DESCRICAO, COD_BARRAFORN"},
        {&cadastro.cdsFornecedor, "ID, COD_PRO, COD_FORN, NOME"},
        {&cadastro.cdsProdConj, "CODIGO, COD_PRO, DESCR_PROD, QTDE, PC_CUSTO, TIPO, ID"},
        {&cadastro.cdsTabSubs, "COD_PRO, UF, IVA, ID, IVA_S"},
        {&cadastro.cdsProdForn, "CODFORNECEDOR, CODPRODUTOFORN, CODIGONOSSOPRODUTO, ID, COD_BARRA"},
        {&cadastro.cdsMatPrima,
         "ID, CODIGO, DESCRICAO, COD_GRUPO, UNIDADE, SALDO, ULT_PCCUSTO, LOCALIZACAO, PC_CUSTO, IPI, TIPO_PROD, ATIVO, "
         "OBS"},
        {&cadastro.cdsCadFaltas,
         "NR_REQ, HORA, DATA_EMI, DATA_ENTRE, COD_PRO, COD_FABR, DESCRICAO, UNID, QTDE, PC_CUSTO, STATUS, NR_INTIT, "
         "NR_INTEG, OBS"},
        {&cadastro.cdsAtuProduto,
         "ID, CODIGO, DESCRICAO, UNIDADE, PC_CUSTO, PRECO, ORIGEM, TRIB_ICMS, CFOP, CFOPSAT, TRIB_ICMS_SAT, NCM"},
        {&cadastro.cdsConfigMenu, "ID, NOMECAMPO, DESCRICAO, VERSAOA, VERSAOB, VERSAOC, VERSAOD, VERSAOCUSTOM, TELA"},
        {&serie.cdsCadSerieNF, "ID_SERIE, SERIE"},
        {&serie.cdsPesqCadSerieNF, "ID_SERIE, SERIE"},
    };
    for (const auto& [list, columns] : cases) {
        SCOPED_TRACE(list->name().toStdString());
        // The column names are the same whichever rows are found, so default values are enough to
        // let each list open.
        for (const QString& param : list->paramNames())
            list->setParam(param, DbValue());
        list->open();
        EXPECT_EQ(columnsOf(*list), columns);
        list->close();
    }
}

// Another workstation stores a change to a row while a screen edits it. An
// ordinary list finds the row by the values it read, so its save is refused
// and the other change stays; a joined list finds it by ID and writes over.
TEST_F(DmCadastroTest, RowChangedMeanwhileIsRefusedUnlessTheListLocatesRowsById)
{
    // One row for each list under test, with ID 1 in its table; the party with CODCAD 10 comes
    // from the fixture script.
    exec(QStringLiteral("INSERT INTO PRODUTO (ID, CODIGO, TIPO_PROD, DESCRICAO, PRECO) "
                        "VALUES (1, '000001', 'PR', 'ARROZ', 10)"));
    exec(QStringLiteral("INSERT INTO TABPRODFORN (ID, COD_CLI, COD_PRO, COD_PROFORN, COD_BARRAFORN) "
                        "VALUES (1, 10, '000001', 'A1', '111')"));
    exec(QStringLiteral("INSERT INTO FORN_PRODUTOS (ID, COD_PRO, COD_FORN) VALUES (1, '000001', 10)"));
    exec(QStringLiteral("INSERT INTO GRUPOPROD (ID, CODIGO, NOME) VALUES (1, '01', 'BEBIDAS')"));
    struct Case
    {
        // A pointer to member lets the table of cases name a list without holding the module; the
        // loop applies it to the fixture's cadastro.
        CachedDataSet TdmCadastro::*list;
        QString key;
        // Goes to pAbrirCadastro as its last argument: in these cases "I" accompanies the numeric
        // keys and an empty text the product code.
        const char* keyKind;
        const char* meanwhile;  // the other workstation's change
        const char* edited;
        DbValue value;
        // Doubles as the expected result of fGravaRegistros.
        bool stored;
        const char* row;  // the row in the table afterwards
        QString expected;
    };
    const std::vector<Case> cases = {
        {&TdmCadastro::cdsProduto, "1", "I", "UPDATE PRODUTO SET PRECO = 12 WHERE ID = 1", "DESCRICAO", "ARROZ 5KG",
         false, "SELECT DESCRICAO, PRECO FROM PRODUTO WHERE ID = 1", "ARROZ|12.00"},
        {&TdmCadastro::cdsCadGeral, "10", "I", "UPDATE CADASTRO SET CIDADE = 'SANTOS' WHERE CODCAD = 10", "NOME",
         "FORNECEDOR A LTDA", false, "SELECT NOME, CIDADE FROM CADASTRO WHERE CODCAD = 10", "FORNECEDOR A|SANTOS"},
        {&TdmCadastro::cdsGrupoProdutos, "1", "I", "UPDATE GRUPOPROD SET PERC_COMI = 5 WHERE ID = 1", "NOME",
         "REFRIGERANTES", false, "SELECT NOME, PERC_COMI FROM GRUPOPROD WHERE ID = 1", "BEBIDAS|5.0000"},
        {&TdmCadastro::cdsCodigoForn, "10", "I", "UPDATE TABPRODFORN SET COD_BARRAFORN = '222' WHERE ID = 1",
         "COD_PROFORN", "A2", true, "SELECT COD_PROFORN FROM TABPRODFORN WHERE ID = 1", "A2"},
        {&TdmCadastro::cdsFornecedor, "000001", "", "UPDATE FORN_PRODUTOS SET COD_FORN = 12 WHERE ID = 1",
         "COD_FORN", 11, true, "SELECT COD_FORN FROM FORN_PRODUTOS WHERE ID = 1", "11"},
    };
    std::vector<ui::RefusedChange> asked;
    // Answers in place of the dialog and keeps each refused change, so that the number of times
    // the user was asked can be checked at the end.
    const ReconcileScript script([&](const ui::RefusedChange& change) {
        asked.push_back(change);
        return ui::ReconcileChoice::Discard;
    });
    for (const Case& c : cases) {
        CachedDataSet& list = cadastro.*c.list;
        SCOPED_TRACE(list.name().toStdString());
        // Mode "E" leaves the row found ready for editing, which is why setValue can follow
        // without any other call.
        TCadastro().pAbrirCadastro(list, QStringLiteral("E"), c.key, QString::fromLatin1(c.keyKind));
        // Has to come after the list was opened and before it is saved. If it ran earlier, the
        // list would read the changed row and there would be no conflict to refuse.
        exec(QString::fromLatin1(c.meanwhile));
        list.setValue(QString::fromLatin1(c.edited), c.value);

        // In the first case the list read PRECO 10 while the table now has 12, so looking for the
        // old values finds no row and the save returns false. cdsCodigoForn looks for ID 1 alone
        // and stores "A2" although COD_BARRAFORN has changed.
        EXPECT_EQ(fGravaRegistros(list), c.stored);

        EXPECT_EQ(rows(QString::fromLatin1(c.row)), QStringList{c.expected});
        // The list is left closed by the save, whether the change was stored or refused.
        EXPECT_FALSE(list.active());
    }
    // Three of the five saves are refused, but only one of them asks. The product and the party
    // are refused with neither a question nor a message box.
    EXPECT_EQ(asked.size(), 1u);  // the product groups' own dialog
    EXPECT_TRUE(messages.messages().empty());
}

// fCadastrar takes the highest code among the 'PR' products, adds one and pads it to the width
// configured in DIGITOS; the ID is the highest one plus one. With code 000123, ID 40 and width 6
// the new product gets 000124 and 41.
TEST_F(DmCadastroTest, QuickRegistrationTakesTheNextCodeAndId)
{
    struct Case
    {
        const char* name;
        std::optional<QString> digitos;  // none: no CONFIG row
        QString maiorCodigo;             // of the stored 'PR' product
        QString descricao;
        int id;          // of the product stored
        QString codigo;  // returned
        bool gravado;
        QString falha;  // text of the error thrown, when one is
        std::vector<std::pair<Kind, QString>> mensagens;  // kind and beginning of each box
    };
    const QString naoInteiro =
        QStringLiteral("O número de dígitos do código de produto (configuração PRODUTOS - DIGITOS) é inválido: ");
    // In the third case the trigger stores ID 41 with code 000124 first, so the first attempt
    // clashes and the next one succeeds with 42 and 000125. The trigger acts on ID 41 alone and
    // lets that second attempt through. A product refused for another reason still returns its
    // code, 000124, and only the gravado flag tells that nothing was stored.
    const std::vector<Case> cases = {
        {"six digits", "6", "000123", "ARROZ 5KG", 41, "000124", true, {}, {}},
        {"blanks around the width", " 4 ", "0009", "ARROZ 5KG", 41, "0010", true, {}, {}},
        {"code and ID taken meanwhile", "6", "000123", "CONCORRENTE", 42, "000125", true, {}, {}},
        {"refused by the database", "6", "000123", "RECUSADO", 0, "000124", false, {}, {}},
        {"width not an integer", "seis", "000123", "ARROZ 5KG", 0, {}, false,
         naoInteiro + "'seis' não é um valor inteiro válido", {}},
        {"width missing", std::nullopt, "000123", "ARROZ 5KG", 0, {}, false,
         naoInteiro + "'' não é um valor inteiro válido",
         {{Kind::Warning, "Configuração [PRODUTOS - DIGITOS] não foi encontrada. Contate o suporte técnico."}}},
        {"stored code not a number", "6", "00012A", "ARROZ 5KG", 0, "", false, {},
         {{Kind::Error, "Erro na função [fGeraCodigoPro]:  "}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The next code and ID come from the stored rows, so each case must start without the
        // products and the width of the one before.
        exec(QStringLiteral("DELETE FROM PRODUTO"));
        exec(QStringLiteral("DELETE FROM CONFIG"));
        if (c.digitos)
            setDigitos(*c.digitos);
        // ID 40 is tied to the fixture script: it makes 41 the next ID, the value
        // T_PRODUTO_CONCORRENTE waits for.
        exec(QStringLiteral("INSERT INTO PRODUTO (ID, CODIGO, TIPO_PROD, DESCRICAO) VALUES (40, ?, 'PR', 'EXISTENTE')"),
             {c.maiorCodigo});
        // Another type's codes do not count.
        exec(QStringLiteral("INSERT INTO PRODUTO (ID, CODIGO, TIPO_PROD) VALUES (7, '999999', 'MP')"));
        // The recorder keeps the boxes of earlier cases, so each case counts from here.
        const size_t before = messages.messages().size();

        // Starts as the opposite of what is expected, so a call that leaves the flag untouched
        // fails the check. In the cases that throw it starts as true, which means fCadastrar must
        // clear it before the error leaves.
        bool gravado = !c.gravado;
        QString codigo;
        QString falha;
        try {
            codigo = cadastro.fCadastrar(cadastro.cdsProduto, c.descricao, "UN", "0", "060", "5.102", "10063021",
                                         "7891234567890", Currency::parse("25.90"), &gravado);
        } catch (const std::exception& error) {
            falha = QString::fromUtf8(error.what());
        }

        EXPECT_EQ(codigo, c.codigo);
        EXPECT_EQ(gravado, c.gravado);
        EXPECT_EQ(falha, c.falha);
        // Leaves out the two rows inserted above and the one the trigger stores for the other
        // workstation; what remains was stored by fCadastrar.
        const QStringList novo = rows(QStringLiteral(
            "SELECT ID, CODIGO, DESCRICAO, UNIDADE, ORIGEM, TRIB_ICMS, CFOP, NCM, PRECO, SALDO, INTEGRA_ET, ATIVO, "
            "TIPO_PROD, COD_BARRA FROM PRODUTO WHERE ID NOT IN (7, 40) AND DESCRICAO <> 'OUTRA ESTACAO'"));
        if (c.gravado) {
            // SALDO, INTEGRA_ET, ATIVO and TIPO_PROD are not among the arguments: a new product
            // ends up with no stock, both flags at 'S' and type 'PR'.
            EXPECT_EQ(novo, QStringList{QString::number(c.id) + "|" + c.codigo + "|" + c.descricao +
                                        "|UN|0|060|5.102|10063021|25.90|0.0000|S|S|PR|7891234567890"});
        } else {
            EXPECT_EQ(novo, QStringList());
        }
        // Stops the test when the counts differ, because the loop below indexes the recorded boxes
        // by the expected count.
        ASSERT_EQ(messages.messages().size() - before, c.mensagens.size());
        for (size_t i = 0; i < c.mensagens.size(); ++i) {
            EXPECT_EQ(messages.messages()[before + i].kind, c.mensagens[i].first);
            EXPECT_TRUE(messages.messages()[before + i].text.startsWith(c.mensagens[i].second))
                << messages.messages()[before + i].text.toStdString();
        }
    }
}

// The IDs continue after the highest stored one: 7 is followed by 8 and 9. Registering the same
// link twice is accepted and gives two rows that differ in their ID alone.
TEST_F(DmCadastroTest, SupplierCodeLinksTakeConsecutiveIds)
{
    exec(QStringLiteral("INSERT INTO PRODUTOFORN (ID, CODFORNECEDOR) VALUES (7, '99')"));

    EXPECT_TRUE(cadastro.CadastraProdutoFornecedor("000010", "FX-1", "55", "789"));
    EXPECT_TRUE(cadastro.CadastraProdutoFornecedor("000010", "FX-1", "55", "789"));

    EXPECT_EQ(rows(QStringLiteral("SELECT ID, CODFORNECEDOR, CODPRODUTOFORN, CODIGONOSSOPRODUTO, COD_BARRA "
                                  "FROM PRODUTOFORN WHERE ID > 7 ORDER BY ID")),
              (QStringList{"8|55|FX-1|000010|789", "9|55|FX-1|000010|789"}));
    EXPECT_TRUE(messages.messages().empty());
}

// A sales unit or a supplier added to the open list of a product is stored
// with the next ID and shown by the list read again; a row the database
// refuses is dropped without a word and the list shows what is stored.
TEST_F(DmCadastroTest, AddedRowIsStoredWithTheNextIdAndTheListReadAgain)
{
    struct Case
    {
        const char* name;
        CachedDataSet TdmCadastro::*list;
        const char* param;
        std::function<void(TdmCadastro&, const QString&)> add;
        const char* stored;  // the new row of each table, by the product's code
        QString shownAfter;  // the new row in the list, after the product's code
    };
    // The fixture script sets the expected IDs: UNVENDA already holds ID 4, so the unit gets 5,
    // and FORN_PRODUTOS holds 6, so the supplier gets 7. Both rows belong to product '000099' and
    // so do not appear in the lists opened here.
    const std::vector<Case> cases = {
        {"sales unit", &TdmCadastro::cdsCadUnVendas, "COD_PRO",
         [](TdmCadastro& m, const QString& produto) {
             m.pCadUnVendas(produto, "FD", "FARDO", Currency::parse("6.5"));
         },
         "SELECT ID, COD_PRO, SIGLA, DESCRICAO, QTDE FROM UNVENDA WHERE COD_PRO = ?", "5|%1|FD|FARDO|6.5000"},
        {"supplier", &TdmCadastro::cdsFornecedor, "COD_PRO",
         [](TdmCadastro& m, const QString& produto) { m.CadProdFornecedor(10, produto); },
         "SELECT ID, COD_PRO, COD_FORN FROM FORN_PRODUTOS WHERE COD_PRO = ?", "7|%1|10|FORNECEDOR A"},
    };
    for (const Case& c : cases) {
        // The same call is made for a product whose row is accepted and for '000002', which the
        // triggers refuse.
        for (const QString& produto : {QStringLiteral("000001"), QStringLiteral("000002")}) {
            const bool refused = produto == QLatin1String("000002");
            SCOPED_TRACE(std::string(c.name) + (refused ? " refused" : " stored"));
            CachedDataSet& list = cadastro.*c.list;
            TCadastro().pAbrirCadastro(list, QString(), produto, QString());

            c.add(cadastro, produto);

            ASSERT_TRUE(list.active());
            // A refused row that stayed pending would be sent again by the next save of this list.
            EXPECT_FALSE(list.hasPendingChanges());
            // The product's code replaces %1, giving "5|000001|FD|FARDO|6.5000" for the sales
            // unit.
            const QStringList expected = refused ? QStringList() : QStringList{c.shownAfter.arg(produto)};
            EXPECT_EQ(shown(list), expected);
            const QStringList inTable = rows(QString::fromLatin1(c.stored), {produto});
            // The number of rows is enough here, since the list compared above was read again from
            // the table.
            EXPECT_EQ(inTable.size(), expected.size());
            list.close();
        }
    }
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(DmCadastroTest, RawMaterialIsInsertedWithEveryValueAsAParameter)
{
    EXPECT_EQ(quantidadeSeisCasas(2.5).toString(), "2.500000");
    // Each value is rounded at the sixth decimal. 1.2345675 lies exactly halfway as written and
    // becomes 1.234568, because 8 is even, while 1.2345665 stays at 1.234566 for the same reason.
    const std::vector<std::pair<double, QString>> rounding = {
        {2.5, "2.500000"},
        {1.23456749, "1.234567"},
        {1.2345675, "1.234568"},   // a tie goes to the even digit
        {1.2345665, "1.234566"},
        {0.1 + 0.2, "0.300000"},   // by its written form, not its binary one
        {-1.0000005, "-1.000000"},
        {1e-7, "0.000000"},
        {123456.1234567, "123456.123457"},
    };
    for (const auto& [qtde, text] : rounding)
        EXPECT_EQ(quantidadeSeisCasas(qtde).toString(), text) << qtde;

    // Pasted into the statement, the quote in this text would end the literal and change the
    // command. As a parameter it is plain data and must come back letter for letter in DESCR_MP.
    const QString hostile = QStringLiteral("x'); DELETE FROM PRODUTO; --");
    cadastro.GravarMatPrimaProd(3, "000010", "KG", "MP", hostile, "MP", "S", "000020", 1.234, Currency::parse("2"),
                                Currency::parse("3.5"));

    // The first amount passed is stored as DIVISOR and the second as CUSTO. The quantity 1.234
    // reads back as 1.23, so the table keeps fewer decimals than the six the parameter carries.
    EXPECT_EQ(rows(QStringLiteral("SELECT COD_PRO, QTDE, UNID, DIVISOR, TIPO_PROD, CUSTO, DESCR_MP, COD_MP, TIPO, "
                                  "INT_ET, ID FROM MP_PROD")),
              QStringList{"000010|1.23|KG|2.00|MP|3.50|" + hostile + "|000020|MP|S|3"});
    // ID 3 was stored by the call above. The error reaches the caller as a DbError and is not
    // turned into a message box.
    EXPECT_THROW(cadastro.GravarMatPrimaProd(3, "000010", "KG", "MP", "", "MP", "S", "", 1, {}, {}), DbError);
}

TEST_F(DmCadastroTest, ParameterCheckComparesKeyAndCodeAsValues)
{
    exec(QStringLiteral("INSERT INTO PARAMETROS (ID, CHAVE, CODIGO) VALUES (1, 'UNIDADE', 'UN')"));
    // Key and code must both match a stored row exactly, upper and lower case included. Quotes and
    // SQL words in either value are compared as text and cannot widen the condition.
    const std::vector<std::tuple<QString, QString, bool>> cases = {
        {"UNIDADE", "UN", true},
        {"UNIDADE", "KG", false},
        {"UNIDADE", "UN' OR '1' = '1", false},
        {"X' OR 1 = 1 --", "UN", false},
        {"unidade", "UN", false},
    };
    for (const auto& [chave, sigla, found] : cases) {
        SCOPED_TRACE((chave + " / " + sigla).toStdString());
        EXPECT_EQ(cadastro.FVerificaParamentro(chave, sigla), found);
    }
}

// Only the first table's columns are written, the row located by its ID; the
// joined column is shown and never stored.
TEST_F(DmCadastroTest, JoinedListsWriteOnlyTheirFirstTable)
{
    exec(QStringLiteral("INSERT INTO PRODUTO (ID, CODIGO, TIPO_PROD, DESCRICAO) VALUES (1, '000001', 'PR', 'ARROZ')"));
    exec(QStringLiteral("INSERT INTO TABPRODFORN (ID, COD_CLI, COD_PRO, COD_PROFORN, COD_BARRAFORN) "
                        "VALUES (1, 10, '000001', 'A1', '111')"));
    exec(QStringLiteral("INSERT INTO FORN_PRODUTOS (ID, COD_PRO, COD_FORN) VALUES (1, '000001', 10)"));
    struct Case
    {
        CachedDataSet TdmCadastro::*list;
        // The column the list is opened by. The appended row gets the same key, so it belongs to
        // the same party or product as the first.
        const char* keyColumn;
        DbValue key;
        QString shownBefore;
        const char* edited;
        DbValue value;
        const char* joined;
        const char* written;  // the first table's rows after the save
        const char* other;    // the joined table's row, unchanged
        QString otherRow;
    };
    const std::vector<Case> cases = {
        {&TdmCadastro::cdsCodigoForn, "COD_CLI", 10, "1|10|000001|A1|ARROZ|111", "COD_PROFORN", "A2", "DESCRICAO",
         "SELECT ID, COD_CLI, COD_PRO, COD_PROFORN, COD_BARRAFORN FROM TABPRODFORN ORDER BY ID",
         "SELECT DESCRICAO FROM PRODUTO WHERE ID = 1", "ARROZ"},
        {&TdmCadastro::cdsFornecedor, "COD_PRO", "000001", "1|000001|10|FORNECEDOR A", "COD_FORN", 11, "NOME",
         "SELECT ID, COD_PRO, COD_FORN FROM FORN_PRODUTOS WHERE COD_PRO = '000001' ORDER BY ID",
         "SELECT NOME FROM CADASTRO ORDER BY CODCAD", "FORNECEDOR A|FORNECEDOR B"},
    };
    for (const Case& c : cases) {
        CachedDataSet& list = cadastro.*c.list;
        SCOPED_TRACE(list.name().toStdString());
        TCadastro().pAbrirCadastro(list, QStringLiteral("E"), c.key.toText(), QString());
        EXPECT_EQ(shown(list), QStringList{c.shownBefore});
        list.setValue(c.edited, c.value);
        // The joined column can be changed in memory. The save has to leave it out, since the
        // first table has no column to receive it.
        list.setValue(c.joined, "ALTERADO");
        // A changed row and a new one are pending together, so a single save has to produce both
        // an UPDATE and an INSERT.
        list.append();
        list.setValue("ID", 2);
        list.setValue(c.keyColumn, c.key);
        list.setValue(c.edited, c.value);
        list.setValue(c.joined, "NOVO");

        EXPECT_TRUE(fGravaRegistros(list));

        const QStringList written = rows(QString::fromLatin1(c.written));
        // The checks below index both rows, so a missing one has to end the test here.
        ASSERT_EQ(written.size(), 2);
        EXPECT_TRUE(written[0].startsWith("1|")) << written[0].toStdString();
        // For cdsCodigoForn the row changes from "1|10|000001|A1|111" to "1|10|000001|A2|111".
        EXPECT_TRUE(written[0].contains("|" + c.value.toText())) << written[0].toStdString();
        EXPECT_TRUE(written[1].startsWith("2|")) << written[1].toStdString();
        EXPECT_EQ(rows(QString::fromLatin1(c.other)).join(QLatin1Char('|')), c.otherRow);
    }
    EXPECT_TRUE(messages.messages().empty());
}

// fCadConfigPesq ends the edit of its new row but sends nothing to the database; that is left to a
// later fGravaRegistros. AbreCadAux puts a list that is already open into editing and keeps its
// values.
TEST_F(DmCadastroTest, SearchFieldRowIsPostedInMemoryAndPartyDataOpensForEditing)
{
    TCadastro().pAbrirCadastro(cadastro.cdsConfigPesq, QString(), "PRODUTO", QString());
    cadastro.fCadConfigPesq(cadastro.cdsConfigPesq, 9, "PRODUTO", "PRODUTO", "DESCRICAO", "Descrição", "N", "N", "",
                            "", "S", "S", "TEXTO");

    EXPECT_EQ(cadastro.cdsConfigPesq.state(), CachedDataSet::State::Browse);
    EXPECT_EQ(shown(cadastro.cdsConfigPesq).join('\n').toStdString(),
              "9|PRODUTO|PRODUTO|DESCRICAO|Descrição|N|N||S|S||TEXTO");
    // Shows that the row exists in the list alone until the save below.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM PESQUISAS WHERE ID = 9")), QStringList{"0"});
    EXPECT_TRUE(fGravaRegistros(cadastro.cdsConfigPesq));
    EXPECT_EQ(rows(QStringLiteral("SELECT NOMECAMPO, TIPOPESQ FROM PESQUISAS WHERE ID = 9")),
              QStringList{"Descrição|TEXTO"});

    exec(QStringLiteral("INSERT INTO CADASTRO_AUX (ID, CODCAD, F_VISITA) VALUES (1, 10, 'SE')"));
    TCadastro().pAbrirCadastro(cadastro.cdsCadAux, QString(), "10", "I");
    cadastro.AbreCadAux();
    EXPECT_EQ(cadastro.cdsCadAux.state(), CachedDataSet::State::Edit);
    EXPECT_EQ(cadastro.cdsCadAux.text("F_VISITA"), "SE");
}

// A product group the database refuses reaches the reconcile dialog with the
// row and the reason in Portuguese; the user's choice is honoured.
TEST_F(DmCadastroTest, RefusedProductGroupAsksTheUserWhatToDo)
{
    exec(QStringLiteral("INSERT INTO GRUPOPROD (ID, CODIGO, NOME) VALUES (1, '01', 'BEBIDAS')"));
    for (const auto& [choice, pending] :
         {std::pair{ui::ReconcileChoice::Keep, true}, std::pair{ui::ReconcileChoice::Discard, false}}) {
        SCOPED_TRACE(pending ? "keep" : "discard");
        std::vector<ui::RefusedChange> asked;
        // Copies the structured binding into a variable of the lambda, so the opener holds its own
        // answer.
        const ReconcileScript script([&, choice = choice](const ui::RefusedChange& change) {
            asked.push_back(change);
            return choice;
        });
        CachedDataSet& grupos = cadastro.cdsGrupoProdutos;
        // Reads group 1 and adds an empty row to fill in, so the list holds two rows before the
        // save.
        TCadastro().pAbrirCadastro(grupos, QStringLiteral("I"), "1", "I");
        grupos.setValue("ID", 1);  // taken
        grupos.setValue("CODIGO", "02");
        grupos.setValue("NOME", "LIMPEZA");

        // Calls applyUpdates directly because fGravaRegistros closes the list, and the checks
        // below need it open to see what became of the refused row.
        EXPECT_FALSE(grupos.applyUpdates().applied);

        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].list, "grupos de produtos");
        // The dialog receives the columns in the list's order, and those never filled in arrive as
        // empty texts.
        EXPECT_EQ(asked[0].values,
                  (std::vector<std::pair<QString, QString>>{
                      {"ID", "1"}, {"CODIGO", "02"}, {"NOME", "LIMPEZA"}, {"PERC_COMI", ""}, {"TIPO", ""}}));
        EXPECT_TRUE(asked[0].error.startsWith("Já existe um registro com a mesma chave.")) << asked[0].error.toStdString();
        EXPECT_EQ(grupos.hasPendingChanges(), pending);
        // With Keep the refused row stays beside the stored one and can be corrected and saved
        // again; with Discard the stored row alone remains.
        EXPECT_EQ(shown(grupos).size(), pending ? 2 : 1);
        grupos.close();
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, CODIGO, NOME FROM GRUPOPROD")), QStringList{"1|01|BEBIDAS"});
}

} // namespace
