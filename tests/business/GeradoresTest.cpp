/*
 * Exercises the routines that hand out invoice numbers, product codes, integer-column codes,
 * integration numbers and order counters, and the save that retries when its number was taken
 * elsewhere. GeradoresTest joins a temporary database to the library's own connection and opens a
 * second connection, outra, which plays another workstation: it prepares the rows, interferes and
 * reads back the results. ContadorTest builds on it and uses the hook aposLerContador to step in
 * between the read and the write of a counter. GravaNumeradoTest builds on it with a pending
 * invoice row whose number comes from a callback, so a test can store the same number first.
 * Messages are recorded, so a test can tell an error that was reported from one that was thrown.
 */
#include "business/DmRegras.h"
#include "business/GeraNumeros.h"
#include "business/GerarCodigos.h"
#include "connection/ConectaBD.h"
#include "connection/DmConexao.h"
#include "data/CachedDataSet.h"
#include "data/DbConnection.h"
#include "data/DbError.h"
#include "data/DriverSessions.h"
#include "data/SessionStandIn.h"
#include "business/LibraryValues.h"
#include "support/MessageRecorder.h"
#include "support/QStringPrinter.h"
#include "support/TempAppFolder.h"
#include "support/TempDatabase.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The library's process-wide values, put back after each test.
struct LibraryValuesGuard
{
    // The initialisers copy the globals while the guard is being constructed, so a guard has to
    // exist before a test or fixture assigns them.
    int codEmpresa = gCodEmpresa;
    QString idSerie = gIdSerie;
    QString tipoConex = vTipoConex;
    ~LibraryValuesGuard()
    {
        gCodEmpresa = codEmpresa;
        gIdSerie = idSerie;
        vTipoConex = tipoConex;
    }
};

class GeradoresTest : public ::testing::Test
{
protected:
    // The members are already built when this body runs, so the guard holds the earlier values
    // before they are overwritten here. A failed connection is noted with EXPECT because the
    // ASSERT macros cannot be used in a constructor.
    GeradoresTest()
    {
        vTipoConex = QStringLiteral("LOCAL");
        gCodEmpresa = 1;
        gIdSerie.clear();
        EXPECT_TRUE(conexao.ConectaLocal(db.path()));
        db.pointAt(outra);
    }

    // Runs on outra and not on the library's connection, so what a test writes here reaches the
    // library as another workstation's work would.
    DbResult sql(const QString& text, const std::vector<DbValue>& params = {})
    {
        return outra.execute(text, params);
    }
    // Writes the switch under the fixed ID 1. A test that needs several values calls this once and
    // then updates that row.
    void multiEmpresa(const QString& valor)
    {
        sql(QStringLiteral("INSERT INTO CONFIG (ID, SESSAO, CONTEUDO, VALOR) VALUES (1, 'SISTEMA', 'MULTIEMPRESA', ?)"),
            {valor});
    }
    // A default-constructed serie is stored as null, meaning an invoice without a series. The
    // number is kept as text exactly as given, blanks included.
    void nota(const QString& nrInteg, const QString& nrNota, const QString& tipo = QStringLiteral("NF"),
              DbValue empresa = 1, DbValue serie = {})
    {
        sql(QStringLiteral("INSERT INTO NOTAS (NR_INTEG, NR_NOTA, TIPO_NF, CODEMPRESA, ID_SERIE) VALUES (?, ?, ?, ?, ?)"),
            {nrInteg, nrNota, tipo, empresa, serie});
    }
    // Any name other than NR_INTEG selects NR_PEDIDO. The row count is checked on each call, so a
    // counter routine that added a second row would fail here; with no row a null value is
    // returned and the test can go on.
    DbValue controle(const QString& coluna)
    {
        const DbResult r = sql(QStringLiteral("SELECT NR_INTEG, NR_PEDIDO FROM CONTROLE"));
        EXPECT_EQ(r.rows.size(), 1u);
        return r.rows.empty() ? DbValue() : r.rows[0][coluna == QLatin1String("NR_INTEG") ? 0 : 1];
    }
    // Gives nullptr while nothing is recorded, so assert that a message has arrived before using
    // the result.
    const MessageRecorder::Message* lastMessage() const
    {
        return messages.messages().empty() ? nullptr : &messages.messages().back();
    }

