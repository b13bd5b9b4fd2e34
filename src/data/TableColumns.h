#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class DbConnection;

// The columns a table really has, read from the database's catalogue the first
// time a connection asks for the table and kept from then on. It is the gate
// for names that come from configuration tables: only the stored names it
// answers are ever placed into a statement, never the configured text.
class TableColumns
{
public:
    // The columns of `table` on `connection` (the table named ignoring case).
    // Read once per connection, database and table; a table the database does
    // not have answers with no columns. Throws DbError when the catalogue
    // cannot be read (nothing is kept then).
    static const TableColumns& of(DbConnection& connection, const QString& table);

    // The table's stored name; empty when the database has no such table.
    const QString& table() const { return m_table; }
    bool exists() const { return !m_table.isEmpty(); }
    // The stored name of the column called `name` (ignoring case and outer
    // blanks), or nothing when the table has no such column.
    std::optional<QString> column(const QString& name) const;
    const QStringList& columns() const { return m_columns; }

private:
    QString m_table;
    QStringList m_columns;
};
