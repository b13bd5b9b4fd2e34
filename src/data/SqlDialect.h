#pragma once

#include "data/DbError.h"

#include <QString>

#include <memory>
#include <vector>

class DbSession;

// What one database engine spells its own way, asked for by what it decides
// rather than by the engine's name. A connection chooses its dialect once from
// its driver (driver_sessions); statements that both engines read alike never
// come here.
class SqlDialect
{
public:
    virtual ~SqlDialect() = default;

    // An identifier ready for a statement: only for names the program itself
    // chose or the catalogue gave back.
    virtual QString quoted(const QString& identifier) const = 0;

    // `text` as a LIKE pattern that matches it as written, for a condition
    // ending in "escape '\'": the engine's wildcards in it are escaped.
    virtual QString likeLiteral(const QString& text) const;

    // An aggregate over the text column `column`: the greatest whole number
    // among its values that are digits only once the blanks (spaces, not tabs)
    // around them are trimmed; null when there is none. Other values, signs
    // and inner blanks included, are left out rather than refused.
    virtual QString greatestDigitsOnly(const QString& column) const;

    // The columns of one table, in their order: one parameter, the table's
    // name in capitals; rows of (stored table name, stored column name).
    virtual QString tableColumnsQuery() const = 0;

    // The text a session prepares to run the stored procedure `storedName`
    // (as the catalogue spells it) with `placeholders` positional parameters.
    virtual QString procedureCall(const QString& storedName, int placeholders) const = 0;

    // An output parameter a statement declares and leaves unread.
    struct UnreadOutput
    {
        QString name;  // without any prefix
        QString type;  // as declared, e.g. "numeric(18,2)"
    };
    // A statement that runs `name` with `inputs` positional parameters and
    // discards its outputs.
    virtual QString procedureStatement(const QString& name, int inputs,
                                       const std::vector<UnreadOutput>& outputs) const = 0;

    // The neutral kind of a refusal, from the engine's codes (all of them, in
    // the order reported) and its text.
    virtual DbError::Kind errorKind(const std::vector<long>& codes, const QString& engineText) const = 0;

    // Whether memos and binary blobs may be compared with '=' in a WHERE.
    virtual bool blobsCompareInWhere() const = 0;
    // Whether text travels in Windows-1252, so a character outside it is
    // refused before it reaches the database.
    virtual bool textIsWin1252() const = 0;

protected:
    // "name" with its own double quotes doubled: the standard's quoting.
    static QString doubleQuoted(const QString& identifier);
};