    // Declaration order matters: the guard is built first and destroyed last, and db is declared
    // before the connections, so they are gone before it is.
    LibraryValuesGuard values;
    TempAppFolder folder;
    TempDatabase db;
    MessageRecorder messages;
    TDmConexao conexao;
    TdmRegras regras;
    DbConnection outra{QStringLiteral("outraEstacao")};  // another workstation on the same database
};

// --- invoice numbers ---------------------------------------------------------

TEST_F(GeradoresTest, InvoiceNumbersCountPerTypeCompanyAndSeries)
{
    // The greatest NF number is 41 overall, 7 for company 2, and 12 within series 3. The NE row
    // with 99 must not influence any NF count.
    nota(QStringLiteral("1"), QStringLiteral("000041"), QStringLiteral("NF"), 1, {});
    nota(QStringLiteral("2"), QStringLiteral("000007"), QStringLiteral("NF"), 2, 3);
    nota(QStringLiteral("3"), QStringLiteral("000005"), QStringLiteral("NF"), 2, {});
    nota(QStringLiteral("4"), QStringLiteral("000099"), QStringLiteral("NE"), 1, {});
    nota(QStringLiteral("5"), QStringLiteral("000012"), QStringLiteral("NF"), 1, 3);
    multiEmpresa(QStringLiteral("SIM"));

    struct Case
    {
        const char* multiEmpresa;
        int empresa;
        const char* serie;
        const char* tipo;
        const char* expected;
    };
    // An empty series means no condition on the series, not invoices without one. So company 2
    // with "SIM" looks at both 000007 and 000005 and gets 000008, while "NÃO" with series 3 looks
    // at 000007 and 000012 and gets 000013.
    const Case cases[] = {
        {"NÃO", 2, "", "NF", "000042"},  // one count for every company
        {"SIM", 2, "", "NF", "000008"},
        {"SIM", 1, "", "NF", "000042"},
        {"NÃO", 1, "3", "NF", "000013"},  // series 3 of every company
        {"SIM", 2, "3", "NF", "000008"},  // both conditions
        {"SIM", 1, "3", "NF", "000013"},
        {"sim", 2, "", "NF", "000042"},   // only the exact "SIM" counts
        {"SIM", 3, "", "NF", "000001"},   // no invoice of company 3
        {"NÃO", 1, "", "NE", "000100"},
        {"NÃO", 1, "", "NS", "000001"},
    };
    for (const Case& c : cases) {
        // The switch changes on every pass within one connection, so the routine has to read it
        // afresh on each call for the table to hold.
        sql(QStringLiteral("UPDATE CONFIG SET VALOR = ? WHERE ID = 1"), {QString::fromUtf8(c.multiEmpresa)});
        // Company and series are not arguments of fCriaNrNota; it takes them from these globals,
        // which therefore have to be set before the call.
        gCodEmpresa = c.empresa;
        gIdSerie = QString::fromLatin1(c.serie);
        EXPECT_EQ(fCriaNrNota(QString::fromLatin1(c.tipo)), QString::fromLatin1(c.expected))
            << c.multiEmpresa << " empresa " << c.empresa << " série '" << c.serie << "' " << c.tipo;
    }
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(GeradoresTest, InvoiceNumbersFollowTheNumericValueOfTheStoredText)
{
    multiEmpresa(QStringLiteral("NÃO"));
    struct Case
    {
        std::vector<const char*> stored;
        const char* expected;
    };
    // A text maximum would go wrong at the step to seven digits: "999999" sorts after "1000000",
    // and 1000000 would be handed out twice. Blanks around the digits are accepted, but a text
    // with anything else in it is left out of the count instead of making it fail.
    const std::vector<Case> cases = {
        {{}, "000001"},
        {{"000041"}, "000042"},
        {{" 41"}, "000042"},               // blank-padded
        {{"41 ", "000009"}, "000042"},
        {{"999999"}, "1000000"},
        {{"999999", "1000000"}, "1000001"},  // as text, "999999" is the greater
        {{"000041", "41A", ""}, "000042"},  // not all digits: not an invoice number
        {{"000041", "4 2", "+42", "-42", "\t42", "42\t"}, "000042"},  // nor with inner blanks, a sign or tabs
    };
    for (const Case& c : cases) {
        sql(QStringLiteral("DELETE FROM NOTAS"));
        // Gives each row of a case its own NR_INTEG, so only NR_NOTA differs in a way that
        // matters.
        int integ = 0;
        for (const char* stored : c.stored)
            nota(QString::number(++integ), QString::fromLatin1(stored));
        EXPECT_EQ(fCriaNrNota(QStringLiteral("NF")), QString::fromLatin1(c.expected))
            << ::testing::PrintToString(c.stored);
    }
}

TEST_F(GeradoresTest, InvoiceNumbersTakenAndStoredOneAfterAnotherGrowPastSixDigits)
{
    multiEmpresa(QStringLiteral("NÃO"));
    nota(QStringLiteral("0"), QStringLiteral("999998"));
    QStringList taken;
    // Each number is stored before the next is taken. The routine counts from the greatest stored
    // number, so without the insert it would return 999999 three times.
    for (int i = 1; i <= 3; ++i) {
        taken << fCriaNrNota(QStringLiteral("NF"));
        nota(QString::number(i), taken.back());
    }
    EXPECT_EQ(taken, (QStringList{QStringLiteral("999999"), QStringLiteral("1000000"), QStringLiteral("1000001")}));
}

// With no switch row the result is the same as for "NÃO": company 2 has no invoices, yet it gets
// 000042 from company 1's 000041. The warning does not stop the number from being given.
TEST_F(GeradoresTest, InvoiceNumbersWithoutTheCompanySwitchWarnAndCountEveryCompany)
{
    nota(QStringLiteral("1"), QStringLiteral("000041"), QStringLiteral("NF"), 1);
    gCodEmpresa = 2;
    EXPECT_EQ(fCriaNrNota(QStringLiteral("NF")), QStringLiteral("000042"));
    // An ASSERT, because the next check indexes the first message.
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0],
              (MessageRecorder::Message{ui::MessageKind::Warning,
                                        QStringLiteral("Configuração [SISTEMA - MULTIEMPRESA] não foi encontrada. "
                                                       "Contate o suporte técnico.")}));
}

