/*
 * Checks how a receivable gets its bank release date: the due date is moved off a weekend, the
 * bank's days are added, and the result is moved off a weekend again. The first tests drive
 * TDiaCreditoCobranca directly, setting the due date and bank before asking for the result. The
 * later ones go through cdsIntegReceber, where posting a row fills DATA_LIB and DIASCOBRANCA and
 * fGravaRegistros writes them to the table. The fixture supplies a temporary database with a few
 * banks, one receivable and a default of 4 days for banks without days of their own.
 */
#include "business/DiaCreditoCobranca.h"
#include "business/DmDiaCreditoCobranca.h"
#include "business/DmRegras.h"
#include "business/GravaRegistros.h"
#include "connection/DmConexao.h"
#include "data/CachedDataSet.h"
#include "support/MessageRecorder.h"
#include "support/QStringPrinter.h"
#include "support/TempAppFolder.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Consecutive days from Wednesday 16 to Monday 21 December 2026, so a sum of days can be followed
// by name: sexta plus 1 is sabado and plus 3 is segunda.
const QDate quarta(2026, 12, 16);
const QDate quinta(2026, 12, 17);
const QDate sexta(2026, 12, 18);
const QDate sabado(2026, 12, 19);
const QDate domingo(2026, 12, 20);
const QDate segunda(2026, 12, 21);

const QString missingKeyWarning =
    QStringLiteral("Configuração [RECEBER - DLIBERACAO_COB] não foi encontrada. Contate o suporte técnico.");

class DiaCreditoCobrancaTest : public ::testing::Test
{
protected:
    DiaCreditoCobrancaTest()
    {
        // Banks named after their release days; 'ZER' and 'NUL' have 0 and none.
        db.runScript(QStringLiteral(
            "INSERT INTO BANCOS (ID, CODBANCO, DIASCOBRANCA) VALUES (1, '001', 1);\n"
            "INSERT INTO BANCOS (ID, CODBANCO, DIASCOBRANCA) VALUES (2, '002', 2);\n"
            "INSERT INTO BANCOS (ID, CODBANCO, DIASCOBRANCA) VALUES (3, '003', 3);\n"
            "INSERT INTO BANCOS (ID, CODBANCO, DIASCOBRANCA) VALUES (5, '005', 5);\n"
            "INSERT INTO BANCOS (ID, CODBANCO, DIASCOBRANCA) VALUES (6, 'ZER', 0);\n"
            "INSERT INTO BANCOS (ID, CODBANCO, DIASCOBRANCA) VALUES (7, 'NUL', NULL);\n"
            "INSERT INTO CONFIG (ID, SESSAO, CONTEUDO, VALOR) VALUES (1, 'RECEBER', 'DLIBERACAO_COB', '4');\n"
            "INSERT INTO RECEBER (NR_INTEG, DOC, VALOR, DATA_VEN, COD_BANCO, DATA_LIB, DIASCOBRANCA)"
            " VALUES ('0000000001', 'NF 10', 100, NULL, NULL, '2026-01-01', 9);\n"));
        // A constructor cannot use ASSERT_TRUE, which returns from the function, so a failed
        // connection is only recorded here and the test body still runs.
        EXPECT_TRUE(conexao.ConectaLocal(db.path()));
    }

    // Leaves exactly one row in CONFIG, with the value kept as text so that a test can store
    // something that is not a number.
    void setDefault(const char* value)
    {
        dropDefault();
        conexao.FBConnection.execute(
            QStringLiteral("INSERT INTO CONFIG (ID, SESSAO, CONTEUDO, VALOR) VALUES (1, 'RECEBER', 'DLIBERACAO_COB', ?)"),
            {QString::fromUtf8(value)});
    }
    void dropDefault() { conexao.FBConnection.execute(QStringLiteral("DELETE FROM CONFIG")); }

    // Closes the set first so that opening it reads the row again under the parameter. The row is
    // returned in edit state and not yet posted; the caller decides how to post or save it.
    CachedDataSet& receberEditado(const QDate& vencimento, const QString& banco)
    {
        CachedDataSet& receber = regras.cdsIntegReceber;
        receber.close();
        receber.setParam(QStringLiteral("nr_integ"), QStringLiteral("0000000001"));
        receber.open();
        receber.edit();
        receber.setValue(QStringLiteral("DATA_VEN"), vencimento.isValid() ? DbValue(vencimento) : DbValue::null());
        receber.setValue(QStringLiteral("COD_BANCO"), banco);
        return receber;
    }

