/*
 * Puts a table model over a cached dataset that reads two rows from a temporary database. The
 * tests change the dataset directly or write through the model, then read the model back to see
 * that rows, text and edit flags follow. In two of them a model tester listens to the model's
 * signals, so a wrongly announced change aborts the run even where the values look right. Edits
 * stay pending in the dataset and are not applied to the database here.
 */
#include "data/CachedDataSet.h"
#include "data/DataSetTableModel.h"
#include "data/DbConnection.h"
#include "data/DbError.h"
#include "support/TempDatabase.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

namespace {

class DataSetTableModelTest : public ::testing::Test
{
protected:
    DataSetTableModelTest()
    {
        // Firebird needs the table committed before the inserts can use it. The first row stores
        // four characters in a CHAR(8), which must be shown without padding; the second stores a
        // NULL, which must be shown as empty text.
        db.runScript(QStringLiteral(
            "CREATE TABLE P (ID INTEGER NOT NULL PRIMARY KEY, NCM CHAR(8), PRECO NUMERIC(15,2), DESCRICAO VARCHAR(30));\n"
            "COMMIT;\n"
            "INSERT INTO P VALUES (1, '1234', 10.5, 'Açúcar');\n"
            "INSERT INTO P VALUES (2, NULL, 3, 'Café');\n"));
        db.pointAt(connection);
        set.setCommandText(QStringLiteral("select ID, NCM, PRECO, DESCRICAO from P order by ID"));
    }

    // The dataset holds a pointer to the connection, so it is declared last and destroyed first.
    TempDatabase db;
    DbConnection connection{QStringLiteral("main")};
    CachedDataSet set{QStringLiteral("cdsProdutos"), &connection};
};

TEST_F(DataSetTableModelTest, ShowsTheRowsAndStaysConsistentThroughEveryChange)
{
    DataSetTableModel model(&set);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 0);

    set.open();
    ASSERT_EQ(model.rowCount(), 2);
    ASSERT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("NCM"));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("1234"));
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), QStringLiteral("10,50"));
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QString());

    set.append();
    EXPECT_EQ(model.rowCount(), 3);
    set.cancel();
    set.setFilter([](const RecordView& r) { return r.value(QStringLiteral("ID")).toInt() == 2; });
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.data(model.index(0, 3)).toString(), QStringLiteral("Café"));
    set.clearFilter();
    // Without the filter, index 1 is again the row with ID 2; removing it leaves one row.
    set.moveTo(1);
    set.remove();
    EXPECT_EQ(model.rowCount(), 1);
    set.close();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(DataSetTableModelTest, EditsOnlyWhereTheGridAllowsAndThroughTheDataSet)
{
    DataSetTableModel model(&set);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setColumns({{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), true},
                      {QStringLiteral("NCM"), QStringLiteral("NCM"), false}});
    // Writing NCM on the second row turns "Café" into "Café *". The rule writes through the
    // dataset, so the column being read-only in the model does not stop it.
    set.setRule(QStringLiteral("NCM"), [](CachedDataSet& s) {
        s.setValue(QStringLiteral("DESCRICAO"), s.text(QStringLiteral("DESCRICAO")) + QStringLiteral(" *"));
    });
    set.open();
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);  // read-only grid
    model.setEditable(true);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);  // read-only column
    ASSERT_TRUE(model.flags(model.index(1, 1)) & Qt::ItemIsEditable);

    EXPECT_TRUE(model.setData(model.index(1, 1), QStringLiteral("17019900")));
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("17019900"));
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), QStringLiteral("Café *"));
    EXPECT_EQ(set.state(), CachedDataSet::State::Browse);
    EXPECT_TRUE(set.hasPendingChanges());
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Descrição"));
}

TEST_F(DataSetTableModelTest, ARefusedValueLeavesTheRowAsItWas)
{
    DataSetTableModel model(&set);
    model.setColumns({{QStringLiteral("PRECO"), QStringLiteral("Preço"), false}});
    model.setEditable(true);
    set.open();
    // "dez" is not a number. The error passes out through setData(), and the row must be back in
    // Browse with 10,50 and nothing pending.
    EXPECT_THROW(model.setData(model.index(0, 0), QStringLiteral("dez")), DbError);
    EXPECT_EQ(set.state(), CachedDataSet::State::Browse);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("10,50"));
    EXPECT_FALSE(set.hasPendingChanges());
}

} // namespace
