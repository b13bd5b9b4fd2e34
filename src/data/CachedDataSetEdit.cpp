// Editing in memory: edit, append, post, cancel and delete.
#include "data/CachedDataSet.h"

#include "data/DbConnection.h"
#include "data/DbError.h"

#include <algorithm>
#include <optional>

// Moves a set between Browse, Edit and Insert, with the values being typed held in m_buffer until
// post stores them in the row or cancel drops them. post and markDeleted stamp rows with nextSeq,
// the order in which applyUpdates later writes them; nothing here writes a change to the database.
// append posts a master still being edited first, so the master's number is lower than that of the
// new detail row.
void CachedDataSet::checkBrowseMode()
{
    if (editing())
        post();
}

quint64 CachedDataSet::nextSeq()
{
    // One sequence for every set: changes are applied in the order they were
    // made, across a master and its details, so a new master row is inserted
    // before its items and deleted after them.
    static quint64 sequence = 0;
    return ++sequence;
}

void CachedDataSet::edit()
{
    requireActive();
    if (m_state != State::Browse)
        return;
    if (m_visible.empty()) {
        append();
        return;
    }
    m_buffer = currentRow()->values.unpack();
    m_state = State::Edit;
}

void CachedDataSet::append()
{
    requireActive();
    checkBrowseMode();
    if (m_master && m_master->m_state != State::Browse)
        m_master->post();
    // Until post moves it into m_store, the new row is owned here and m_visible holds just a raw
    // pointer to it, so collectChanges does not see it.
    m_pendingInsert = std::make_unique<Row>();
    m_pendingInsert->status = Row::Status::Inserted;
    m_pendingInsert->order = ++m_loadOrder;
    m_visible.push_back(m_pendingInsert.get());
    m_buffer.assign(m_fields.size(), DbValue());
    m_state = State::Insert;
    settleCursor(int(m_visible.size()) - 1);
    emit rowInserted(m_cursor);
    for (CachedDataSet* detail : m_details) {
        if (detail->active())
            detail->bindToMasterRow();
    }
    emit currentChanged(m_cursor);
}

// An exception from beforePost or from the required check leaves m_buffer and the state alone, so
// the user can correct the values and post again.
void CachedDataSet::post()
{
    requireActive();
    if (m_state == State::Browse)
        return;
    // What the events look up shares one login.
    std::optional<DbConnection::KeepOpen> oneLogin;
    if (m_connection && (beforePost || afterPost))
        oneLogin.emplace(*m_connection);
    if (beforePost)
        beforePost(*this);
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const DataSetField& f = m_fields[i];
        if (f.required && !f.readOnly && !f.displayOnly && m_buffer[i].isNull())
            throw DbError(QStringLiteral("O campo %1 precisa ter um valor").arg(f.name));
    }
    // The pointer stays valid after m_pendingInsert is moved into the store, since only its
    // ownership changes hands.
    Row* row = currentRow();
    if (m_state == State::Insert) {
        row->values = PackedRow::loose(std::move(m_buffer));
        row->changeSeq = nextSeq();
        m_store->rows.push_back(std::move(m_pendingInsert));
        adjustSums(*row, 1);
    } else if (row->values.unpack() != m_buffer) {
        adjustSums(*row, -1);
        row->values = PackedRow::loose(std::move(m_buffer));
        adjustSums(*row, 1);
        // A row keeps the number of its first change: modified as 3 and edited again after 7, it
        // is still written as 3. An inserted row stays Inserted, so it goes out as one INSERT with
        // its latest values.
        if (row->status == Row::Status::Unchanged) {
            row->status = Row::Status::Modified;
            row->changeSeq = nextSeq();
        }
    }
    m_buffer.clear();
    m_state = State::Browse;
    if (m_filter) {
        rebuildVisible();
        const auto it = std::find(m_visible.begin(), m_visible.end(), row);
        settleCursor(it == m_visible.end() ? m_cursor : int(it - m_visible.begin()));
        emit reset();
    } else {
        emit rowChanged(m_cursor);
    }
    if (afterPost)
        afterPost(*this);
}

void CachedDataSet::cancel()
{
    if (m_state == State::Edit) {
        m_buffer.clear();
        m_state = State::Browse;
        emit rowChanged(m_cursor);
    } else if (m_state == State::Insert) {
        const int removed = m_cursor;
        m_buffer.clear();
        m_state = State::Browse;
        // The raw pointer has to leave m_visible before reset frees the row.
        std::erase(m_visible, m_pendingInsert.get());
        m_pendingInsert.reset();
        settleCursor(removed);
        emit rowRemoved(removed);
        scrolled();
    } else {
        return;
    }
    if (afterCancel)
        afterCancel(*this);
}

// Details are marked first and so get lower numbers: two items take 8 and 9, their master 10, and
// the items are deleted before the row they refer to. A modified row takes a new number here, and
// its pending update gives way to the deletion.
void CachedDataSet::markDeleted(std::unique_ptr<Row> row, Store& store)
{
    for (auto& [detail, detailStore] : row->details) {
        if (!detailStore)
            continue;
        auto rows = std::move(detailStore->rows);
        for (auto& detailRow : rows)
            const_cast<CachedDataSet*>(detail)->markDeleted(std::move(detailRow), *detailStore);
    }
    if (row->status == Row::Status::Inserted)
        return;  // never reached the database
    row->changeSeq = nextSeq();
    store.deleted.push_back(std::move(row));
}

void CachedDataSet::remove()
{
    requireActive();
    // A row not yet posted is simply cancelled, so afterCancel runs here and afterDelete does not.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit)
        cancel();
    Row* row = currentRow();
    if (!row)
        throw DbError(QStringLiteral("%1 não tem registro para excluir").arg(m_name));
    const int removed = m_cursor;
    auto it = std::find_if(m_store->rows.begin(), m_store->rows.end(),
                           [row](const std::unique_ptr<Row>& r) { return r.get() == row; });
    std::unique_ptr<Row> owned = std::move(*it);
    m_store->rows.erase(it);
    markDeleted(std::move(owned), *m_store);
    rebuildVisible();
    settleCursor(removed);
    emit rowRemoved(removed);
    scrolled();
    if (afterDelete)
        afterDelete(*this);
}
