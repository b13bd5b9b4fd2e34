#pragma once

#include <QString>
#include <stdexcept>

// The project's one error type for everything the database layer reports.
// message() keeps the text as the database wrote it, decoded to Unicode
// (for a conflict, the user's words first and the engine's as the technical
// detail); what() holds the same text in UTF-8.
class DbError : public std::runtime_error
{
public:
    // What kind of failure it is, whatever engine reported it.
    enum class Kind {
        Other,
        Conflict,      // another transaction changed or locked the same rows meanwhile
        DuplicateKey,  // a second row with the same primary or unique key
        ForeignKey,    // a reference to a row that is missing, or from a row still there
        NotNull,       // a required column left empty
        Check,         // a value a table's or domain's rule refuses
        Truncation,    // a text longer or a number larger than its column holds
        ConnectionLost,  // the attachment is gone: the server, the network or an administrator ended it
    };

    explicit DbError(const QString& message, long code = 0, Kind kind = Kind::Other);
    // A conflict told in the user's words, the engine's text following on its
    // own line as the technical detail for support.
    static DbError conflict(const QString& engineText, long code);
    const QString& message() const { return m_message; }
    // The engine's first error code (a Firebird GDS code, a SQL Server error
    // number), 0 for our own errors: for support; callers decide by kind().
    long code() const { return m_code; }
    Kind kind() const { return m_kind; }
    // Why a database did not open, in the user's words; empty when unknown.
    const QString& reason() const { return m_reason; }
    void setReason(const QString& reason) { m_reason = reason; }

private:
    QString m_message;
    long m_code;
    Kind m_kind;
    QString m_reason;
};
