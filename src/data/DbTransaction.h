#pragma once

class DbConnection;

// A transaction the library opens for its own work: committed by commit(),
// rolled back on every other way out of the scope (an exception, an early
// return). A rollback that fails means the connection is lost, and a lost
// connection undoes the work itself: it is then closed, never thrown from.
class DbTransaction
{
public:
    enum class Open {
        Own,        // a new transaction; one already open is an error
        JoinOpen,   // the caller's, when one is open: the caller commits or rolls back
    };

    explicit DbTransaction(DbConnection& connection, Open open = Open::Own);
    ~DbTransaction();
    DbTransaction(const DbTransaction&) = delete;
    DbTransaction& operator=(const DbTransaction&) = delete;

    // Stores the work (nothing for a joined transaction). A commit the
    // database does not take closes the connection, which undoes the work,
    // and throws.
    void commit();
    // Undoes the work now (nothing for a joined transaction).
    void rollback() noexcept;
    bool joined() const { return m_joined; }

private:
    // Marks the guard ended; true when the transaction was its own to end.
    bool endOwn();

    DbConnection& m_connection;
    bool m_joined = false;
    bool m_ended = false;
};
