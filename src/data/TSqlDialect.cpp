#include "data/TSqlDialect.h"

#include <QRegularExpression>
#include <QStringList>

QString TSqlDialect::quoted(const QString& identifier) const
{
    return QLatin1Char('[') + QString(identifier).replace(QLatin1Char(']'), QStringLiteral("]]")) + QLatin1Char(']');
}

// LIKE reads "[...]" as a character class; escaped, '[' is itself.
QString TSqlDialect::likeLiteral(const QString& text) const
{
    return SqlDialect::likeLiteral(text).replace(QLatin1Char('['), QStringLiteral("\\["));
}

// No SIMILAR TO here: a LIKE refuses any character that is not a digit. LTRIM
// and RTRIM take only spaces; an all-blank text compares equal to ''.
QString TSqlDialect::greatestDigitsOnly(const QString& column) const
{
    return QStringLiteral("max(case when ltrim(rtrim(%1)) <> '' and ltrim(rtrim(%1)) not like '%[^0123456789]%'"
                          " then cast(ltrim(rtrim(%1)) as bigint) end)")
        .arg(column);
}

// SQL Server keeps the spelling a name was given, so it is compared ignoring
// case.
QString TSqlDialect::tableColumnsQuery() const
{
    return QStringLiteral("select table_name, column_name from information_schema.columns"
                          " where upper(table_name) = ? order by ordinal_position");
}

// FreeTDS turns "{call NAME(?, ?)}" into a remote procedure call named by the
// text up to the first blank, recognising only brackets as quotes: a plain
// name travels bare, any other in brackets.
QString TSqlDialect::callName(const QString& storedName) const
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(storedName).hasMatch() ? storedName : quoted(storedName);
}

QString TSqlDialect::procedureCall(const QString& storedName, int placeholders) const
{
    QString call = QStringLiteral("{call ") + callName(storedName);
    if (placeholders > 0)
        call += QLatin1Char('(') + QStringList(placeholders, QStringLiteral("?")).join(QLatin1Char(',')) +
                QLatin1Char(')');
    return call + QLatin1Char('}');
}

QString TSqlDialect::procedureStatement(const QString& name, int inputs, const std::vector<UnreadOutput>& outputs) const
{
    QString declarations;
    QStringList arguments(inputs, QStringLiteral("?"));
    for (const UnreadOutput& output : outputs) {
        declarations += QStringLiteral("declare @%1 %2; ").arg(output.name, output.type);
        arguments << QStringLiteral("@%1 output").arg(output.name);
    }
    QString sql = declarations + QStringLiteral("exec ") + quoted(name);
    if (!arguments.isEmpty())
        sql += QLatin1Char(' ') + arguments.join(QStringLiteral(", "));
    return sql;
}

// Error 547 names the kind of constraint in its text, in English whatever the
// server's language (the keyword is quoted from the statement).
DbError::Kind TSqlDialect::errorKind(const std::vector<long>& codes, const QString& engineText) const
{
    for (const long code : codes) {
        switch (code) {
        case 2627:  // violation of a PRIMARY KEY or UNIQUE constraint
        case 2601:  // duplicate key row in a unique index
            return DbError::Kind::DuplicateKey;
        case 547:
            return engineText.contains(QLatin1String("CHECK"), Qt::CaseSensitive) &&
                           !engineText.contains(QLatin1String("FOREIGN KEY"), Qt::CaseSensitive)
                       ? DbError::Kind::Check
                       : DbError::Kind::ForeignKey;
        case 515:  // NULL into a column that does not allow it
            return DbError::Kind::NotNull;
        case 8152:  // string or binary data would be truncated
        case 2628:  // the same, naming the column (2019 and later)
            return DbError::Kind::Truncation;
        case 1205:  // chosen as the deadlock victim
        case 1222:  // lock request time-out
            return DbError::Kind::Conflict;
        default:
            break;
        }
    }
    return DbError::Kind::Other;
}
