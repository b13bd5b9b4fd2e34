#pragma once

#include "data/DataModule.h"
#include "data/DataSetField.h"
#include "data/DbValue.h"
#include "data/PackedRow.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CachedDataSet;
class DbConnection;
class DbError;

// The values of one row, for filters, sums and rules that look at other rows.
class RecordView
{
public:
    RecordView(const CachedDataSet& dataSet, const std::vector<DbValue>& values)
        : m_dataSet(&dataSet), m_values(&values)
    {
    }
    RecordView(const CachedDataSet& dataSet, const PackedRow& row) : m_dataSet(&dataSet), m_packed(&row) {}
    // Throws DbError for an unknown field.
    DbValue value(const QString& field) const;

private:
    const CachedDataSet* m_dataSet;
    const std::vector<DbValue>* m_values = nullptr;
    const PackedRow* m_packed = nullptr;
};

// The rows of one SELECT held in memory with their original values, edited
// there and applied back to the statement's table in one transaction.
//
// Parameters are named (":codempresa") and keep their values between opens.
// Changes are kept until applied or cancelled. Applying writes every pending
// change of the set (and of its nested detail sets) in one transaction, in the
// order the rows were changed: an update or a delete locates its row by the
// original values of all written columns (NULL as IS NULL, memos and binary
// blobs compared too on Firebird, left out on SQL Server) or by the key fields
// when they are set, and a statement that touches no row means someone changed
// the row meanwhile. The first failure undoes it all. Rows are held packed (see
// PackedRow).
class CachedDataSet : public QObject, public DataSetBase
{
    Q_OBJECT

public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit CachedDataSet(QString name = {}, DbConnection* connection = nullptr, QObject* parent = nullptr);
    ~CachedDataSet() override;

    const QString& name() const { return m_name; }
    DbConnection* connection() const { return m_connection; }
    void setConnection(DbConnection* connection) { m_connection = connection; }

    // --- statement -------------------------------------------------------
    void setCommandText(const QString& sql);
    const QString& commandText() const { return m_commandText; }
    // The statement's parameter names in order of first use, upper case.
    const QStringList& paramNames() const { return m_paramNames; }
    // Throws DbError when the statement has no such parameter.
    void setParam(const QString& name, const DbValue& value);
    DbValue param(const QString& name) const;

    // --- how changes are written -----------------------------------------
    // The table written; empty means the single table the statement reads.
    void setUpdateTable(const QString& table) { m_updateTable = table; }
    // Fields that alone locate a row; empty means every written column.
    void setKeyFields(const QStringList& fields) { m_keyFields = fields; }
    // A field shown but never written (kept across opens). An expression
    // marked so can be assigned: a mark kept in memory only.
    void setDisplayOnly(const QString& field, bool displayOnly = true);
    void setReadOnly(const QString& field, bool readOnly = true);
    // How grids show a numeric field (kept across opens); empty for plain.
    void setDisplayFormat(const QString& field, const QString& format);

    // --- life ----------------------------------------------------------------
    // Runs the statement and loads every row; the cursor is on the first.
    void open();
    // Opens with no statement behind it: no rows, the given fields, never
    // written. Reopening this way drops the rows.
    void createDataSet(std::vector<DataSetField> fields);
    // Drops the rows and any pending change.
    void close() override;
    bool active() const override { return m_state != State::Inactive; }
    State state() const { return m_state; }

    // --- fields ----------------------------------------------------------
    const std::vector<DataSetField>& fields() const { return m_fields; }
    // By name ignoring case; -1 when absent.
    int fieldIndex(const QString& name) const;
    // Throws DbError when absent.
    const DataSetField& field(const QString& name) const;

    // --- cursor ----------------------------------------------------------
    int recordCount() const { return int(m_visible.size()); }
    bool isEmpty() const { return m_visible.empty(); }
    // Position of the current row, 0-based; -1 when empty.
    int recNo() const { return m_visible.empty() ? -1 : m_cursor; }
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    void first();
    void next();
    void prior();
    void last();
    void moveTo(int row);
    // Moves to the first row whose fields equal the values; false (cursor
    // unmoved) when there is none.
    bool locate(const QStringList& fields, const std::vector<DbValue>& values);

