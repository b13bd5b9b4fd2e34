#include "NumberingWorkers.h"

#include "data/DbConnection.h"
#include "support/SharedFirebirdServer.h"

#include <QFile>
#include <QSet>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

const auto* const environment = ::testing::AddGlobalTestEnvironment(new SharedFirebirdServer);

constexpr int kWorkstations = 4;
constexpr int kNumbers = 15;

struct Generator
{
    const char* name;
    // What the database holds once the workers are done: the counter, or the
    // column the numbers were stored in.
    const char* stored;
};

void PrintTo(const Generator& g, std::ostream* os)
{
    *os << g.name;
}

class GeradoresConcorrenciaTest : public ::testing::TestWithParam<Generator>
{
protected:
    GeradoresConcorrenciaTest()
    {
        server.pointAt(admin, database);
        admin.execute(QStringLiteral(
            "INSERT INTO CONFIG (ID, SESSAO, CONTEUDO, VALOR) VALUES (1, 'SISTEMA', 'MULTIEMPRESA', 'NÃO')"));
    }
    ~GeradoresConcorrenciaTest() override
    {
        admin.close();
        QFile::remove(database);
    }

    FirebirdServer& server = FirebirdServer::shared();
    QString database = server.copyOfTemplate(QStringLiteral("numeracao.fdb"));
    DbConnection admin{QStringLiteral("admin")};
};

TEST_P(GeradoresConcorrenciaTest, SeveralWorkstationsAtOnceNeverShareANumber)
{
    const Generator g = GetParam();
    const std::vector<WorkerResult> results = runWorkers(QString::fromLatin1(g.name), server.remotePath(database),
                                                         server.password(), kWorkstations, kNumbers);
    int handedOut = 0;
    int failures = 0;
    QSet<QString> numbers;
    for (const WorkerResult& r : results) {
        handedOut += int(r.numbers.size());
        failures += r.failures;
        for (const QString& n : r.numbers)
            numbers.insert(n);
    }
    EXPECT_EQ(handedOut + failures, kWorkstations * kNumbers);
    // Giving up is for a save that keeps losing the race, not for every save.
    EXPECT_GT(handedOut, 0);
    EXPECT_EQ(duplicates(results), 0);
    EXPECT_EQ(numbers.size(), handedOut);

    const QString stored = QString::fromLatin1(g.stored);
    if (stored.isEmpty()) {
        // A database sequence: every request is served.
        EXPECT_EQ(failures, 0);
    } else if (stored.startsWith(QLatin1String("CONTROLE."))) {
        // Other workstations moving the counter only delay a request.
        EXPECT_EQ(failures, 0);
        // Every number handed out is a write that was stored, and no write
        // was stored without its number being handed out.
        const DbResult counter = admin.execute(QStringLiteral("SELECT %1 FROM CONTROLE").arg(stored.mid(9)));
        ASSERT_EQ(counter.rows.size(), 1u);
        EXPECT_EQ(counter.rows[0][0].toInt(), handedOut);
    } else {
        // Every number handed out is the number of a stored row, once. A save
        // that kept meeting numbers stored first may give up: then nothing is
        // stored for it.
        QSet<QString> rows;
        int count = 0;
        for (const DbRow& row : admin.execute(stored).rows) {
            rows.insert(row[0].toText());
            ++count;
        }
        EXPECT_EQ(count, rows.size());
        EXPECT_EQ(rows, numbers);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Geradores, GeradoresConcorrenciaTest,
    ::testing::Values(Generator{"fCriaNrInteg", ""}, Generator{"fCriaNr_Itens_NF", ""},
                      Generator{"TGerarCodigos.fCriaNrInteg", "CONTROLE.NR_INTEG"},
                      Generator{"TGerarCodigos.fCriaNrPedido", "CONTROLE.NR_PEDIDO"},
                      Generator{"fCriaNrNota", "SELECT NR_NOTA FROM NOTAS"},
                      Generator{"fGeraCodigoPro", "SELECT CODIGO FROM PRODUTO"},
                      Generator{"fGeraCodigo", "SELECT ID FROM PESQUISAS"},
                      Generator{"TGerarCodigos.fGeraCodigo", "SELECT ID FROM CONFIG WHERE SESSAO = 'NUMERACAO'"}),
    [](const auto& p) {
        std::string name = p.param.name;
        name.erase(std::remove(name.begin(), name.end(), '.'), name.end());
        return name;
    });

} // namespace
