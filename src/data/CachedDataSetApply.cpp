// Writing the pending changes back in one transaction, or dropping them.
#include "data/CachedDataSet.h"

#include "data/DbConnection.h"
#include "data/DbError.h"
#include "data/DbTransaction.h"
#include "data/TableColumns.h"

#include <algorithm>

// Turns the edits held in memory into SQL sent in one transaction, or drops them. collectChanges
// walks a store and the detail stores hanging from its rows, applyUpdates sorts what it finds by
// changeSeq, and writeChange runs at most one statement per change, with a WritePlan built once
// per dataset and apply. After the commit, acceptChanges makes the new values the baseline; a
// refused change rolls back and keeps the changes pending. A detail passes hasPendingChanges,
// applyUpdates and cancelUpdates to its master, whose m_ownStore is the root of the tree.
void CachedDataSet::collectChanges(const Store& store, std::vector<Change>& out)
{
    auto details = [&out](const Row& row) {
        for (const auto& [detail, detailStore] : row.details) {
            if (detailStore)
                const_cast<CachedDataSet*>(detail)->collectChanges(*detailStore, out);
        }
    };
    for (const auto& row : store.rows) {
        if (row->status != Row::Status::Unchanged)
            out.push_back({row->changeSeq, this, row.get(), false});
        details(*row);
    }
    for (const auto& row : store.deleted) {
        out.push_back({row->changeSeq, this, row.get(), true});
        details(*row);
    }
}

// Counts posted changes only: values still in the edit buffer are not in the store. A row edited
// back to what was read still counts, because its status stays Modified.
bool CachedDataSet::hasPendingChanges() const
{
    if (m_master)
        return m_master->hasPendingChanges();
    std::vector<Change> changes;
    const_cast<CachedDataSet*>(this)->collectChanges(m_ownStore, changes);
    return !changes.empty();
}

// A name in m_updateTable wins; otherwise the fields must agree on one table, ignoring case.
// Expressions and display-only fields have no say, so a join needs no m_updateTable when the other
// table's columns are display-only.
QString CachedDataSet::targetTable() const
{
    if (!m_updateTable.isEmpty())
        return m_updateTable;
    QString table;
    for (const DataSetField& f : m_fields) {
        if (f.relation.isEmpty() || f.displayOnly)
            continue;
        if (table.isEmpty())
            table = f.relation;
        else if (table.compare(f.relation, Qt::CaseInsensitive) != 0)
            throw DbError(QStringLiteral("%1 lê mais de uma tabela: diga qual delas é gravada").arg(m_name));
    }
    if (table.isEmpty())
        throw DbError(QStringLiteral("%1 não lê nenhuma tabela que possa ser gravada").arg(m_name));
    return table;
}

// quotedColumns is indexed like m_fields; written and locators hold indexes into it. The order of
// these two lists fixes the order of the flags in a shape and of the parameters, so statementFor
// and writeChange must walk them alike.
CachedDataSet::WritePlan CachedDataSet::writePlan() const
{
    const SqlDialect& dialect = m_connection->dialect();
    WritePlan plan;
    plan.table = targetTable();
    plan.quotedTable = dialect.quoted(plan.table);
    plan.quotedColumns.resize(m_fields.size());
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const DataSetField& f = m_fields[i];
        if (f.relation.isEmpty() || f.displayOnly || f.relation.compare(plan.table, Qt::CaseInsensitive) != 0)
            continue;
        plan.written.push_back(i);
        plan.quotedColumns[i] = dialect.quoted(f.origin);
    }
    if (!m_keyFields.isEmpty()) {
        for (const QString& key : m_keyFields) {
            // A key column may be display-only and so absent from written, so its quoted name is
            // filled in here too.
            const auto i = size_t(fieldIndex(field(key).name));
            plan.locators.push_back(i);
            plan.quotedColumns[i] = dialect.quoted(m_fields[i].origin);
        }
    } else {
        // Firebird compares memos and binary blobs with '=', so they take part
        // and a change another workstation made only to one of them is not
        // overwritten; SQL Server refuses '=' on its old text and image columns.
        const bool blobsCompare = dialect.blobsCompareInWhere();
        for (size_t i : plan.written) {
            if (blobsCompare || (m_fields[i].type != DbType::Blob && !m_fields[i].textBlob))
                plan.locators.push_back(i);
        }
    }
    return plan;
}