TEST_F(GeradoresTest, AnInvoiceNumberThatCannotBeReadReachesTheCaller)
{
    multiEmpresa(QStringLiteral("NÃO"));
    // The text cannot be converted for the comparison with the integer column, so the query fails.
    // The error has to arrive as an exception with nothing shown, unlike fGeraCodigoPro, which
    // reports it and returns an empty code.
    gIdSerie = QStringLiteral("três");  // ID_SERIE is an integer
    EXPECT_THROW(fCriaNrNota(QStringLiteral("NF")), DbError);
    EXPECT_TRUE(messages.messages().empty());
}

// --- product codes -----------------------------------------------------------

TEST_F(GeradoresTest, ProductCodesArePaddedToTheWidthAndCountedPerType)
{
    struct Case
    {
        std::vector<std::pair<const char*, const char*>> stored;  // type, code
        int width;
        const char* expected;
    };
    // The width is only a minimum: 120 plus one at width 2 gives "121". Codes of type MP are
    // ignored when counting PR, so 000009 beside MP's 000050 gives 000010.
    const std::vector<Case> cases = {
        {{}, 6, "000001"},
        {{{"PR", "000009"}, {"PR", "000010"}}, 6, "000011"},
        {{{"PR", "000009"}, {"MP", "000050"}}, 6, "000010"},
        {{{"PR", "0011"}}, 4, "0012"},
        {{{"PR", "000120"}}, 2, "121"},  // never cut
        {{{"MP", "000003"}}, 6, "000001"},
    };
    for (const Case& c : cases) {
        sql(QStringLiteral("DELETE FROM PRODUTO"));
        int id = 0;
        for (const auto& [tipo, codigo] : c.stored)
            sql(QStringLiteral("INSERT INTO PRODUTO (ID, TIPO_PROD, CODIGO) VALUES (?, ?, ?)"),
                {++id, QString::fromLatin1(tipo), QString::fromLatin1(codigo)});
        EXPECT_EQ(fGeraCodigoPro(QStringLiteral("PR"), c.width), QString::fromLatin1(c.expected))
            << ::testing::PrintToString(c.stored);
    }
    EXPECT_TRUE(messages.messages().empty());
}

// One code that is not a number makes the whole count fail; it is not skipped as with invoice
// numbers. The caller recognises the failure by the empty string.
TEST_F(GeradoresTest, AProductCodeThatIsNotANumberIsReportedAndGivesNoCode)
{
    sql(QStringLiteral("INSERT INTO PRODUTO (ID, TIPO_PROD, CODIGO) VALUES (1, 'PR', 'ABC')"));
    EXPECT_EQ(fGeraCodigoPro(QStringLiteral("PR"), 6), QString());
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].kind, ui::MessageKind::Error);
    EXPECT_TRUE(messages.messages()[0].text.startsWith(QStringLiteral("Erro na função [fGeraCodigoPro]:  ")));
    EXPECT_TRUE(messages.messages()[0].text.contains(QStringLiteral("inteiro")));
}

