#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <vector>

class CachedDataSet;
class DbValue;
struct DataSetField;

// Shows a cached dataset in a grid: one column per chosen field, the rows the
// dataset shows (its filter applied). Editing a cell assigns and posts the
// value in the dataset, so its rules and validators run; nothing is written
// to the database until the dataset is applied.
class DataSetTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    struct Column
    {
        QString field;
        QString caption;
        bool readOnly = false;
    };

    explicit DataSetTableModel(CachedDataSet* dataSet, QObject* parent = nullptr);

    // Every field with its own name when never set.
    void setColumns(std::vector<Column> columns);
    // A grid is read-only unless made editable.
    void setEditable(bool editable);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // How a value reads in a grid: decimals with a comma, dates day first,
    // CHAR padding dropped.
    static QString displayText(const DbValue& value);
    // A number through the field's display format with the separators of the
    // default locale (the workstation's); displayText when it has none.
    static QString displayText(const DataSetField& field, const DbValue& value);

private:
    int fieldColumn(int column) const;
    void resetFromDataSet();

    CachedDataSet* m_dataSet;
    std::vector<Column> m_columns;
    bool m_columnsChosen = false;
    bool m_editable = false;
};
