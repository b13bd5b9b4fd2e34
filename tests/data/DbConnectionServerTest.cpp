// The main connection's attachment to a Firebird server between statements:
// kept for the idle time, closed on time, replaced when the server dropped it.
#include "data/DbConnection.h"
#include "data/DbError.h"
#include "support/SharedFirebirdServer.h"
#include "support/TempDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Initialised before main() runs, so the environment is registered before the tests start.
// GoogleTest takes ownership of the object and deletes it.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new SharedFirebirdServer);

// Runs the event loop until `done` or five seconds have passed.
template <typename Done>
bool processEventsUntil(Done done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more, so a condition met during the last round still counts after the time is up.
    return done();
}

// Two connections share one copy of the template database: the one under test, and an
// administrator that looks at it from the server's side.
class DbConnectionServerTest : public ::testing::Test
{
protected:
    DbConnectionServerTest()
    {
        server.pointAt(connection, database);
        server.pointAt(admin, database);
    }
    ~DbConnectionServerTest() override
    {
        // Members are destroyed only after this body, so both attachments are closed by hand
        // before the file is removed.
        connection.close();
        admin.close();
        QFile::remove(database);
    }

    // Attachments to the test's database other than the administrator's.
    int otherAttachments()
    {
        // The system flag leaves out the engine's own attachments. Firebird keeps a monitoring
        // snapshot for the length of a transaction, so a fresh count depends on each call running
        // in a new one.
        return int(admin.execute(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> "
                                                "CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0"))
                       .rows[0][0]
                       .toInt());
    }
    // An administrator ends every other attachment to the database.
    void dropOtherAttachments()
    {
        admin.execute(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION"));
    }
    // Counts through the connection under test, so a call may itself attach and raise
    // attachAttempts.
    std::int64_t rowCount()
    {
        return connection.execute(QStringLiteral("SELECT COUNT(*) FROM PESQUISAS")).rows[0][0].toInt();
    }

    // Initialised in this order: the database copy is requested from the server, so the server
    // reference must come first.
    FirebirdServer& server = FirebirdServer::shared();
    QString database = server.copyOfTemplate(QStringLiteral("ociosa.fdb"));
    DbConnection connection{QStringLiteral("FBConnection")};
    DbConnection admin{QStringLiteral("admin")};
};

TEST_F(DbConnectionServerTest, StatementsAndRoutinesShareOneAttachmentThatClosesAfterTheIdleTime)
{
    connection.setServerIdleTime(300ms);
    connection.execute(QStringLiteral("INSERT INTO PESQUISAS (ID, TABELA) VALUES (1, 'PRODUTO')"));
    {
        const DbConnection::KeepOpen routine(connection);
        EXPECT_EQ(rowCount(), 1);
    }
    EXPECT_EQ(rowCount(), 1);
    // The insert, the count inside the routine and the count after it needed one attachment
    // between them; leaving the KeepOpen scope did not close it.
    EXPECT_EQ(connection.activity().attachAttempts, 1);
    EXPECT_TRUE(connection.connected());
    EXPECT_EQ(otherAttachments(), 1);
    // Each statement committed on its own: another workstation sees the row.
    EXPECT_EQ(admin.execute(QStringLiteral("SELECT COUNT(*) FROM PESQUISAS")).rows[0][0].toInt(), 1);

    // The idle close happens while events are processed, so the test has to run the loop. The next
    // count then attaches a second time.
    EXPECT_TRUE(processEventsUntil([&] { return !connection.connected(); }));
    EXPECT_EQ(otherAttachments(), 0);
    EXPECT_EQ(rowCount(), 1);
    EXPECT_EQ(connection.activity().attachAttempts, 2);
}