// --- codes of any integer column -----------------------------------------------

TEST_F(GeradoresTest, CodesOfAnIntegerColumnFromBothRoutines)
{
    TGerarCodigos gerar;
    struct Routine
    {
        const char* name;
        // Puts the free function and the method behind one signature, so both run through the same
        // cases and differ only in the kind of message expected.
        std::function<std::int64_t(const QString&, const QString&)> gera;
        ui::MessageKind kind;
    };
    const Routine routines[] = {
        {"fGeraCodigo", [](const QString& t, const QString& c) { return fGeraCodigo(t, c); }, ui::MessageKind::Error},
        {"TGerarCodigos.fGeraCodigo", [&](const QString& t, const QString& c) { return gerar.fGeraCodigo(t, c); },
         ui::MessageKind::Plain},
    };
    struct Case
    {
        const char* table;
        const char* column;
        std::vector<int> ids;
        // Zero can stand for failure because a successful call in these cases gives at least 1,
        // even for an empty table or a column of nulls.
        std::int64_t expected;  // 0: reported
        const char* named;      // in the message
    };
    // Names are matched without regard to case or surrounding blanks. A name that contains SQL
    // must be taken whole as a name: it is then not found, and the message quotes it unchanged.
    const std::vector<Case> cases = {
        {"PRODUTO", "ID", {}, 1, nullptr},
        {"PRODUTO", "ID", {5, 9}, 10, nullptr},
        {"produto", " id ", {5, 9}, 10, nullptr},
        {"PRODUTO", "SEQUENCIA", {5}, 1, nullptr},  // a column of nulls
        {"NAOEXISTE", "ID", {5}, 0, "NAOEXISTE"},
        {"PRODUTO", "NAOEXISTE", {5}, 0, "NAOEXISTE"},
        {"PRODUTO", "ID) from produto; --", {5}, 0, "ID) from produto; --"},
        {"PRODUTO\" where 1=0 --", "ID", {5}, 0, "PRODUTO\" where 1=0 --"},
        {"PRODUTO", "DESCRICAO", {5}, 0, "inteiro"},  // holds text
    };
    for (const Routine& r : routines) {
        for (const Case& c : cases) {
            sql(QStringLiteral("DELETE FROM PRODUTO"));
            for (int id : c.ids)
                sql(QStringLiteral("INSERT INTO PRODUTO (ID, DESCRICAO) VALUES (?, 'arroz')"), {id});
            // Messages pile up over all passes of both loops, so each case compares with the count
            // just before its own call.
            const size_t shown = messages.messages().size();
            EXPECT_EQ(r.gera(QString::fromLatin1(c.table), QString::fromLatin1(c.column)), c.expected)
                << r.name << ' ' << c.table << '.' << c.column;
            if (c.expected != 0) {
                EXPECT_EQ(messages.messages().size(), shown) << r.name << ' ' << c.table << '.' << c.column;
                continue;
            }
            // Has to stop the test on failure, since lastMessage() may be null and is dereferenced
            // below.
            ASSERT_EQ(messages.messages().size(), shown + 1) << r.name << ' ' << c.table << '.' << c.column;
            EXPECT_EQ(lastMessage()->kind, r.kind);
            // Both routines report under the same function name, without the class name for the
            // method, so only the message kind tells them apart.
            EXPECT_TRUE(lastMessage()->text.startsWith(QStringLiteral("Erro na função [fGeraCodigo]:  ")))
                << lastMessage()->text.toStdString();
            EXPECT_TRUE(lastMessage()->text.contains(QString::fromLatin1(c.named))) << lastMessage()->text.toStdString();
            // A failed call must leave the table as it was, which matters most for the names that
            // contain SQL.
            EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM PRODUTO")).rows[0][0].toInt(), std::int64_t(c.ids.size()));
        }
    }
}

// --- procedure generators ------------------------------------------------------