    // Reads the table by SQL and not the data set, so it shows what was really written: column 0
    // is the release date, column 1 the days.
    DbRow stored()
    {
        return conexao.FBConnection
            .execute(QStringLiteral("SELECT DATA_LIB, DIASCOBRANCA FROM RECEBER WHERE NR_INTEG = '0000000001'"))
            .rows.at(0);
    }

    // Members are built in this order and destroyed in reverse, so the modules go before the
    // connection, and the connection before the database and the folder.
    TempAppFolder folder;
    TempDatabase db;
    MessageRecorder messages;
    TDmConexao conexao;
    TdmRegras regras;
    TdmDiaCreditoCobranca diasCobranca;
};

TEST_F(DiaCreditoCobrancaTest, WeekendsMoveToTheNextMonday)
{
    // Each day of the week once. The result is the number of days to add: 2 from a Saturday, 1
    // from a Sunday, otherwise 0.
    const std::pair<QDate, int> cases[] = {
        {segunda, 0}, {QDate(2026, 12, 15), 0}, {quarta, 0}, {quinta, 0}, {sexta, 0}, {sabado, 2}, {domingo, 1},
    };
    for (const auto& [date, days] : cases)
        EXPECT_EQ(TDiaCreditoCobranca::VerificaFimSemana(date), days) << date.toString(Qt::ISODate).toStdString();
}