TEST_F(DbConnectionServerTest, AnAttachmentPastItsIdleTimeIsNotUsedAgainEvenWithoutAnEventLoop)
{
    connection.setServerIdleTime(100ms);
    EXPECT_EQ(rowCount(), 0);
    // No events are processed during the sleep, so nothing closes the attachment at 100 ms. The
    // next statement has to notice its age and replace it, which makes two attempts.
    std::this_thread::sleep_for(250ms);
    EXPECT_EQ(rowCount(), 0);
    EXPECT_EQ(connection.activity().attachAttempts, 2);
}

TEST_F(DbConnectionServerTest, NoIdleTimeClosesAsSoonAsNoStatementRuns)
{
    // With zero idle time each of the two counts attaches for itself and leaves nothing open, on
    // the client or on the server.
    connection.setServerIdleTime(0ms);
    EXPECT_EQ(rowCount(), 0);
    EXPECT_FALSE(connection.connected());
    EXPECT_EQ(otherAttachments(), 0);
    EXPECT_EQ(rowCount(), 0);
    EXPECT_EQ(connection.activity().attachAttempts, 2);
}

TEST_F(DbConnectionServerTest, AnAttachmentTheServerDroppedIsReplacedForTheNextStatement)
{
    // A minute is far longer than the test takes, so a new attachment can only come from the drop
    // and not from idling.
    connection.setServerIdleTime(60s);
    EXPECT_EQ(rowCount(), 0);
    dropOtherAttachments();
    // The client learns of the drop only when it next uses the attachment. The insert must then
    // succeed on a new one and leave a single row.
    connection.execute(QStringLiteral("INSERT INTO PESQUISAS (ID, TABELA) VALUES (1, 'PRODUTO')"));
    EXPECT_EQ(rowCount(), 1);
    EXPECT_EQ(connection.activity().attachAttempts, 2);

    // The same for an explicit transaction.
    dropOtherAttachments();
    // Here the lost attachment is met when the transaction starts, before any work exists in it,
    // so the insert and commit both run on the third attachment.
    connection.startTransaction();
    connection.execute(QStringLiteral("INSERT INTO PESQUISAS (ID, TABELA) VALUES (2, 'PRODUTO')"));
    connection.commit();
    EXPECT_EQ(rowCount(), 2);
    EXPECT_EQ(connection.activity().attachAttempts, 3);
}

TEST_F(DbConnectionServerTest, AStatementThatFailsForAnotherReasonIsNotRunAgain)
{
    connection.setServerIdleTime(60s);
    EXPECT_EQ(rowCount(), 0);
    connection.execute(QStringLiteral("INSERT INTO PESQUISAS (ID, TABELA) VALUES (1, 'PRODUTO')"));
    // Caught by hand so the error's kind can be checked; without an exception the explicit failure
    // is recorded. One attach attempt shows that the duplicate key was not taken for a lost
    // connection.
    try {
        connection.execute(QStringLiteral("INSERT INTO PESQUISAS (ID, TABELA) VALUES (1, 'PRODUTO')"));
        ADD_FAILURE() << "a duplicate key was stored";
    } catch (const DbError& error) {
        EXPECT_EQ(error.kind(), DbError::Kind::DuplicateKey);
    }
    EXPECT_EQ(rowCount(), 1);
    EXPECT_EQ(connection.activity().attachAttempts, 1);
}

// The connection is given a file path and no server. It detaches after each statement despite the
// 60 seconds, so two statements make two attach attempts.
TEST(DbConnectionEmbeddedTest, ADatabaseFileIsLetGoAtOnceWhateverTheIdleTime)
{
    TempDatabase db;
    DbConnection connection(QStringLiteral("FBConnection"));
    connection.params().set(param::Database, db.path());
    connection.params().set(param::UserName, QStringLiteral("SYSDBA"));
    connection.setServerIdleTime(60s);
    connection.execute(QStringLiteral("SELECT COUNT(*) FROM PESQUISAS"));
    EXPECT_FALSE(connection.connected());
    connection.execute(QStringLiteral("SELECT COUNT(*) FROM PESQUISAS"));
    EXPECT_EQ(connection.activity().attachAttempts, 2);
}

} // namespace