TEST_F(GeradoresTest, IntegrationNumbersComeFromTheProcedurePaddedToTenDigits)
{
    // The generator is set to the last number used, so 41 makes 42 the next one. The item number
    // below follows the same rule but comes back as an integer without padding.
    sql(QStringLiteral("SET GENERATOR GEN_NR_INTEG TO 41"));
    EXPECT_EQ(fCriaNrInteg(), QStringLiteral("0000000042"));
    EXPECT_EQ(fCriaNrInteg(), QStringLiteral("0000000043"));
    sql(QStringLiteral("SET GENERATOR GEN_NR_ITENSNF TO 6"));
    EXPECT_EQ(fCriaNr_Itens_NF(), 7);
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(GeradoresTest, AnotherConnectionKindAsksForTheOutputNameWithAnAt)
{
    // Firebird names the output without "@": the failure shows what was asked for.
    vTipoConex = QStringLiteral("WEB");
    // The two routines differ on failure: this one catches the error, reports it and returns an
    // empty string, while fCriaNr_Itens_NF lets the DbError through.
    EXPECT_EQ(fCriaNrInteg(), QString());
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].kind, ui::MessageKind::Error);
    EXPECT_TRUE(messages.messages()[0].text.startsWith(QStringLiteral("Erro na função [fCriaNrInteg]:  ")));
    EXPECT_TRUE(messages.messages()[0].text.contains(QStringLiteral("@vNrInteg"))) << messages.messages()[0].text.toStdString();

    // Written as try and catch because the text of the error is examined, which EXPECT_THROW does
    // not allow.
    try {
        fCriaNr_Itens_NF();
        ADD_FAILURE() << "no error reached the caller";
    } catch (const DbError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("@VNRITENSNF"))) << error.what();
    }
    // Still the single message of the first call: the routine that throws must not report as well.
    EXPECT_EQ(messages.messages().size(), 1u);
}

// --- counters --------------------------------------------------------------------

struct Counter
{
    const char* column;
    int width;
    // The name expected in the error message, without the class.
    const char* function;
};
const Counter counters[] = {{"NR_INTEG", 10, "fCriaNrInteg"}, {"NR_PEDIDO", 6, "fCriaNrPedido"}};

// Each TEST_P below runs once per entry of counters, so both counters are held to the same rules.
class ContadorTest : public GeradoresTest, public ::testing::WithParamInterface<Counter>
{
protected:
    // Only the order counter takes a dataset. The tests check that pedido is closed afterwards, on
    // success and on failure; for NR_INTEG it is simply never opened.
    QString take()
    {
        return QLatin1String(GetParam().column) == QLatin1String("NR_INTEG") ? gerar.fCriaNrInteg()
                                                                              : gerar.fCriaNrPedido(pedido);
    }
    // For example, 21 becomes "0000000021" for NR_INTEG and "000021" for NR_PEDIDO.
    QString padded(std::int64_t n) const { return QString::number(n).rightJustified(GetParam().width, QLatin1Char('0')); }
    QString column() const { return QString::fromLatin1(GetParam().column); }
    // Another workstation moves the counter by one right after each of the
    // first `times` reads (after every read when negative); counts the reads.
    void movedAfterReads(int& reads, int times)
    {
        reads = 0;
        // The hook keeps a reference to reads, so the caller's variable must live as long as the
        // hook may run. The increment stands first in the condition, so a read is counted even
        // when the counter is no longer moved.
        gerar.aposLerContador = [this, &reads, times] {
            if (++reads <= times || times < 0)
                sql(QStringLiteral("UPDATE CONTROLE SET %1 = %1 + 1").arg(column()));
        };
    }

    TGerarCodigos gerar;
    CachedDataSet pedido{QStringLiteral("cdsPedido"), &conexao.FBConnection};
};

