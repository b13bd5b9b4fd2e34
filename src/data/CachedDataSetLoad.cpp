// Reading the statement's rows into the set, packed one by one as they are
// fetched so a large result is never held twice.
#include "data/CachedDataSet.h"

#include "data/DbConnection.h"
#include "data/DbError.h"
#include "data/DbSession.h"

class CachedDataSet::Loader final : public RowReceiver
{
public:
    Loader(CachedDataSet& dataSet, Store& store, bool keepRows)
        : m_dataSet(dataSet), m_store(store), m_keepRows(keepRows)
    {
    }

    void columns(const std::vector<ColumnInfo>& columns) override
    {
        std::vector<DataSetField>& fields = m_dataSet.m_fields;
        fields.clear();
        m_dataSet.m_fieldByName.clear();
        fields.reserve(columns.size());
        for (const ColumnInfo& column : columns) {
            DataSetField f;
            f.name = column.name;
            f.origin = column.field;
            f.relation = column.relation;
            f.type = column.type;
            f.width = column.width;
            f.scale = column.scale;
            f.textBlob = column.textBlob;
            f.fixedLength = column.fixedLength;
            f.required = !column.nullable && !column.relation.isEmpty();
            f.displayOnly = m_dataSet.m_displayOnly.contains(column.name, Qt::CaseInsensitive);
            // An expression marked display-only is a mark kept in memory: it
            // may be assigned, and is never written.
            f.readOnly = (column.relation.isEmpty() && !f.displayOnly)
                         || m_dataSet.m_readOnly.contains(column.name, Qt::CaseInsensitive);
            f.displayFormat = m_dataSet.m_displayFormats.value(column.name.toUpper());
            // The first of two columns with one name wins, as a search by name would.
            const QString key = f.name.toUpper();
            if (!m_dataSet.m_fieldByName.contains(key))
                m_dataSet.m_fieldByName.insert(key, int(fields.size()));
            fields.push_back(f);
        }
    }

    void row(DbRow& values) override
    {
        if (!m_keepRows)
            return;
        auto row = std::make_unique<Row>();
        row->original = PackedRow(values);
        row->values = row->original;
        row->order = ++m_dataSet.m_loadOrder;
        m_store.rows.push_back(std::move(row));
    }

private:
    CachedDataSet& m_dataSet;
    Store& m_store;
    bool m_keepRows;
};

void CachedDataSet::loadInto(Store& store, const std::vector<DbValue>& params, bool keepRows)
{
    if (!m_connection)
        throw DbError(QStringLiteral("%1 não está ligado a uma conexão").arg(m_name));
    if (m_commandText.trimmed().isEmpty())
        throw DbError(QStringLiteral("%1 não tem comando").arg(m_name));
    store.rows.clear();
    store.deleted.clear();
    Loader loader(*this, store, keepRows);
    m_connection->stream(m_positionalSql, params, loader);
    store.loaded = true;
}