    // --- values of the current row -----------------------------------------
    DbValue value(const QString& field) const;
    QString text(const QString& field) const { return value(field).toText(); }
    DbValue valueAt(int row, int column) const;
    // Assigns while editing or inserting: a text wider than the field or with
    // a character the database cannot hold is refused, the validator of the
    // field may refuse it, the value is stored as the field holds it, then
    // its rule runs. A refused value leaves the field as it was.
    void setValue(const QString& field, const DbValue& value);

    // --- editing -----------------------------------------------------------
    // Editing an empty set starts a new row.
    void edit();
    void append();
    void post();
    void cancel();
    // Deletes the current row (and its detail rows).
    void remove();

    // --- pending changes ---------------------------------------------------
    bool hasPendingChanges() const;
    struct ApplyResult
    {
        bool applied = true;
        QString error;  // why the apply failed
    };
    // Posts an open edit, then applies. A refused change undoes the transaction
    // and answers applied = false; failing to attach, start or commit throws
    // DbError instead. Either way the pending changes are kept: the caller
    // cancels them or retries. When the connection is already in a transaction
    // the changes join it and the caller commits or rolls back (a refusal then
    // leaves the transaction open for the caller to undo); the rows count as
    // applied at once, so a caller that rolls back drops the set.
    ApplyResult applyUpdates();
    // Drops every pending change, restoring the rows as read.
    void cancelUpdates();

    // --- rules and events ----------------------------------------------------
    using Rule = std::function<void(CachedDataSet&)>;
    // Runs after a value is assigned to the field, before the row is posted; a
    // rule that assigns another ruled field runs that field's rule at once.
    void setRule(const QString& field, Rule rule);
    using Validator = std::function<void(CachedDataSet&, const DbValue& newValue)>;
    // Runs before a value is stored; throwing refuses the value.
    void setValidator(const QString& field, Validator validator);

    std::function<void(CachedDataSet&)> beforePost;
    // After a row is posted, with the set back in browsing.
    std::function<void(CachedDataSet&)> afterPost;
    // After an edit or a new row was given up, with the set back in browsing.
    std::function<void(CachedDataSet&)> afterCancel;
    // After a stored row was deleted.
    std::function<void(CachedDataSet&)> afterDelete;
    // When the set is applied, once its rows and its details' rows are posted
    // and before anything is written: the last word on what is stored. A row
    // it leaves in editing is posted before the apply goes on.
    std::function<void(CachedDataSet&)> beforeApply;
    std::function<void(CachedDataSet&)> afterScroll;
    // A change the database refused, while applying (before the transaction is
    // undone) and after it was undone.
    std::function<void(CachedDataSet&, const DbError&)> onUpdateError;
    std::function<void(CachedDataSet&, const DbError&)> onReconcileError;

    // --- filter ----------------------------------------------------------
    using Predicate = std::function<bool(const RecordView&)>;
    void setFilter(Predicate predicate);
    void clearFilter();
    bool filtered() const { return static_cast<bool>(m_filter); }

    // --- sums ------------------------------------------------------------
    using Term = std::function<DbValue(const RecordView&)>;
    void addSum(const QString& name, const QString& field);
    void addSum(const QString& name, Term term);
    // The sum over the rows shown (an edited row with its new values); NULL
    // when there is no row.
    DbValue sum(const QString& name) const;