TEST_P(ContadorTest, AnEmptyTableGetsItsRowAndTheCounterCountsOn)
{
    EXPECT_EQ(take(), padded(1));
    EXPECT_EQ(controle(column()), DbValue(1));
    EXPECT_EQ(take(), padded(2));
    EXPECT_EQ(controle(column()), DbValue(2));

    // A row whose counter is null starts at 1 too, and stays the only row.
    sql(QStringLiteral("UPDATE CONTROLE SET %1 = NULL").arg(column()));
    EXPECT_EQ(take(), padded(1));
    EXPECT_EQ(controle(column()), DbValue(1));
    EXPECT_FALSE(pedido.active());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_P(ContadorTest, ACounterMovedBetweenReadAndWriteIsReadAfresh)
{
    sql(QStringLiteral("INSERT INTO CONTROLE (NR_INTEG, NR_PEDIDO) VALUES (10, 10)"));
    int reads = 0;
    // Traced: 10 is read and moved to 15, 15 is read and moved to 20, then 20 is read undisturbed
    // and 21 is written. Writing 11 after the first read would hand out a number the other
    // workstations had already passed.
    gerar.aposLerContador = [&] {
        if (++reads <= 2)  // two other workstations, one after the other
            sql(QStringLiteral("UPDATE CONTROLE SET %1 = %1 + 5").arg(column()));
    };
    EXPECT_EQ(take(), padded(21));
    EXPECT_EQ(reads, 3);
    EXPECT_EQ(controle(column()), DbValue(21));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_P(ContadorTest, ARowCreatedElsewhereOnFirstUseIsCountedOn)
{
    int reads = 0;
    // The first read finds no row, and another workstation creates one before this one can. The
    // routine has to notice that, read the 1 and go on to 2; a second row would split the count.
    gerar.aposLerContador = [&] {
        if (++reads == 1)
            sql(QStringLiteral("INSERT INTO CONTROLE (NR_INTEG, NR_PEDIDO) VALUES (1, 1)"));
    };
    EXPECT_EQ(take(), padded(2));
    EXPECT_EQ(controle(column()), DbValue(2));
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM CONTROLE")).rows[0][0].toInt(), 1);
}

TEST_P(ContadorTest, ACounterMovedManyTimesInARowStillGivesANumber)
{
    sql(QStringLiteral("INSERT INTO CONTROLE (NR_INTEG, NR_PEDIDO) VALUES (10, 10)"));
    int reads = 0;
    // Eight moves take the counter from 10 to 18. The ninth read is left alone, so 19 is written
    // and handed out.
    movedAfterReads(reads, 8);  // a busy moment: other workstations get in first eight times
    EXPECT_EQ(take(), padded(19));
    EXPECT_EQ(reads, 9);
    EXPECT_EQ(controle(column()), DbValue(19));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_P(ContadorTest, ACounterThatKeepsMovingPastTheWaitIsReportedAndHandsOutNothing)
{
    // A short wait keeps the test quick while still leaving time for more than one try.
    folder.write(QStringLiteral("assistente.ini"), QStringLiteral("[Numeracao]\nContentionWaitMs=150\n"));
    sql(QStringLiteral("INSERT INTO CONTROLE (NR_INTEG, NR_PEDIDO) VALUES (10, 10)"));
    int reads = 0;
    movedAfterReads(reads, -1);
    EXPECT_EQ(take(), QString());
    EXPECT_GT(reads, 1);
    // Only the other workstations' writes were stored.
    EXPECT_EQ(controle(column()), DbValue(10 + reads));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].kind, ui::MessageKind::Plain);
    EXPECT_TRUE(messages.messages()[0].text.startsWith(
        QStringLiteral("Erro na função [%1]:  ").arg(QString::fromLatin1(GetParam().function))))
        << messages.messages()[0].text.toStdString();
    // The message gives the number of tries, which has to agree with the reads the hook counted.
    EXPECT_TRUE(messages.messages()[0].text.contains(QStringLiteral(" %1 vezes seguidas").arg(reads)))
        << messages.messages()[0].text.toStdString();
    EXPECT_FALSE(pedido.active());

    // The counter settles: the next number follows what is stored.
    gerar.aposLerContador = nullptr;
    EXPECT_EQ(take(), padded(11 + reads));

    // No wait at all: one try.
    folder.write(QStringLiteral("assistente.ini"), QStringLiteral("[Numeracao]\nContentionWaitMs=0\n"));
    movedAfterReads(reads, -1);
    EXPECT_EQ(take(), QString());
    EXPECT_EQ(reads, 1);
}

TEST_P(ContadorTest, ADatabaseThatCannotBeReachedGivesNoNumber)
{
    sql(QStringLiteral("INSERT INTO CONTROLE (NR_INTEG, NR_PEDIDO) VALUES (10, 10)"));
    const QString moved = db.path() + QStringLiteral(".fora");
    // The attachment is lost between the read and the write.
    gerar.aposLerContador = [&] {
        conexao.FBConnection.close();
        ASSERT_TRUE(QFile::rename(db.path(), moved));
    };
    EXPECT_EQ(take(), QString());
    // The file must be back in place before the next number is taken and before the fixture is
    // torn down.
    ASSERT_TRUE(QFile::rename(moved, db.path()));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].kind, ui::MessageKind::Plain);
    EXPECT_FALSE(pedido.active());

    // Nothing of the failed write is left to be stored by a later save.
    gerar.aposLerContador = nullptr;
    // 11 shows two things: the stored counter was still 10, and the routine works again after the
    // connection was lost.
    EXPECT_EQ(take(), padded(11));
}