TEST_F(DiaCreditoCobrancaTest, ReleaseDateCountsTheBankDaysAndNeverFallsOnAWeekend)
{
    struct Case
    {
        QDate vencimento;
        QString banco;
        QDate expected;
    };
    // Both ends of the count are adjusted. For sabado and bank 001 the count starts on Monday 21,
    // and one day gives Tuesday 22; for domingo and bank 005 it reaches Saturday 26 and ends on
    // Monday 28.
    const Case cases[] = {
        {quarta, "002", sexta},
        {sexta, "001", segunda},            // Saturday, moved to Monday
        {sexta, "002", segunda},            // Sunday, moved to Monday
        {sexta, "003", segunda},
        {sabado, "001", segunda.addDays(1)},  // counted from Monday
        {domingo, "005", domingo.addDays(8)},  // Monday + 5 is a Saturday
        {quarta, "005", segunda},           // the weekend between counts as ordinary days
        {quinta, "002", segunda},
    };
    for (const Case& c : cases) {
        TDiaCreditoCobranca dia;
        dia.setVencimento(c.vencimento);
        dia.setCodBanco(c.banco);
        EXPECT_EQ(dia.RetornaDataLiberacao(), c.expected)
            << c.vencimento.toString(Qt::ISODate).toStdString() << " banco " << c.banco.toStdString();
        // The days reported are the bank's own, not the days that passed: from sexta bank 001
        // lands three days later and still reports 1.
        EXPECT_EQ(dia.DiasCobranca(), c.banco.toInt());
    }
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(DiaCreditoCobrancaTest, ABankWithoutDaysTakesTheConfiguredDefault)
{
    setDefault("2");
    const std::pair<QString, int> cases[] = {
        {"003", 3},  // the bank overrides the default
        {"ZER", 2},
        {"NUL", 2},
        {"999", 2},  // not registered
        {"", 2},
    };
    for (const auto& [banco, days] : cases) {
        TDiaCreditoCobranca dia;
        dia.setCodBanco(banco);
        dia.setDiasCobranca(7);  // whatever it held before is not kept
        dia.BuscaDiasLiberacaoBanco();
        EXPECT_EQ(dia.DiasCobranca(), days) << banco.toStdString();
    }
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(DiaCreditoCobrancaTest, ADefaultThatIsNotAnIntegerIsAnError)
{
    struct Case
    {
        bool keyExists;
        const char* value;
        QString error;
    };
    // A missing key reads as empty text, so it ends in the same error as an empty value; what sets
    // it apart is the warning that comes with it.
    const Case cases[] = {
        {false, "", QStringLiteral("'' não é um valor inteiro válido")},
        {true, "dois", QStringLiteral("'dois' não é um valor inteiro válido")},
        {true, "", QStringLiteral("'' não é um valor inteiro válido")},
    };
    for (const Case& c : cases) {
        // The recorder keeps collecting over all cases, so each case looks only at messages added
        // after this count.
        const size_t before = messages.messages().size();
        if (c.keyExists)
            setDefault(c.value);
        else
            dropDefault();
        TDiaCreditoCobranca dia;
        dia.setVencimento(quarta);
        dia.setCodBanco(QStringLiteral("ZER"));
        try {
            dia.RetornaDataLiberacao();
            ADD_FAILURE() << "no error for " << c.value;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(QString::fromUtf8(error.what()), c.error);
        }
        const std::vector<MessageRecorder::Message> expected =
            c.keyExists ? std::vector<MessageRecorder::Message>{}
                        : std::vector<MessageRecorder::Message>{{ui::MessageKind::Warning, missingKeyWarning}};
        EXPECT_EQ(std::vector<MessageRecorder::Message>(messages.messages().begin() + std::ptrdiff_t(before),
                                                        messages.messages().end()),
                  expected);
    }
}

TEST_F(DiaCreditoCobrancaTest, SavingAReceivableStoresItsReleaseDateAndTheDaysUsed)
{
    // For the second case quarta plus 4 is Sunday 20, moved to Monday 21, while the days stored
    // stay 4.
    const std::tuple<QDate, QString, QDate, int> cases[] = {
        {sexta, "001", segunda, 1},
        {quarta, "ZER", segunda, 4},  // the default is recorded as the days used
    };
    for (const auto& [vencimento, banco, liberacao, dias] : cases) {
        CachedDataSet& receber = receberEditado(vencimento, banco);
        receber.post();
        // The post alone has filled the date in the data set; the table follows with
        // fGravaRegistros.
        EXPECT_EQ(receber.value(QStringLiteral("DATA_LIB")).toDate(), liberacao);
        ASSERT_TRUE(fGravaRegistros(receber));
        const DbRow row = stored();
        EXPECT_EQ(row.at(0).toDate(), liberacao) << banco.toStdString();
        EXPECT_EQ(row.at(1).toInt(), dias) << banco.toStdString();
    }
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(DiaCreditoCobrancaTest, ANewReceivableGetsItsReleaseDateToo)
{
    CachedDataSet& receber = regras.cdsIntegReceber;
    receber.setParam(QStringLiteral("nr_integ"), QStringLiteral("0000000002"));
    receber.open();
    receber.append();
    receber.setValue(QStringLiteral("NR_INTEG"), QStringLiteral("0000000002"));
    receber.setValue(QStringLiteral("DATA_VEN"), sabado);
    receber.setValue(QStringLiteral("COD_BANCO"), QStringLiteral("001"));
    // The row is handed over without a post of its own, and the release date must be there all the
    // same.
    ASSERT_TRUE(fGravaRegistros(receber));
    const DbRow row = conexao.FBConnection
                          .execute(QStringLiteral("SELECT DATA_LIB, DIASCOBRANCA FROM RECEBER WHERE NR_INTEG = ?"),
                                   {QStringLiteral("0000000002")})
                          .rows.at(0);
    EXPECT_EQ(row.at(0).toDate(), segunda.addDays(1));
    EXPECT_EQ(row.at(1).toInt(), 1);
}

// The stored row begins with a release date and 9 days, so both columns must be actively cleared
// to null and not merely left alone.
TEST_F(DiaCreditoCobrancaTest, AReceivableWithoutDueDateGetsNoReleaseDateAndNoBankIsRead)
{
    dropDefault();  // reading the bank 999 would now warn and fail
    CachedDataSet& receber = receberEditado(QDate(), QStringLiteral("999"));
    receber.post();
    ASSERT_TRUE(fGravaRegistros(receber));
    const DbRow row = stored();
    EXPECT_TRUE(row.at(0).isNull());
    EXPECT_TRUE(row.at(1).isNull());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(DiaCreditoCobrancaTest, AMissingDefaultRefusesThePostAndStoresNothing)
{
    dropDefault();
    CachedDataSet& receber = receberEditado(quarta, QStringLiteral("999"));
    try {
        receber.post();
        ADD_FAILURE() << "the post went through";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), QStringLiteral("'' não é um valor inteiro válido"));
    }
    // A refused post keeps the row in edit, so it can still be corrected or given up; cancel then
    // leaves nothing pending.
    EXPECT_EQ(receber.state(), CachedDataSet::State::Edit);
    receber.cancel();
    EXPECT_FALSE(receber.hasPendingChanges());
    receber.close();
    const DbRow row = stored();
    EXPECT_EQ(row.at(0).toDate(), QDate(2026, 1, 1));
    EXPECT_EQ(row.at(1).toInt(), 9);
    EXPECT_EQ(messages.messages(),
              (std::vector<MessageRecorder::Message>{{ui::MessageKind::Warning, missingKeyWarning}}));
}

}  // namespace
