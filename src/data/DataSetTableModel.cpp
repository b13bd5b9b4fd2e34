/*
 * Answers Qt's table model calls straight from the dataset: row counts, values and flags are read
 * afresh on each call, and only the column list and the editable flag are kept here. A view column
 * leads to a dataset field by name, through fieldColumn, so the methods work when columns and
 * fields are ordered differently. An edit runs the other way, from setData into the dataset's
 * edit, setValue and post. setData emits nothing itself; views hear of changes through the dataset
 * signals connected in the constructor.
 */
#include "data/DataSetTableModel.h"

#include "data/CachedDataSet.h"
#include "data/NumberFormat.h"

#include <QLocale>

DataSetTableModel::DataSetTableModel(CachedDataSet* dataSet, QObject* parent)
    : QAbstractTableModel(parent), m_dataSet(dataSet)
{
    // The dataset reports changes after making them, so structural changes
    // become a reset and value changes a dataChanged.
    connect(dataSet, &CachedDataSet::reset, this, &DataSetTableModel::resetFromDataSet);
    connect(dataSet, &CachedDataSet::rowInserted, this, &DataSetTableModel::resetFromDataSet);
    connect(dataSet, &CachedDataSet::rowRemoved, this, &DataSetTableModel::resetFromDataSet);
    // A row outside the present count, or a model without columns, has no valid index to report
    // and is passed over.
    connect(dataSet, &CachedDataSet::rowChanged, this, [this](int row) {
        if (row >= 0 && row < rowCount() && columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    resetFromDataSet();
}

// Without chosen columns the list is rebuilt on each reset, since the dataset may have other
// fields by then; the field's name doubles as the caption. Columns given to setColumns are kept.
void DataSetTableModel::resetFromDataSet()
{
    beginResetModel();
    if (!m_columnsChosen) {
        m_columns.clear();
        for (const DataSetField& f : m_dataSet->fields())
            m_columns.push_back({f.name, f.name, false});
    }
    endResetModel();
}

// An empty list also counts as chosen: the grid then has no columns, and later resets do not bring
// the fields back.
void DataSetTableModel::setColumns(std::vector<Column> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    m_columnsChosen = true;
    endResetModel();
}

void DataSetTableModel::setEditable(bool editable)
{
    m_editable = editable;
}

// Gives -1 for a column outside the list. The name is looked up on each call, so no index goes
// stale when the dataset's fields change; callers take a negative result as no field.
int DataSetTableModel::fieldColumn(int column) const
{
    if (column < 0 || column >= int(m_columns.size()))
        return -1;
    return m_dataSet->fieldIndex(m_columns[size_t(column)].field);
}

// A valid parent is a cell, and cells have no child rows. An inactive dataset counts as empty
// without being asked for its records.
int DataSetTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_dataSet->active())
        return 0;
    return m_dataSet->recordCount();
}

int DataSetTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

// Numbers get a decimal comma but no grouping: 123450 units at scale 2 read 1234,50. A double
// keeps 15 significant digits and may turn to exponent form when very large or small.
QString DataSetTableModel::displayText(const DbValue& value)
{
    switch (value.type()) {
    case DbType::Null: return {};
    case DbType::Decimal: return value.toDecimal().toString().replace(QLatin1Char('.'), QLatin1Char(','));
    case DbType::Double: return QString::number(value.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    case DbType::Date: return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case DbType::Timestamp: return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case DbType::Time: return value.toTime().toString(QStringLiteral("hh:mm:ss"));
    case DbType::Text: {
        QString text = value.toText();
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        return text;
    }
    case DbType::Blob: return QStringLiteral("(blob)");
    case DbType::Integer: return value.toText();
    }
    return {};
}

QVariant DataSetTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const int column = fieldColumn(index.column());
    if (column < 0)
        return {};
    const DbValue value = m_dataSet->valueAt(index.row(), column);
    // The editor gets the text without the display format, because that text comes back through
    // setData. A grouped 1.234,50 has two separators, which Decimal::parse refuses, while 1234,50
    // parses.
    return role == Qt::DisplayRole ? displayText(m_dataSet->fields()[size_t(column)], value) : displayText(value);
}

QVariant DataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < int(m_columns.size()) ? QVariant(m_columns[size_t(section)].caption)
                                                                : QVariant();
    return section + 1;
}

Qt::ItemFlags DataSetTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const int column = fieldColumn(index.column());
    // The model, the column and the field must each allow editing; one refusal is enough to lock
    // the cell.
    if (m_editable && column >= 0 && !m_columns[size_t(index.column())].readOnly &&
        !m_dataSet->fields()[size_t(column)].readOnly)
        result |= Qt::ItemIsEditable;
    return result;
}

bool DataSetTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The flags check also proves that the index is valid and its field exists, so the column
    // lookup below stays in range.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString& field = m_columns[size_t(index.column())].field;
    // Editing works on the dataset's current record, so the cell's row must become current first;
    // it stays current afterwards.
    if (m_dataSet->recNo() != index.row())
        m_dataSet->moveTo(index.row());
    m_dataSet->edit();
    try {
        const QString text = value.toString();
        // Clearing a cell assigns null, not an empty text. Other input goes in as text, whatever
        // the field's type.
        m_dataSet->setValue(field, text.isEmpty() ? DbValue() : DbValue(text));
        m_dataSet->post();
    } catch (...) {
        // The value was refused: the row stays as it was and the error goes
        // to the general handler.
        m_dataSet->cancel();
        throw;
    }
    return true;
}

QString DataSetTableModel::displayText(const DataSetField& field, const DbValue& value)
{
    QString plain;
    switch (value.type()) {
    case DbType::Integer: plain = value.toText(); break;
    case DbType::Decimal: plain = value.toDecimal().toString(); break;
    // Fixed notation, since an exponent would not fit a digit pattern: 1e20 is written out in
    // full.
    case DbType::Double: plain = QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest); break;
    default: break;
    }
    // Plain stays empty for nulls, texts, dates and blobs, so a display format affects numbers
    // only.
    if (field.displayFormat.isEmpty() || plain.isEmpty())
        return displayText(value);
    const QLocale locale;
    const QString decimalPoint = locale.decimalPoint();
    const QString groupSeparator = locale.groupSeparator();
    // The locale gives its separators as strings; formatNumber takes one character each, and
    // front() needs a string that is not empty.
    const QString formatted = formatNumber(field.displayFormat, plain, decimalPoint.isEmpty() ? QChar(u',') : decimalPoint.front(),
                                           groupSeparator.isEmpty() ? QChar(u'.') : groupSeparator.front());
    // Only a null result falls back to the plain form; an empty one that is not null is shown as
    // it is.
    return formatted.isNull() ? displayText(value) : formatted;
}