// The statement for a change depends only on its shape (which columns are set,
// which originals are NULL), so the rows of one apply mostly share a handful
// of statements, built once each.
QString CachedDataSet::statementFor(const std::string& shape, const WritePlan& plan) const
{
    const char kind = shape[0];
    // Flags follow the kind letter: one per written column, then one per locator. With A, B and C
    // both written and locators, and C read as NULL, changing B gives U010110, which becomes SET B
    // = ? WHERE A = ? AND B = ? AND C IS NULL.
    size_t at = 1;
    QString sql;
    auto appendWhere = [&]() {
        for (size_t k = 0; k < plan.locators.size(); ++k) {
            if (k > 0)
                sql += QLatin1String(" AND ");
            sql += plan.quotedColumns[plan.locators[k]];
            // A NULL original needs IS NULL, since comparing with = to NULL matches no row; it
            // takes no parameter either.
            sql += shape[at++] == '1' ? QLatin1String(" = ?") : QLatin1String(" IS NULL");
        }
    };
    if (kind == 'D') {
        sql = QLatin1String("DELETE FROM ") + plan.quotedTable + QLatin1String(" WHERE ");
        appendWhere();
    } else if (kind == 'I') {
        QString columns;
        QString marks;
        for (size_t i : plan.written) {
            if (shape[at++] != '1')
                continue;  // left to the column's default
            columns += (columns.isEmpty() ? QString() : QStringLiteral(", ")) + plan.quotedColumns[i];
            marks += marks.isEmpty() ? QLatin1String("?") : QLatin1String(", ?");
        }
        // A new row whose written columns are all null has no column list to give.
        sql = columns.isEmpty() ? QLatin1String("INSERT INTO ") + plan.quotedTable + QLatin1String(" DEFAULT VALUES")
                                : QLatin1String("INSERT INTO ") + plan.quotedTable + QLatin1String(" (") + columns +
                                      QLatin1String(") VALUES (") + marks + QLatin1Char(')');
    } else {
        QString assignments;
        for (size_t i : plan.written) {
            if (shape[at++] != '1')
                continue;
            assignments += (assignments.isEmpty() ? QString() : QStringLiteral(", ")) + plan.quotedColumns[i] +
                           QLatin1String(" = ?");
        }
        sql = QLatin1String("UPDATE ") + plan.quotedTable + QLatin1String(" SET ") + assignments +
              QLatin1String(" WHERE ");
        appendWhere();
    }
    return sql;
}

// Builds the shape and the parameters together, so each value is pushed in the order its question
// mark will appear: new values first, then originals. An exception from here makes applyUpdates
// roll back the whole batch.
void CachedDataSet::writeChange(const Change& change, WritePlan& plan)
{
    const Row& row = *change.row;
    const bool inserted = !change.deleted && row.status == Row::Status::Inserted;
    // A changed row is loose; only a deleted one needs unpacking.
    std::vector<DbValue> unpacked;
    const std::vector<DbValue>* current = row.values.looseValues();
    if (!change.deleted && !current) {
        unpacked = row.values.unpack();
        current = &unpacked;
    }
    // A deletion needs only the originals; values is then an empty vector and must not be indexed.
    const std::vector<DbValue>& values = change.deleted ? unpacked : *current;
    const std::vector<DbValue> original = inserted ? std::vector<DbValue>() : row.original.unpack();
    std::vector<DbValue> params;
    std::string shape(1, change.deleted ? 'D' : inserted ? 'I' : 'U');
    shape.reserve(1 + plan.written.size() + plan.locators.size());

    if (!change.deleted) {
        bool anySet = false;
        for (size_t i : plan.written) {
            // In a changed row a column is set when its value differs by the field's rules, or
            // only in type. Fixed-length text that merely gained trailing blanks is not written;
            // an integer that replaced an equal decimal is.
            const bool set = inserted ? !values[i].isNull()
                                      : !(sameFieldValue(m_fields[i], values[i], original[i]) &&
                                          values[i].type() == original[i].type());
            shape += set ? '1' : '0';
            if (set) {
                params.push_back(values[i]);
                anySet = true;
            }
        }
        if (!inserted && !anySet)
            return;  // edited back to what was read
    }
    if (!inserted) {
        // The WHERE uses what was read, not the edited values, so the row is still found when a
        // locator column itself was changed.
        for (size_t i : plan.locators) {
            const bool compared = !original[i].isNull();
            shape += compared ? '1' : '0';
            if (compared)
                params.push_back(original[i]);
        }
    }
    QString& sql = plan.statements[shape];
    if (sql.isEmpty())
        sql = statementFor(shape, plan);

    const DbResult result = m_connection->execute(sql, params);
    if (result.rowsAffected == 0) {
        throw DbError(QStringLiteral("O registro de %1 foi alterado ou excluído por outro usuário").arg(plan.table));
    }
    if (result.rowsAffected > 1) {
        throw DbError(QStringLiteral("A alteração atingiria %1 registros de %2 em vez de um")
                          .arg(result.rowsAffected)
                          .arg(plan.table));
    }
}

