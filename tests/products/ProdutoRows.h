#pragma once

#include "data/DbConnection.h"

#include <optional>
#include <vector>

// A product of a test, complete unless a column is given as nullptr (NULL),
// "" or blanks.
struct Produto
{
    int id = 0;
    const char* unidade = "UN";
    const char* ncm = "22030000";
    const char* cfop = "5.102";
    const char* cfopsat = "5.102";
    const char* icms = "00";
    const char* icmssat = "00";
};

// Writes and reads PRODUTO rows on a connection of its own, as another
// workstation would.
class ProdutoRows
{
public:
    explicit ProdutoRows(DbConnection& connection) : m_connection(connection) {}

    void insert(const std::vector<Produto>& produtos)
    {
        const auto value = [](const char* text) { return text ? DbValue(text) : DbValue(); };
        for (const Produto& p : produtos) {
            m_connection.execute(
                QStringLiteral("INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, CFOP, CFOPSAT, TRIB_ICMS,"
                               " TRIB_ICMS_SAT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {p.id, codigo(p.id), QStringLiteral("Produto %1").arg(p.id), value(p.unidade), value(p.ncm),
                 value(p.cfop), value(p.cfopsat), value(p.icms), value(p.icmssat)});
        }
    }

    // The column as stored, CHAR padding included; nullopt for NULL.
    std::optional<QString> stored(int id, const QString& column)
    {
        const DbResult r = m_connection.execute(QStringLiteral("SELECT %1 FROM PRODUTO WHERE ID = ?").arg(column), {id});
        const DbValue& v = r.rows.at(0).at(0);
        return v.isNull() ? std::nullopt : std::optional<QString>(v.toText());
    }

    static QString codigo(int id) { return QStringLiteral("P%1").arg(id, 4, 10, QLatin1Char('0')); }

private:
    DbConnection& m_connection;
};