    // --- nested detail sets ----------------------------------------------
    // This set becomes a detail of `master`: each master row holds its own rows,
    // read with the statement's parameters taken from the master's fields of the
    // same name, and they are applied together with the master.
    void setMaster(CachedDataSet* master);
    CachedDataSet* master() const { return m_master; }

signals:
    void reset();
    void rowChanged(int row);
    void rowInserted(int row);
    void rowRemoved(int row);
    void currentChanged(int row);

private:
    struct Store;
    class Loader;
    struct Row
    {
        PackedRow values;    // shares the block of `original` until changed
        PackedRow original;  // as read or last applied; empty for a new row
        enum class Status { Unchanged, Modified, Inserted } status = Status::Unchanged;
        quint64 changeSeq = 0;
        quint64 order = 0;
        std::map<const CachedDataSet*, std::unique_ptr<Store>> details;
    };
    struct Store
    {
        std::vector<std::unique_ptr<Row>> rows;
        std::vector<std::unique_ptr<Row>> deleted;
        bool loaded = false;
    };
    struct Change
    {
        quint64 seq;
        CachedDataSet* dataSet;
        const Row* row;
        bool deleted;
    };

    void requireActive() const;
    void loadInto(Store& store, const std::vector<DbValue>& params, bool keepRows);
    std::vector<DbValue> positionalParams(const std::vector<QString>& occurrences) const;
    void bindToMasterRow();
    void rebuildVisible();
    void settleCursor(int row);
    void scrolled();
    Row* currentRow() const;
    bool editing() const { return m_state == State::Edit || m_state == State::Insert; }
    void collectChanges(const Store& store, std::vector<Change>& out);
    void markDeleted(std::unique_ptr<Row> row, Store& store);
    static void acceptChanges(Store& store);
    static void restoreStore(Store& store);
    // What an apply writes for this set, worked out once per apply.
    struct WritePlan
    {
        QString table;
        QString quotedTable;
        std::vector<size_t> written;        // columns of the table
        std::vector<size_t> locators;       // columns that find a row
        std::vector<QString> quotedColumns; // by field, for the two lists
        std::unordered_map<std::string, QString> statements;  // by shape
    };
    QString targetTable() const;
    WritePlan writePlan() const;
    QString statementFor(const std::string& shape, const WritePlan& plan) const;
    void writeChange(const Change& change, WritePlan& plan);
    void checkBrowseMode();
    quint64 nextSeq();

    QString m_name;
    DbConnection* m_connection;
    QString m_commandText;
    QString m_positionalSql;
    std::vector<QString> m_occurrences;
    QStringList m_paramNames;
    std::map<QString, DbValue> m_params;
    QString m_updateTable;
    QStringList m_keyFields;
    QStringList m_displayOnly;
    QStringList m_readOnly;
    QHash<QString, QString> m_displayFormats;  // upper-case field name to format

    State m_state = State::Inactive;
    std::vector<DataSetField> m_fields;
    QHash<QString, int> m_fieldByName;  // upper-case name to index
    Store m_ownStore;
    Store* m_store = &m_ownStore;
    std::vector<Row*> m_visible;
    int m_cursor = 0;
    bool m_eof = true;
    bool m_bof = true;
    std::vector<DbValue> m_buffer;
    std::unique_ptr<Row> m_pendingInsert;
    quint64 m_loadOrder = 0;

    std::map<QString, Rule> m_rules;
    std::map<QString, Validator> m_validators;
    QStringList m_runningRules;
    Predicate m_filter;
    std::vector<std::pair<QString, Term>> m_sums;
    // Each sum's total over the stored values of the rows shown (a pending new
    // row left out), adjusted as rows are posted so that asking is not a walk
    // over every row. Exact: kept as a 128-bit count at the largest scale seen,
    // with how many terms have each scale so that the answer keeps the scale a
    // fresh walk would give. Invalid until walked once after the rows shown
    // change wholesale, and for good while a term is not an exact number.
    struct RunningSum
    {
        bool valid = false;
        __extension__ __int128 units = 0;
        int scale = 0;
        std::map<int, qint64> scales;
    };
    mutable std::vector<RunningSum> m_running;
    void invalidateSums();
    // Adds (sign 1) or takes out (sign -1) a stored row's terms.
    void adjustSums(const Row& row, int sign);
    static bool accumulate(RunningSum& total, const DbValue& term, int sign);
    static DbValue runningValue(const RunningSum& total);
    DbValue walkedSum(const Term& term) const;

    CachedDataSet* m_master = nullptr;
    std::vector<CachedDataSet*> m_details;
};