// Drops the underscore at index 2, so NR_INTEG becomes NRINTEG; GoogleTest advises against
// underscores in test names.
INSTANTIATE_TEST_SUITE_P(Contadores, ContadorTest, ::testing::ValuesIn(counters),
                         [](const auto& p) { return std::string(p.param.column).erase(2, 1); });

// --- saving a number taken by maximum plus one ----------------------------------

class GravaNumeradoTest : public GeradoresTest
{
protected:
    GravaNumeradoTest()
    {
        multiEmpresa(QStringLiteral("NÃO"));
        // The condition is never true, so the dataset opens with its columns but no rows, and the
        // appended invoice is the only thing to save. The text has to be set before novaNota()
        // opens the dataset.
        notas.setCommandText(QStringLiteral("select nr_integ, nr_nota, tipo_nf, codempresa from notas where 1 = 0"));
        novaNota();
    }
    // A new invoice row waiting for its number.
    void novaNota()
    {
        notas.open();
        notas.append();
        notas.setValue(QStringLiteral("NR_INTEG"), QStringLiteral("100"));
        notas.setValue(QStringLiteral("TIPO_NF"), QStringLiteral("NF"));
        notas.setValue(QStringLiteral("CODEMPRESA"), 1);
    }
    // Sorted as text, which matches numeric order here because the numbers used all have six
    // digits.
    QStringList stored()
    {
        QStringList result;
        for (const DbRow& row : sql(QStringLiteral("SELECT NR_NOTA FROM NOTAS ORDER BY NR_NOTA")).rows)
            result << row[0].toText();
        return result;
    }

    CachedDataSet notas{QStringLiteral("cdsNotas"), &conexao.FBConnection};
};

TEST_F(GravaNumeradoTest, ANumberStoredElsewhereFirstIsTakenAgain)
{
    int taken = 0;
    // The callback runs once per try. The first try gets 000001, which the other workstation
    // stores before the save, so the save is refused; the second call sees that row and gets
    // 000002.
    const bool saved = fGravaNumerado(notas, QStringLiteral("NR_NOTA"), [&] {
        const QString numero = fCriaNrNota(QStringLiteral("NF"));
        if (++taken == 1)  // another workstation saves the same number first
            nota(QStringLiteral("1"), numero);
        return DbValue(numero);
    });
    EXPECT_TRUE(saved);
    EXPECT_EQ(taken, 2);
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("000001"), QStringLiteral("000002")}));
    EXPECT_FALSE(notas.active());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(GravaNumeradoTest, NumbersTakenElsewhereKeepBeingReplacedPastTheTriesWithinTheWait)
{
    // A busy moment: other workstations store the number this one was given,
    // seven times in a row, more than the three tries allowed.
    int taken = 0;
    // Holds taken by reference, so setting it back to 0 later makes the same callback lose the
    // race again. Seven lost tries leave 000001 to 000007 stored, and the eighth saves 000008.
    const auto takenElsewhere = [&] {
        const QString numero = fCriaNrNota(QStringLiteral("NF"));
        if (++taken <= 7)
            nota(QString::number(taken), numero);
        return DbValue(numero);
    };
    EXPECT_TRUE(fGravaNumerado(notas, QStringLiteral("NR_NOTA"), takenElsewhere, 3));
    EXPECT_EQ(taken, 8);
    EXPECT_EQ(stored().size(), 8);
    EXPECT_EQ(stored().last(), QStringLiteral("000008"));
    EXPECT_TRUE(messages.messages().empty());

    // No wait at all: the three tries, as before.
    folder.write(QStringLiteral("assistente.ini"), QStringLiteral("[Numeracao]\nContentionWaitMs=0\n"));
    sql(QStringLiteral("DELETE FROM NOTAS"));
    // The successful save used up the pending row, so a new one is needed before saving again.
    novaNota();
    taken = 0;
    EXPECT_FALSE(fGravaNumerado(notas, QStringLiteral("NR_NOTA"), takenElsewhere, 3));
    EXPECT_EQ(taken, 3);
    // These three rows are the ones the other workstation stored; the refused invoice is not among
    // them.
    EXPECT_EQ(stored().size(), 3);
}