// The written values become the originals that the next apply compares against. This must wait for
// the commit, since it discards the deleted rows and the old originals that cancelUpdates would
// need.
void CachedDataSet::acceptChanges(Store& store)
{
    for (auto& row : store.rows) {
        row->original = row->values.packed();
        row->values = row->original;
        row->status = Row::Status::Unchanged;
        row->changeSeq = 0;
        for (auto& [detail, detailStore] : row->details) {
            if (detailStore)
                acceptChanges(*detailStore);
        }
    }
    store.deleted.clear();
}

CachedDataSet::ApplyResult CachedDataSet::applyUpdates()
{
    if (m_master) {
        checkBrowseMode();
        return m_master->applyUpdates();
    }
    requireActive();
    // Details first: posting one may change the master row (totals kept on it).
    for (CachedDataSet* detail : m_details) {
        if (detail->active())
            detail->checkBrowseMode();
    }
    checkBrowseMode();
    if (beforeApply) {
        beforeApply(*this);
        checkBrowseMode();
    }
    std::vector<Change> changes;
    collectChanges(m_ownStore, changes);
    if (changes.empty())
        return {};
    // The walk yields changes store by store, but their order across stores matters: a master
    // inserted as 4 goes in before its items 5 and 6, and items deleted as 8 and 9 go out before
    // their master, 10.
    std::sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) { return a.seq < b.seq; });

    if (!m_connection)
        throw DbError(QStringLiteral("%1 não está ligado a uma conexão").arg(m_name));
    // Not reaching the database, or a commit it does not take, refuses no
    // change: it is an error for the caller to report, with the changes kept.
    // Inside a transaction the caller started, the changes join it so that
    // they are stored together with the caller's own statements: the caller
    // commits or rolls back, also after a refusal.
    DbTransaction transaction(*m_connection, DbTransaction::Open::JoinOpen);
    CachedDataSet* failing = this;
    try {
        std::map<const CachedDataSet*, WritePlan> plans;
        for (const Change& change : changes) {
            // Set before writePlan runs, so an error raised there also reaches the handlers of the
            // set it concerns.
            failing = change.dataSet;
            auto plan = plans.find(change.dataSet);
            if (plan == plans.end())
                plan = plans.emplace(change.dataSet, change.dataSet->writePlan()).first;
            change.dataSet->writeChange(change, plan->second);
        }
    } catch (const DbError& error) {
        // This handler runs before the rollback is requested, onReconcileError after it.
        if (failing->onUpdateError)
            failing->onUpdateError(*failing, error);
        transaction.rollback();
        if (failing->onReconcileError)
            failing->onReconcileError(*failing, error);
        return {false, error.message()};
    }
    transaction.commit();
    acceptChanges(m_ownStore);
    return {};
}

// Posted inserts are dropped, deleted rows return, and each remaining row gets its originals back,
// down through its details. Returned rows are appended at the end, so the sort on order is what
// puts them in place: 1, 3 and a returned 2 become 1, 2, 3.
void CachedDataSet::restoreStore(Store& store)
{
    std::erase_if(store.rows, [](const std::unique_ptr<Row>& row) { return row->status == Row::Status::Inserted; });
    for (auto& row : store.deleted)
        store.rows.push_back(std::move(row));
    store.deleted.clear();
    for (auto& row : store.rows) {
        row->values = row->original;
        row->status = Row::Status::Unchanged;
        row->changeSeq = 0;
        for (auto& [detail, detailStore] : row->details) {
            if (detailStore)
                restoreStore(*detailStore);
        }
    }
    std::sort(store.rows.begin(), store.rows.end(),
              [](const std::unique_ptr<Row>& a, const std::unique_ptr<Row>& b) { return a->order < b->order; });
}

void CachedDataSet::cancelUpdates()
{
    if (m_master) {
        m_master->cancelUpdates();
        return;
    }
    if (!active())
        return;
    // Open edits are cancelled while their rows still exist. restoreStore then frees inserted rows
    // that m_visible may still point to, so rebuildVisible has to follow before the list is used.
    for (CachedDataSet* detail : m_details) {
        if (detail->active())
            detail->cancel();
    }
    cancel();
    restoreStore(m_ownStore);
    rebuildVisible();
    settleCursor(m_cursor);
    emit reset();
    scrolled();
}