TEST_F(GravaNumeradoTest, WhatCannotBeSavedIsDroppedAfterTheAttempts)
{
    nota(QStringLiteral("1"), QStringLiteral("000001"));
    struct Case
    {
        const char* why;
        DbValue numero;
        int calls;
    };
    // A number that stays the same ends after the three tries, although the changing numbers of
    // the previous test go on past three under the same default wait. An empty number ends the
    // save at once, with no second call.
    const Case cases[] = {
        {"always a stored number", DbValue(QStringLiteral("000001")), 3},
        {"no number", DbValue(QString()), 1},
    };
    for (const Case& c : cases) {
        // The first case uses the row appended by the fixture. A later case needs a new row only
        // if the failed save closed the dataset.
        if (!notas.active()) {
            notas.open();
            notas.append();
            notas.setValue(QStringLiteral("NR_INTEG"), QStringLiteral("100"));
        }
        int calls = 0;
        const bool saved = fGravaNumerado(
            notas, QStringLiteral("NR_NOTA"), [&] { ++calls; return c.numero; }, 3);
        EXPECT_FALSE(saved) << c.why;
        EXPECT_EQ(calls, c.calls) << c.why;
        EXPECT_EQ(stored(), QStringList{QStringLiteral("000001")}) << c.why;
        // Either outcome is accepted, closed or open with nothing pending; what matters is that a
        // later save cannot store the refused row.
        EXPECT_FALSE(notas.active() && notas.hasPendingChanges()) << c.why;
    }
}

// A Firebird session that refuses the first row written to NOTAS the way SQL
// Server refuses a duplicate key (error 2627), as another workstation that
// saved the same number first would make it.
class RefusesFirstNotaAsSqlServer final : public DbSession
{
public:
    void attach(const ConnectionParams& params) override { m_real->attach(params); }
    void detach() noexcept override { m_real->detach(); }
    bool attached() const override { return m_real->attached(); }
    void startTransaction() override { m_real->startTransaction(); }
    void commit() override { m_real->commit(); }
    void rollback() override { m_real->rollback(); }
    bool inTransaction() const override { return m_real->inTransaction(); }
    // Only the first insert into NOTAS is refused, and it never reaches the real session, so
    // nothing is stored for it. Every other statement goes through to Firebird.
    DbResult execute(const QString& sql, const std::vector<DbValue>& params) override
    {
        if (!m_refused && sql.contains(QLatin1String("INSERT INTO \"NOTAS\""), Qt::CaseInsensitive)) {
            // Set before the throw, as otherwise every retry would be refused too.
            m_refused = true;
            const QString text = QStringLiteral("Violation of UNIQUE KEY constraint 'UNQ_NOTAS_NUMERO'.");
            const std::vector<long> codes{2627};
            // The kind of error is worked out by the SQL Server dialect from code 2627 and not
            // written in by hand, so the test also covers that classification.
            throw DbError(text, codes.front(), driver_sessions::dialect(DbConnection::SqlServer)->errorKind(codes, text));
        }
        return m_real->execute(sql, params);
    }
    ProcedureOutputs executeProcedure(const QString& name) override { return m_real->executeProcedure(name); }

private:
    std::unique_ptr<DbSession> m_real = driver_sessions::session(*driver_sessions::dialect(DbConnection::Firebird));
    // Belongs to one session object: a newly created session would refuse its first insert again.
    bool m_refused = false;
};

TEST_F(GravaNumeradoTest, ADuplicateKeyReportedBySqlServerIsRetriedToo)
{
    const SessionStandIn refusing(conexao.FBConnection, nullptr,
                                  [] { return std::make_unique<RefusesFirstNotaAsSqlServer>(); });
    int taken = 0;
    const bool saved = fGravaNumerado(notas, QStringLiteral("NR_NOTA"), [&] {
        // Builds the numbers without reading the table: 000001 is refused and 000002 is stored.
        // The second call can therefore only come from the retry.
        return DbValue(QStringLiteral("00000%1").arg(++taken));
    });
    EXPECT_TRUE(saved);
    EXPECT_EQ(taken, 2);
    EXPECT_EQ(stored(), QStringList{QStringLiteral("000002")});
    EXPECT_TRUE(messages.messages().empty());
}

} // namespace
