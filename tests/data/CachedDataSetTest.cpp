/*
 * Exercises a data set that loads a query's rows into memory, lets them be edited there and writes
 * the changes back together. The fixture creates a master table and a detail table in a temporary
 * database and opens two ways into it: one connection for the sets, and another that plays a
 * second workstation and sees just what was committed. The usual path is open, edit or append,
 * setValue, post and applyUpdates, which also posts a row still being edited. Rules, validators,
 * sums, filters and master-detail links hook into that path, so many tests check both the rows in
 * memory and the rows stored.
 */
#include "data/CachedDataSet.h"
#include "data/DbConnection.h"
#include "data/DbError.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Starts each test from the same three PAI rows and three FILHO rows in a database of its own, so
// a test may change or delete them freely.
class CachedDataSetTest : public ::testing::Test
{
protected:
    CachedDataSetTest()
    {
        // The COMMIT stands between the tables and the rows because the inserts need tables
        // already committed. Several tests rely on these values: PAI 1 has items totalling 3 + 4 =
        // 7, PAI 2 has one of 5 and PAI 3 has none; row 1 lacks only OBS, while row 3 is NULL in
        // everything but ID and NOME.
        db.runScript(QStringLiteral(
            "CREATE TABLE PAI (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(10), OBS VARCHAR(20),"
            " VALOR NUMERIC(15,2) CHECK (VALOR >= 0), CODIGO CHAR(4), MEMO BLOB SUB_TYPE TEXT,"
            " DADOS BLOB SUB_TYPE 0, CHAVE VARCHAR(8) CHARACTER SET OCTETS);\n"
            "CREATE TABLE FILHO (ID INTEGER NOT NULL PRIMARY KEY, PAI_ID INTEGER NOT NULL REFERENCES PAI (ID),"
            " QTDE NUMERIC(15,4), PRECO NUMERIC(15,4), TOTAL NUMERIC(15,4), DESCONTO NUMERIC(15,4));\n"
            "COMMIT;\n"
            "INSERT INTO PAI VALUES (1, 'Açúcar', NULL, 10.50, 'A1', 'nota longa', x'00FF41', x'FF00');\n"
            "INSERT INTO PAI VALUES (2, 'Café', 'torrado', 3.25, 'B2', NULL, NULL, NULL);\n"
            "INSERT INTO PAI VALUES (3, 'Feijão', NULL, NULL, NULL, NULL, NULL, NULL);\n"
            "INSERT INTO FILHO VALUES (1, 1, 2, 1.5, 3, 0);\n"
            "INSERT INTO FILHO VALUES (2, 1, 1, 4, 4, 0);\n"
            "INSERT INTO FILHO VALUES (3, 2, 5, 1, 5, 0);\n"));
        db.pointAt(connection);
        db.pointAt(other);
        pai.setCommandText(QStringLiteral(
            "select ID, NOME, OBS, VALOR, CODIGO, MEMO, DADOS, CHAVE from PAI where ID >= :desde order by ID"));
        // Identifiers start at 1, so 0 loads every row. With the ordering by ID, the cursor stands
        // on row 1 after open, which many tests count on.
        pai.setParam(QStringLiteral("desde"), 0);
    }

    // Reads through the other connection, so work not yet committed by the sets stays invisible.
    // The query must return a row, because the first cell is taken directly.
    DbValue stored(const QString& sql) { return other.execute(sql).rows.at(0).at(0); }
    int count(const QString& table)
    {
        // The text is appended as it is, so callers may add a condition, as in "PAI WHERE ID = 5".
        return int(other.execute(QStringLiteral("SELECT COUNT(*) FROM ") + table).rows[0][0].toInt());
    }

    // Members are destroyed in reverse order: the set goes before the connection it points to, and
    // the database outlives both connections.
    TempDatabase db;
    DbConnection connection{QStringLiteral("main")};
    DbConnection other{QStringLiteral("other workstation")};
    CachedDataSet pai{QStringLiteral("cdsPai"), &connection};
};

TEST_F(CachedDataSetTest, TheLookupsOfOneAssignmentOrPostShareOneLogin)
{
    // Each lookup alone would attach and detach: an embedded database is
    // opened afresh every time, which is what a user typing would wait for.
    const auto lookup = [this] { return connection.execute(QStringLiteral("SELECT MAX(ID) FROM FILHO")).rows[0][0]; };
    // One assignment to VALOR leads to three lookups: two here, and a third from the rule on OBS
    // that the first inner assignment sets off.
    pai.setRule(QStringLiteral("VALOR"), [&](CachedDataSet& s) {
        s.setValue(QStringLiteral("OBS"), lookup().toText());
        s.setValue(QStringLiteral("CODIGO"), lookup().toText());
    });
    pai.setRule(QStringLiteral("OBS"), [&](CachedDataSet&) { lookup(); });
    pai.beforePost = [&](CachedDataSet&) { lookup(); };
    pai.afterPost = [&](CachedDataSet&) { lookup(); };
    pai.open();
    pai.edit();
    // Taken after open, which needs a login of its own.
    const int before = connection.activity().attachAttempts;
    // A Decimal is a count of units and a scale, so {700, 2} is 7.00.
    pai.setValue(QStringLiteral("VALOR"), Decimal{700, 2});
    EXPECT_EQ(connection.activity().attachAttempts, before + 1);
    EXPECT_FALSE(connection.connected());
    pai.post();
    // One more login serves the lookups of both beforePost and afterPost.
    EXPECT_EQ(connection.activity().attachAttempts, before + 2);
    EXPECT_FALSE(connection.connected());
    EXPECT_EQ(pai.text(QStringLiteral("OBS")), QStringLiteral("3"));
}

TEST_F(CachedDataSetTest, LoadsEveryRowWithNamedParametersAndReopens)
{
    CachedDataSet set(QStringLiteral("cdsAux"), &connection);
    // Parameter names ignore case, so :id and :ID are one parameter. With ID 1 and Café, row 1
    // matches by its key and row 2 by its name.
    set.setCommandText(QStringLiteral("select ID, NOME from PAI where ID = :id or (NOME = :nome and ID <> :ID) order by ID"));
    EXPECT_EQ(set.paramNames(), (QStringList{QStringLiteral("ID"), QStringLiteral("NOME")}));
    set.setParam(QStringLiteral("Id"), 1);
    set.setParam(QStringLiteral("nome"), QStringLiteral("Café"));
    set.open();
    ASSERT_EQ(set.recordCount(), 2);
    EXPECT_EQ(set.value(QStringLiteral("nome")).toText(), QStringLiteral("Açúcar"));
    set.next();
    EXPECT_EQ(set.value(QStringLiteral("ID")).toInt(), 2);
    // There is no third row, so the cursor stays on the second and eof becomes true.
    set.next();
    EXPECT_TRUE(set.eof());

    set.close();
    // The name given before is kept across close: row 3 now matches by key and row 2 still by
    // name, and row 2 comes first in the order.
    set.setParam(QStringLiteral("ID"), 3);
    set.open();
    ASSERT_EQ(set.recordCount(), 2);
    EXPECT_EQ(set.value(QStringLiteral("ID")).toInt(), 2);

    // A name the command does not contain is refused rather than ignored.
    EXPECT_THROW(set.setParam(QStringLiteral("outro"), 1), DbError);
    EXPECT_FALSE(connection.connected());
}

TEST_F(CachedDataSetTest, FieldsComeFromTheResultMetadata)
{
    // The starred columns take their width, scale and NOT NULL from the table; DOBRO is an
    // expression with no column behind it, so it comes out read-only.
    pai.setCommandText(QStringLiteral("select p.*, VALOR * 2 as DOBRO from PAI p where ID >= :desde"));
    pai.open();
    EXPECT_EQ(pai.field(QStringLiteral("id")).required, true);
    EXPECT_EQ(pai.field(QStringLiteral("NOME")).width, 10);
    EXPECT_EQ(pai.field(QStringLiteral("NOME")).required, false);
    EXPECT_EQ(pai.field(QStringLiteral("VALOR")).type, DbType::Decimal);
    EXPECT_EQ(pai.field(QStringLiteral("VALOR")).scale, 2);
    EXPECT_TRUE(pai.field(QStringLiteral("CODIGO")).fixedLength);
    EXPECT_TRUE(pai.field(QStringLiteral("MEMO")).textBlob);
    EXPECT_TRUE(pai.field(QStringLiteral("DOBRO")).readOnly);
    EXPECT_THROW(pai.field(QStringLiteral("NADA")), DbError);
}

TEST_F(CachedDataSetTest, AnExpressionMarkedDisplayOnlyIsAMarkAssignedInMemoryAndNeverWritten)
{
    pai.setCommandText(QStringLiteral("select p.*, cast('N' as char(1)) as MARCA from PAI p where ID >= :desde order by ID"));
    pai.setDisplayOnly(QStringLiteral("MARCA"));
    pai.open();
    EXPECT_FALSE(pai.field(QStringLiteral("MARCA")).readOnly);
    pai.edit();
    pai.setValue(QStringLiteral("MARCA"), QStringLiteral("S"));
    pai.setValue(QStringLiteral("NOME"), QStringLiteral("Mascavo"));
    pai.post();
    // The filter sees the value held in memory, so it keeps only the row just marked.
    pai.setFilter([](const RecordView& row) { return row.value(QStringLiteral("MARCA")).toText() == QLatin1String("S"); });
    EXPECT_EQ(pai.recordCount(), 1);
    pai.clearFilter();
    // The row is pending with both MARCA and NOME changed; only NOME has a column in the table to
    // go to.
    ASSERT_TRUE(pai.applyUpdates().applied);
    EXPECT_EQ(stored(QStringLiteral("SELECT NOME FROM PAI WHERE ID = 1")).toText(), QStringLiteral("Mascavo"));

    // Marked read-only as well, or not marked at all, it cannot be assigned.
    pai.setReadOnly(QStringLiteral("MARCA"));
    // Read-only wins over display-only, and the flag takes effect on a set that is already open.
    pai.edit();
    EXPECT_THROW(pai.setValue(QStringLiteral("MARCA"), QStringLiteral("S")), DbError);
    pai.cancel();
    pai.setReadOnly(QStringLiteral("MARCA"), false);
    // Without the mark the expression falls back to the read-only state its metadata gives it.
    pai.setDisplayOnly(QStringLiteral("MARCA"), false);
    pai.edit();
    EXPECT_THROW(pai.setValue(QStringLiteral("MARCA"), QStringLiteral("S")), DbError);
}

// A text wider than its field is refused, naming the field, the text's length
// and the width, and the field keeps its value; blanks past the width are all
// a text may lose.
TEST_F(CachedDataSetTest, TextWiderThanItsFieldIsRefusedNotCut)
{
    pai.open();
    pai.edit();
    try {
        pai.setValue(QStringLiteral("NOME"), QStringLiteral("Farinha de mandioca"));
        // Reached only when the assignment was accepted; without it the test would pass with no
        // exception at all.
        ADD_FAILURE() << "aceito";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("O campo NOME recebeu um texto de 19 caracteres, e ele comporta 10."));
    }
    EXPECT_EQ(pai.text(QStringLiteral("NOME")), QStringLiteral("Açúcar"));
    // Thirteen characters, of which the last three are blanks: the first ten fit the column
    // exactly, so nothing but blanks is lost.
    pai.setValue(QStringLiteral("NOME"), QStringLiteral("Farinha de   "));
    EXPECT_EQ(pai.text(QStringLiteral("NOME")), QStringLiteral("Farinha de"));
    // Text is read with a decimal comma and rounded to the scale of the field: 7,125 becomes 713
    // units at scale 2, which is 7.13.
    pai.setValue(QStringLiteral("VALOR"), QStringLiteral("7,125"));
    EXPECT_EQ(pai.value(QStringLiteral("VALOR")).toDecimal(), (Decimal{713, 2}));
    // No post comes first; the apply posts the row being edited.
    ASSERT_TRUE(pai.applyUpdates().applied);
    EXPECT_EQ(stored(QStringLiteral("SELECT NOME FROM PAI WHERE ID = 1")).toText(), QStringLiteral("Farinha de"));
    EXPECT_EQ(stored(QStringLiteral("SELECT VALOR FROM PAI WHERE ID = 1")).toText(), QStringLiteral("7.13"));
}

// A character the database's code page lacks would be stored as '?': the
// text is refused where it is assigned, naming the field and the character,
// and a statement sent with it is refused too. Nothing is stored either way.
TEST_F(CachedDataSetTest, TextTheDatabaseCannotHoldIsRefusedNotChanged)
{
    const struct
    {
        const char* campo;
        QString texto;
        const char* mensagem;
    } casos[] = {
        {"NOME", QStringLiteral("Złoty"), "O campo NOME contém o caractere \"ł\" (U+0142), que o banco de dados não consegue guardar."},
        {"OBS", QStringLiteral("Chá 中"), "O campo OBS contém o caractere \"中\" (U+4E2D), que o banco de dados não consegue guardar."},
        {"MEMO", QStringLiteral("ok ") + QString::fromUcs4(U"\U0001F600"),
         "O campo MEMO contém o caractere \"\U0001F600\" (U+1F600), que o banco de dados não consegue guardar."},
    };
    pai.open();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        pai.edit();
        // Kept to show that a refused assignment leaves the field as it was, for MEMO the text
        // "nota longa".
        const DbValue antes = pai.value(QString::fromLatin1(c.campo));
        try {
            pai.setValue(QString::fromLatin1(c.campo), c.texto);
            ADD_FAILURE() << "aceito";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.mensagem));
        }
        EXPECT_EQ(pai.value(QString::fromLatin1(c.campo)), antes);
        // Leaves editing, so the next case starts from an untouched row.
        pai.cancel();
    }
    EXPECT_FALSE(pai.hasPendingChanges());
    // Everything the code page has is taken as it is.
    pai.edit();
    // The euro sign is the telling character: Windows-1252 has it and ISO-8859-1 does not.
    pai.setValue(QStringLiteral("OBS"), QStringLiteral("Feijão € 5,00"));
    ASSERT_TRUE(pai.applyUpdates().applied);
    EXPECT_EQ(stored(QStringLiteral("SELECT OBS FROM PAI WHERE ID = 1")).toText(), QStringLiteral("Feijão € 5,00"));

    try {
        // A bare statement has no field to name, so the message gives the position of the value,
        // here the first.
        connection.execute(QStringLiteral("UPDATE PAI SET NOME = ? WHERE ID = ?"), {QStringLiteral("Złoty"), 2});
        ADD_FAILURE() << "aceito";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("O 1º valor do comando contém o caractere \"ł\" (U+0142), que o banco de "
                                              "dados não consegue guardar."));
    }
    EXPECT_EQ(stored(QStringLiteral("SELECT NOME FROM PAI WHERE ID = 2")).toText(), QStringLiteral("Café"));
}

TEST_F(CachedDataSetTest, ApplyStoresEveryChangeOrNoneAndKeepsThemForARetry)
{
    pai.open();
    pai.edit();
    pai.setValue(QStringLiteral("NOME"), QStringLiteral("Mascavo"));
    pai.post();
    pai.append();
    pai.setValue(QStringLiteral("ID"), 4);
    pai.setValue(QStringLiteral("NOME"), QStringLiteral("Arroz"));
    pai.post();
    // Leaves the new row, which is already posted, for the row that will be refused. Its edit
    // stays open, and the apply has to post it.
    pai.locate({QStringLiteral("ID")}, {2});
    pai.edit();
    pai.setValue(QStringLiteral("VALOR"), Decimal{-100, 2});  // the check constraint refuses it

    // Three changes go out together, an update, an insert and the update that breaks the
    // constraint, and the last undoes the other two.
    const CachedDataSet::ApplyResult failed = pai.applyUpdates();
    EXPECT_FALSE(failed.applied);
    // Either the constraint's name or the word check is accepted, so the test does not hang on the
    // exact wording.
    EXPECT_TRUE(failed.error.contains(QStringLiteral("CK_"), Qt::CaseInsensitive) ||
                failed.error.contains(QStringLiteral("check"), Qt::CaseInsensitive))
        << failed.error.toStdString();
    EXPECT_EQ(stored(QStringLiteral("SELECT NOME FROM PAI WHERE ID = 1")).toText(), QStringLiteral("Açúcar"));
    EXPECT_EQ(count(QStringLiteral("PAI")), 3);
    EXPECT_FALSE(connection.connected());

    // The changes are still pending: mend the refused one and apply again.
    ASSERT_TRUE(pai.hasPendingChanges());
    // The row is located again instead of relying on where the failed apply left the cursor.
    ASSERT_TRUE(pai.locate({QStringLiteral("ID")}, {2}));
    pai.edit();
    pai.setValue(QStringLiteral("VALOR"), Decimal{100, 2});
    ASSERT_TRUE(pai.applyUpdates().applied);
    EXPECT_FALSE(pai.hasPendingChanges());
    EXPECT_EQ(stored(QStringLiteral("SELECT NOME FROM PAI WHERE ID = 1")).toText(), QStringLiteral("Mascavo"));
    EXPECT_EQ(stored(QStringLiteral("SELECT NOME FROM PAI WHERE ID = 4")).toText(), QStringLiteral("Arroz"));
    EXPECT_EQ(stored(QStringLiteral("SELECT VALOR FROM PAI WHERE ID = 2")).toText(), QStringLiteral("1.00"));
}

TEST_F(CachedDataSetTest, InsideACallersTransactionTheApplyIsStoredOrUndoneWithTheCallersStatements)
{
    struct Case
    {
        const char* name;
        bool commit;
        const char* nomeEsperado;
        int filhosEsperados;
    };
    // The extra item makes 4 after the commit; the rollback takes it away along with the new name
    // and leaves 3.
    for (const Case& c : {Case{"commit", true, "Mascavo", 4}, Case{"rollback", false, "Açúcar", 3}}) {
        SCOPED_TRACE(c.name);
        pai.open();
        pai.edit();
        pai.setValue(QStringLiteral("NOME"), QStringLiteral("Mascavo"));
        // Started before the apply, which then joins this transaction instead of opening and
        // committing its own. That is why it is still open afterwards.
        connection.startTransaction();
        ASSERT_TRUE(pai.applyUpdates().applied);
        EXPECT_TRUE(connection.inTransaction());
        connection.execute(QStringLiteral("INSERT INTO FILHO (ID, PAI_ID) VALUES (9, 1)"));
        // Nothing is visible to another workstation before the caller ends it.
        EXPECT_EQ(stored(QStringLiteral("SELECT NOME FROM PAI WHERE ID = 1")).toText(), QStringLiteral("Açúcar"));
        c.commit ? connection.commit() : connection.rollback();
        // Closed so that the next open reads the rows afresh, whichever way the transaction ended.
        pai.close();
        EXPECT_EQ(stored(QStringLiteral("SELECT NOME FROM PAI WHERE ID = 1")).toText(), QString::fromUtf8(c.nomeEsperado));
        EXPECT_EQ(count(QStringLiteral("FILHO")), c.filhosEsperados);
        EXPECT_FALSE(connection.connected());
        // Puts the tables back for the next case; after the rollback both statements change
        // nothing.
        other.execute(QStringLiteral("DELETE FROM FILHO WHERE ID = 9"));
        other.execute(QStringLiteral("UPDATE PAI SET NOME = 'Açúcar' WHERE ID = 1"));
    }

    // A refusal leaves the caller's transaction open, its earlier work in it.
    pai.open();
    // The caller's insert comes before the apply, so an apply that rolled back the whole
    // transaction would lose it.
    connection.startTransaction();
    connection.execute(QStringLiteral("INSERT INTO FILHO (ID, PAI_ID) VALUES (9, 1)"));
    pai.edit();
    pai.setValue(QStringLiteral("VALOR"), Decimal{-100, 2});
    EXPECT_FALSE(pai.applyUpdates().applied);
    ASSERT_TRUE(connection.inTransaction());
    // Counted through the same connection, which sees its own uncommitted insert: 3 + 1 = 4. The
    // other connection would still answer 3.
    EXPECT_EQ(connection.execute(QStringLiteral("SELECT COUNT(*) FROM FILHO")).rows[0][0].toInt(), 4);
    connection.rollback();
    EXPECT_EQ(count(QStringLiteral("FILHO")), 3);
}

TEST_F(CachedDataSetTest, ARowChangedByAnotherWorkstationIsRefused)
{
    pai.open();
    QStringList events;
    // Both handlers write to one list, so the test also fixes their order: the update error comes
    // first and carries the message, then the reconcile error.
    pai.onUpdateError = [&](CachedDataSet&, const DbError& e) { events << QStringLiteral("update: ") + e.message(); };
    pai.onReconcileError = [&](CachedDataSet&, const DbError&) { events << QStringLiteral("reconcile"); };
    pai.edit();
    pai.setValue(QStringLiteral("NOME"), QStringLiteral("primeiro"));
    // Moving the cursor posts the edit of the first row, so no post is needed before it.
    pai.next();
    pai.edit();
    pai.setValue(QStringLiteral("NOME"), QStringLiteral("segundo"));
    pai.post();

    // OBS is not a column this set changed. No key fields are named here, so the row is located by
    // the values it was read with, and a change in any of them makes it count as changed.
    other.execute(QStringLiteral("UPDATE PAI SET OBS = 'mudou' WHERE ID = 2"));
    EXPECT_FALSE(pai.applyUpdates().applied);
    // The first row had no conflict of its own; its update was undone with the refused one.
    EXPECT_EQ(stored(QStringLiteral("SELECT NOME FROM PAI WHERE ID = 1")).toText(), QStringLiteral("Açúcar"));
    ASSERT_EQ(events.size(), 2);
    EXPECT_TRUE(events[0].contains(QStringLiteral("alterado ou excluído por outro usuário"))) << events[0].toStdString();
    EXPECT_EQ(events[1], QStringLiteral("reconcile"));

    // Dropping the pending changes shows the rows as they were read.
    pai.cancelUpdates();
    EXPECT_FALSE(pai.hasPendingChanges());
    pai.first();
    EXPECT_EQ(pai.text(QStringLiteral("NOME")), QStringLiteral("Açúcar"));
}

TEST_F(CachedDataSetTest, RowsWithNullOriginalsAndPaddedCharsAreLocated)
{
    pai.open();
    // This row is NULL in most columns. In SQL a comparison with NULL is never true, so the
    // condition that locates it must treat NULL originals apart.
    ASSERT_TRUE(pai.locate({QStringLiteral("NOME")}, {QStringLiteral("Feijão")}));
    pai.edit();
    pai.setValue(QStringLiteral("OBS"), QStringLiteral("carioca"));
    ASSERT_TRUE(pai.locate({QStringLiteral("CODIGO")}, {QStringLiteral("B2")}));  // stored as 'B2  '
    pai.edit();
    pai.setValue(QStringLiteral("NOME"), QStringLiteral("Café moído"));
    const CachedDataSet::ApplyResult result = pai.applyUpdates();
    ASSERT_TRUE(result.applied) << result.error.toStdString();
    EXPECT_EQ(stored(QStringLiteral("SELECT OBS FROM PAI WHERE ID = 3")).toText(), QStringLiteral("carioca"));
    EXPECT_EQ(stored(QStringLiteral("SELECT NOME FROM PAI WHERE ID = 2")).toText(), QStringLiteral("Café moído"));

    // A row read with NULLs is deleted all the same.
    other.execute(QStringLiteral("INSERT INTO PAI (ID) VALUES (5)"));
    // The row was inserted by the other connection, so the set must read again before it can find
    // it.
    pai.close();
    pai.open();
    ASSERT_TRUE(pai.locate({QStringLiteral("ID")}, {5}));
    pai.remove();
    ASSERT_TRUE(pai.applyUpdates().applied);
    EXPECT_EQ(count(QStringLiteral("PAI WHERE ID = 5")), 0);
    EXPECT_EQ(pai.recordCount(), 3);
}

TEST_F(CachedDataSetTest, AnUpdateWritesOnlyTheChangedColumns)
{
    // With the key named, the row is located by ID alone, so the other workstation's change to OBS
    // does not refuse the update. Writing back every column would have overwritten that change;
    // only NOME is sent.
    pai.setKeyFields({QStringLiteral("ID")});
    pai.open();
    other.execute(QStringLiteral("UPDATE PAI SET OBS = 'de outro caixa' WHERE ID = 1"));
    pai.edit();
    pai.setValue(QStringLiteral("NOME"), QStringLiteral("Demerara"));
    pai.post();
    ASSERT_TRUE(pai.applyUpdates().applied);
    EXPECT_EQ(stored(QStringLiteral("SELECT NOME || ' / ' || OBS FROM PAI WHERE ID = 1")).toText(),
              QStringLiteral("Demerara / de outro caixa"));
}

TEST_F(CachedDataSetTest, EditingAnEmptySetStartsANewRow)
{
    // No row has an identifier this high, so the set opens empty.
    pai.setParam(QStringLiteral("desde"), 99);
    pai.open();
    ASSERT_TRUE(pai.isEmpty());
    pai.edit();
    EXPECT_EQ(pai.state(), CachedDataSet::State::Insert);
    // The refused post leaves the new row in place, so the missing value can be filled in below.
    EXPECT_THROW(pai.post(), DbError);  // ID is required
    pai.setValue(QStringLiteral("ID"), 99);
    pai.setValue(QStringLiteral("NOME"), QStringLiteral("Novo"));
    ASSERT_TRUE(pai.applyUpdates().applied);
    EXPECT_EQ(stored(QStringLiteral("SELECT NOME FROM PAI WHERE ID = 99")).toText(), QStringLiteral("Novo"));
}

TEST_F(CachedDataSetTest, CancelDropsTheEditAndAnUnpostedNewRow)
{
    pai.open();
    pai.edit();
    pai.setValue(QStringLiteral("NOME"), QStringLiteral("x"));
    pai.cancel();
    EXPECT_EQ(pai.text(QStringLiteral("NOME")), QStringLiteral("Açúcar"));
    pai.append();
    // A new row counts as soon as it is appended, before any post.
    EXPECT_EQ(pai.recordCount(), 4);
    pai.cancel();
    EXPECT_EQ(pai.recordCount(), 3);
    EXPECT_FALSE(pai.hasPendingChanges());
    // After the cancel the set is back to browsing, and a value can be assigned only while editing
    // or inserting.
    EXPECT_THROW(pai.setValue(QStringLiteral("NOME"), QStringLiteral("x")), DbError);
}

TEST_F(CachedDataSetTest, RulesRunOnAssignmentAndChainAtOnce)
{
    CachedDataSet itens(QStringLiteral("cdsItens"), &connection);
    itens.setCommandText(QStringLiteral("select * from FILHO where PAI_ID = :pai order by ID"));
    itens.setParam(QStringLiteral("pai"), 1);
    QStringList log;
    // Both factors have four decimals, so the product has eight and is divided by 10000: 4 x 1.5
    // is 40000 x 15000 / 10000 = 60000 units, that is 6.0000.
    itens.setRule(QStringLiteral("QTDE"), [&log](CachedDataSet& s) {
        // The assigned column reads as its new value, the others as they are.
        s.setValue(QStringLiteral("TOTAL"),
                   Decimal{s.value(QStringLiteral("QTDE")).toDecimal().units * s.value(QStringLiteral("PRECO")).toDecimal().units / 10000, 4});
        log << QStringLiteral("QTDE depois de TOTAL=") + s.text(QStringLiteral("DESCONTO"));
    });
    // Set off by the assignment inside the rule of QTDE, it takes a tenth of the total: 60000
    // units give 6000, that is 0.6000.
    itens.setRule(QStringLiteral("TOTAL"), [&log](CachedDataSet& s) {
        const Decimal total = s.value(QStringLiteral("TOTAL")).toDecimal();
        s.setValue(QStringLiteral("DESCONTO"), Decimal{total.units / 10, 4});
        log << QStringLiteral("TOTAL");
    });
    // Runs before the value is stored, so throwing here keeps the old one. NULL is let through
    // because it has no amount to compare.
    itens.setValidator(QStringLiteral("PRECO"), [](CachedDataSet&, const DbValue& v) {
        if (!v.isNull() && v.toDecimal().units < 0)
            throw DbError(QStringLiteral("Preço negativo"));
    });
    itens.open();
    itens.edit();
    itens.setValue(QStringLiteral("QTDE"), 4);
    // The rule of TOTAL finishes inside the assignment that caused it, so it logs first and the
    // rule of QTDE already reads the new DESCONTO.
    EXPECT_EQ(log, (QStringList{QStringLiteral("TOTAL"), QStringLiteral("QTDE depois de TOTAL=0.6000")}));
    EXPECT_EQ(itens.value(QStringLiteral("TOTAL")).toDecimal().toString(), QStringLiteral("6.0000"));

    EXPECT_THROW(itens.setValue(QStringLiteral("PRECO"), -1), DbError);
    EXPECT_EQ(itens.value(QStringLiteral("PRECO")).toDecimal().toString(), QStringLiteral("1.5000"));
}

TEST_F(CachedDataSetTest, BeforePostCanRefuseAndAfterScrollFollowsTheCursor)
{
    int scrolls = 0;
    // Set before open, because placing the cursor on the first row counts as a scroll. The three
    // are open, next and locate.
    pai.afterScroll = [&scrolls](CachedDataSet&) { ++scrolls; };
    pai.beforePost = [](CachedDataSet& s) {
        if (s.text(QStringLiteral("NOME")).isEmpty())
            throw DbError(QStringLiteral("Informe o nome"));
    };
    pai.open();
    pai.next();
    pai.locate({QStringLiteral("ID")}, {3});
    pai.next();  // already on the last row: no move
    EXPECT_EQ(scrolls, 3);
    EXPECT_TRUE(pai.eof());

    pai.edit();
    pai.setValue(QStringLiteral("NOME"), DbValue());
    EXPECT_THROW(pai.post(), DbError);
    // A refused post keeps the row in editing with its values, so the user can correct it.
    EXPECT_EQ(pai.state(), CachedDataSet::State::Edit);
}

TEST_F(CachedDataSetTest, ADetailPostedByTheApplyStillUpdatesItsMasterInTheSameApply)
{
    // The master keeps the sum of its items, rebuilt after each item is posted.
    CachedDataSet filhos(QStringLiteral("cdsFilhos"), &connection);
    // The set has a master, so :ID is filled from the master's current row and setParam is not
    // called.
    filhos.setCommandText(QStringLiteral("select ID, PAI_ID, TOTAL from FILHO where PAI_ID = :ID order by ID"));
    filhos.setMaster(&pai);
    filhos.addSum(QStringLiteral("total"), QStringLiteral("TOTAL"));
    int posts = 0;
    // Runs once the item is posted and the set is browsing again, and puts the master into editing
    // with the new sum. An apply must therefore post the details before it gathers the master's
    // changes, or this last total would be left behind.
    filhos.afterPost = [&posts](CachedDataSet& s) {
        ++posts;
        EXPECT_EQ(s.state(), CachedDataSet::State::Browse);
        s.master()->edit();
        s.master()->setValue(QStringLiteral("VALOR"), s.sum(QStringLiteral("total")));
    };
    pai.open();
    filhos.open();
    filhos.edit();
    // {125, 1} is 12.5, so the items now add up to 12.5 + 4 = 16.5.
    filhos.setValue(QStringLiteral("TOTAL"), Decimal{125, 1});
    filhos.post();
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(pai.state(), CachedDataSet::State::Edit);
    filhos.edit();
    filhos.setValue(QStringLiteral("TOTAL"), Decimal{20, 0});
    // Left in editing: the apply posts it, and the master's new total goes too.
    ASSERT_TRUE(pai.applyUpdates().applied);
    EXPECT_EQ(posts, 2);
    // The item left in editing holds 20 and the other 4, and VALOR keeps two decimals.
    EXPECT_EQ(stored(QStringLiteral("SELECT VALOR FROM PAI WHERE ID = 1")).toDecimal().toString(), QStringLiteral("24.00"));
}

TEST_F(CachedDataSetTest, ASetCreatedInMemoryTakesRowsAndNeverWrites)
{
    // With no connection the set has no table behind it, so its fields are described by hand
    // instead of coming from a query.
    CachedDataSet memoria(QStringLiteral("cdsMemoria"));
    DataSetField nome;
    nome.name = QStringLiteral("NOME");
    nome.type = DbType::Text;
    nome.width = 6;
    DataSetField valor;
    valor.name = QStringLiteral("VALOR");
    valor.type = DbType::Decimal;
    valor.scale = 2;
    memoria.createDataSet({nome, valor});
    EXPECT_TRUE(memoria.active());
    EXPECT_TRUE(memoria.isEmpty());
    memoria.append();
    memoria.setValue(QStringLiteral("nome"), QStringLiteral("Feijão"));
    // 12.345 is rounded to the two decimals of the field.
    memoria.setValue(QStringLiteral("VALOR"), Decimal{12345, 3});
    memoria.post();
    EXPECT_EQ(memoria.text(QStringLiteral("NOME")), QStringLiteral("Feijão"));
    EXPECT_EQ(memoria.value(QStringLiteral("VALOR")).toDecimal().toString(), QStringLiteral("12.35"));
    EXPECT_THROW(memoria.applyUpdates(), DbError);
    // Creating the set again drops the rows it held.
    memoria.createDataSet({nome, valor});
    EXPECT_TRUE(memoria.isEmpty());
}

TEST_F(CachedDataSetTest, FilterSumsAndLocateWorkOnTheRowsShown)
{
    pai.addSum(QStringLiteral("total"), QStringLiteral("VALOR"));
    pai.open();
    // 10.50 + 3.25; the NULL of the third row is skipped.
    EXPECT_EQ(pai.sum(QStringLiteral("total")).toDecimal().toString(), QStringLiteral("13.75"));

    pai.setFilter([](const RecordView& row) { return !row.value(QStringLiteral("VALOR")).isNull(); });
    EXPECT_EQ(pai.recordCount(), 2);
    // Row 3 exists but the filter hides it, so it cannot be located.
    EXPECT_FALSE(pai.locate({QStringLiteral("ID")}, {3}));
    pai.last();
    pai.edit();
    pai.setValue(QStringLiteral("VALOR"), Decimal{1000, 2});
    // The row being edited counts with its new value before it is posted: 10.50 + 10.00. Sum names
    // ignore case, like field names.
    EXPECT_EQ(pai.sum(QStringLiteral("TOTAL")).toDecimal().toString(), QStringLiteral("20.50"));
    // The row no longer meets the filter from here on, but it stays shown until it is posted.
    pai.setValue(QStringLiteral("VALOR"), DbValue());
    pai.post();  // no longer passes the filter
    EXPECT_EQ(pai.recordCount(), 1);

    pai.clearFilter();
    EXPECT_EQ(pai.recordCount(), 3);
    pai.setFilter([](const RecordView&) { return false; });
    // With no row shown the answer is NULL, not zero.
    EXPECT_TRUE(pai.sum(QStringLiteral("total")).isNull());
}

// What a sum must answer: every term of the rows shown (the edited row with
// its new values) added exactly, with the largest scale among them.
QString sumOfShown(const CachedDataSet& set, const std::function<DbValue(int row)>& term)
{
    std::int64_t units = 0;  // at four decimals
    // Stays at -1 when there is no row or every term is NULL, which makes the answer NULL.
    int scale = -1;
    for (int r = 0; r < set.recordCount(); ++r) {
        const DbValue value = term(r);
        if (value.isNull())
            continue;
        const Decimal d = value.type() == DbType::Integer ? Decimal{value.toInt(), 0} : value.toDecimal();
        // Bringing the terms to four decimals lets them be added as integers. Terms must not have
        // more decimals than that.
        units += d.rescaled(4).units;
        scale = std::max(scale, d.scale);
    }
    if (scale < 0)
        return QStringLiteral("NULL");
    // Brings the sum back to the largest scale met: 1 and 3 as whole numbers add up to 40000 units
    // and are divided by 10000, giving "4". The division is exact because no term had more
    // decimals than that scale.
    std::int64_t divisor = 1;
    for (int i = scale; i < 4; ++i)
        divisor *= 10;
    return Decimal{units / divisor, scale}.toString();
}

// Compares as text so that the scale counts too: 7 and 7.0000 differ, and NULL is not taken for
// zero.
QString shown(const DbValue& value)
{
    return value.isNull() ? QStringLiteral("NULL") : value.toDecimal().toString();
}

TEST_F(CachedDataSetTest, SumsFollowEveryKindOfChangeExactly)
{
    CachedDataSet itens(QStringLiteral("cdsItens"), &connection);
    itens.setCommandText(QStringLiteral("select ID, PAI_ID, QTDE, TOTAL from FILHO order by ID"));
    itens.addSum(QStringLiteral("total"), QStringLiteral("TOTAL"));
    // Odd rows count their whole identifier, even rows their total: the
    // answer's scale depends on which rows are shown.
    const auto misto = [](const DbValue& id, const DbValue& total) {
        return id.toInt() % 2 ? DbValue(Decimal{id.toInt(), 0}) : total;
    };
    // A sum may also take a function of the row instead of a field name. With only rows 1 and 3
    // shown this one is 4 at scale 0; row 2 adds 4.0000 and makes it 8.0000, so hiding a row must
    // bring the scale down again.
    itens.addSum(QStringLiteral("misto"), [&misto](const RecordView& row) {
        return misto(row.value(QStringLiteral("ID")), row.value(QStringLiteral("TOTAL")));
    });
    itens.open();
    const int id = itens.fieldIndex(QStringLiteral("ID"));
    const int total = itens.fieldIndex(QStringLiteral("TOTAL"));

    // The seed is fixed, so a failing step can be repeated. The remainder is used instead of a
    // standard distribution, whose results may differ between libraries.
    std::mt19937 random(20261215);
    const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    // NULL about once in eight, otherwise from -50.0000 to 149.9999, so terms of both signs and
    // missing ones mix.
    const auto amount = [&]() -> DbValue {
        if (pick(8) == 0)
            return {};
        return Decimal{std::int64_t(pick(2000000)) - 500000, 4};
    };
    int nextId = 10;
    for (int step = 0; step < 400; ++step) {
        // Out of ten, three append, three edit, one removes, one switches the filter and one
        // cancels; the last cancels every pending change one time in four and otherwise posts. An
        // edit or removal drawn on an empty set ends in that last branch too. Rows are left in
        // editing on purpose, so the sums are checked in the middle of an edit as well.
        const int op = pick(10);
        if (op <= 2) {
            itens.append();
            // Starts above the stored identifiers and never repeats one, so no insert can clash
            // when everything is applied at the end.
            itens.setValue(QStringLiteral("ID"), nextId++);
            itens.setValue(QStringLiteral("PAI_ID"), 1);
            itens.setValue(QStringLiteral("TOTAL"), amount());
        } else if (op <= 5 && !itens.isEmpty()) {
            itens.moveTo(pick(itens.recordCount()));
            itens.edit();
            itens.setValue(QStringLiteral("TOTAL"), amount());
        } else if (op == 6 && !itens.isEmpty()) {
            itens.moveTo(pick(itens.recordCount()));
            itens.remove();
        } else if (op == 7) {
            if (itens.filtered())
                itens.clearFilter();
            else
                itens.setFilter([](const RecordView& row) { return row.value(QStringLiteral("ID")).toInt() % 3 != 0; });
        } else if (op == 8) {
            itens.cancel();
        } else if (pick(4) == 0) {
            itens.cancelUpdates();
        } else {
            itens.post();
        }
        SCOPED_TRACE(step);
        // Stops at the first step that differs, since the steps after it would only repeat the
        // difference. The expected side adds the shown rows from scratch.
        ASSERT_EQ(shown(itens.sum(QStringLiteral("total"))),
                  sumOfShown(itens, [&](int r) { return itens.valueAt(r, total); }));
        ASSERT_EQ(shown(itens.sum(QStringLiteral("misto"))),
                  sumOfShown(itens, [&](int r) { return misto(itens.valueAt(r, id), itens.valueAt(r, total)); }));
    }
    itens.post();
    // What the sums say after an apply is what the table holds.
    ASSERT_TRUE(itens.applyUpdates().applied);
    // The query adds the whole table, so hidden rows must be shown again before the comparison.
    itens.clearFilter();
    EXPECT_EQ(shown(itens.sum(QStringLiteral("total"))), shown(stored(QStringLiteral("SELECT SUM(TOTAL) FROM FILHO"))));
    itens.close();
    EXPECT_TRUE(itens.sum(QStringLiteral("total")).isNull());
}

TEST_F(CachedDataSetTest, DetailSumsBelongToTheMasterRowShown)
{
    CachedDataSet filhos(QStringLiteral("cdsFilhos"), &connection);
    filhos.setCommandText(QStringLiteral("select ID, PAI_ID, TOTAL from FILHO where PAI_ID = :ID order by ID"));
    filhos.setMaster(&pai);
    filhos.addSum(QStringLiteral("total"), QStringLiteral("TOTAL"));
    pai.open();
    filhos.open();
    // Items 1 and 2 of the first master: 3 + 4.
    EXPECT_EQ(shown(filhos.sum(QStringLiteral("total"))), QStringLiteral("7.0000"));
    filhos.edit();
    filhos.setValue(QStringLiteral("TOTAL"), Decimal{10, 0});
    filhos.post();
    EXPECT_EQ(shown(filhos.sum(QStringLiteral("total"))), QStringLiteral("14.0000"));
    pai.next();
    EXPECT_EQ(shown(filhos.sum(QStringLiteral("total"))), QStringLiteral("5.0000"));
    pai.next();
    EXPECT_TRUE(filhos.sum(QStringLiteral("total")).isNull());
    // The posted change was kept while the other masters were shown, so the sum is again 10 + 4,
    // though nothing has been applied.
    pai.first();
    EXPECT_EQ(shown(filhos.sum(QStringLiteral("total"))), QStringLiteral("14.0000"));
    // Cancelling on the master drops the pending changes of its details too.
    pai.cancelUpdates();
    EXPECT_EQ(shown(filhos.sum(QStringLiteral("total"))), QStringLiteral("7.0000"));
}

TEST_F(CachedDataSetTest, DetailRowsBelongToTheirMasterRowAndAreAppliedWithIt)
{
    CachedDataSet itens(QStringLiteral("cdsItens"), &connection);
    itens.setCommandText(QStringLiteral("select * from FILHO where PAI_ID = :ID order by ID"));
    itens.setMaster(&pai);
    pai.open();
    itens.open();
    EXPECT_EQ(itens.recordCount(), 2);
    pai.next();
    EXPECT_EQ(itens.recordCount(), 1);
    pai.next();
    EXPECT_EQ(itens.recordCount(), 0);

    // A new master with two items, then a failing master change: nothing lands.
    pai.append();
    pai.setValue(QStringLiteral("ID"), 10);
    // The items are added while their master is still a new row that has not been posted.
    for (int id : {10, 11}) {
        itens.append();
        itens.setValue(QStringLiteral("ID"), id);
        itens.setValue(QStringLiteral("PAI_ID"), 10);
        itens.post();
    }
    // Leaving the new master posts it, and the detail set goes back to the items of row 1.
    pai.first();
    EXPECT_EQ(itens.recordCount(), 2);
    pai.edit();
    pai.setValue(QStringLiteral("VALOR"), -1);
    pai.post();
    // Called on the detail, yet the refused change is the master's: the two are applied as one, so
    // the new master and its items are not stored either.
    EXPECT_FALSE(itens.applyUpdates().applied);
    EXPECT_EQ(count(QStringLiteral("PAI")), 3);
    EXPECT_EQ(count(QStringLiteral("FILHO")), 3);

    pai.edit();
    pai.setValue(QStringLiteral("VALOR"), 1);
    // The foreign key requires the new master to be inserted before its two items.
    ASSERT_TRUE(pai.applyUpdates().applied);
    EXPECT_EQ(count(QStringLiteral("FILHO WHERE PAI_ID = 10")), 2);

    // Deleting a master deletes its items first, in the same transaction.
    ASSERT_TRUE(pai.locate({QStringLiteral("ID")}, {10}));
    pai.remove();
    const CachedDataSet::ApplyResult result = pai.applyUpdates();
    ASSERT_TRUE(result.applied) << result.error.toStdString();
    EXPECT_EQ(count(QStringLiteral("PAI WHERE ID = 10")), 0);
    EXPECT_EQ(count(QStringLiteral("FILHO WHERE PAI_ID = 10")), 0);
}

TEST_F(CachedDataSetTest, AJoinedListWritesOnlyItsOwnTableAndLocatesByKey)
{
    CachedDataSet lista(QStringLiteral("cdsCodigoForn"), &connection);
    lista.setCommandText(QStringLiteral(
        "select f.ID, f.PAI_ID, f.QTDE, p.NOME from FILHO f join PAI p on p.ID = f.PAI_ID where f.PAI_ID = :pai"));
    // The query reads two tables, so the one to write has to be named.
    lista.setUpdateTable(QStringLiteral("FILHO"));
    lista.setKeyFields({QStringLiteral("ID")});
    // NOME belongs to the joined table: it can be assigned for display, and the update leaves it
    // out.
    lista.setDisplayOnly(QStringLiteral("NOME"));
    lista.setParam(QStringLiteral("pai"), 2);
    lista.open();
    other.execute(QStringLiteral("UPDATE FILHO SET DESCONTO = 1 WHERE ID = 3"));
    lista.edit();
    lista.setValue(QStringLiteral("QTDE"), 9);
    lista.setValue(QStringLiteral("NOME"), QStringLiteral("mudado"));
    // The other workstation changed DESCONTO on this row, which the query does not read; the row
    // is found by its key.
    ASSERT_TRUE(lista.applyUpdates().applied);
    EXPECT_EQ(stored(QStringLiteral("SELECT QTDE FROM FILHO WHERE ID = 3")).toText(), QStringLiteral("9.0000"));
    EXPECT_EQ(stored(QStringLiteral("SELECT NOME FROM PAI WHERE ID = 2")).toText(), QStringLiteral("Café"));

    // Without a named table, a join cannot be written.
    CachedDataSet semTabela(QStringLiteral("cdsJoin"), &connection);
    semTabela.setCommandText(lista.commandText());
    semTabela.setParam(QStringLiteral("pai"), 2);
    semTabela.open();
    semTabela.edit();
    semTabela.setValue(QStringLiteral("QTDE"), 1);
    // The refusal comes back in the result, like one from the database, and is not thrown.
    const CachedDataSet::ApplyResult result = semTabela.applyUpdates();
    EXPECT_FALSE(result.applied);
    EXPECT_TRUE(result.error.contains(QStringLiteral("mais de uma tabela"))) << result.error.toStdString();
}

} // namespace

TEST_F(CachedDataSetTest, AChangeMadeOnlyToABlobByAnotherWorkstationIsNotOverwritten)
{
    // Each on a row of its own: the column as the set reads it, and as another
    // workstation leaves it before the set's edit of another column is applied.
    struct Case
    {
        const char* what;
        const char* column;
        DbValue read;
        DbValue theirs;
    };
    // Byte arrays with zeros inside are given their length, since the plain constructor would stop
    // at the first zero. An empty blob and a NULL one are different values here. The long pair
    // differs only in the last of 100001 bytes, so comparing just the beginning would miss the
    // change.
    const Case cases[] = {
        {"a memo", "MEMO", QStringLiteral("nota longa"), QStringLiteral("nota da outra estação")},
        {"binary bytes", "DADOS", QByteArray("\x00\xFF\x41", 3), QByteArray("\x00\xFF\x42\x00", 4)},
        {"a NULL binary blob filled", "DADOS", DbValue::null(), QByteArray("\x00", 1)},
        {"binary bytes emptied", "DADOS", QByteArray("\xFF", 1), QByteArray("")},
        {"binary bytes cleared", "DADOS", QByteArray("\xFF\x00", 2), DbValue::null()},
        {"a long blob changed at its end", "DADOS", QByteArray(100000, '\xFF') + '\x01',
         QByteArray(100000, '\xFF') + '\x02'},
        {"a binary string", "CHAVE", QByteArray("\x00\xFF", 2), QByteArray("\xFF\x00", 2)},
    };
    int id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a row of its own, from 11 on, clear of the three rows of the fixture.
        ++id;
        const QString column = QString::fromLatin1(c.column);
        const QString ofRow = QStringLiteral(" FROM PAI WHERE ID = %1").arg(id);
        // Reports a missing row by returning false, because the ASSERT macros can be used only in
        // functions that return void.
        const auto readAndEdit = [&](const DbValue& expected) {
            pai.open();
            if (!pai.locate({QStringLiteral("ID")}, {id}))
                return false;
            EXPECT_EQ(pai.value(column), expected);
            pai.edit();
            // The column under test is not assigned, so a refusal can come only from the way the
            // row is located.
            pai.setValue(QStringLiteral("NOME"), QStringLiteral("editado"));
            return true;
        };
        other.execute(QStringLiteral("INSERT INTO PAI (ID, NOME, %1) VALUES (?, 'lido', ?)").arg(column), {id, c.read});
        ASSERT_TRUE(readAndEdit(c.read));
        // Comes after the set has read the row and before it applies, which is what creates the
        // conflict.
        other.execute(QStringLiteral("UPDATE PAI SET %1 = ? WHERE ID = ?").arg(column), {c.theirs, id});
        const CachedDataSet::ApplyResult refused = pai.applyUpdates();
        EXPECT_FALSE(refused.applied);
        EXPECT_TRUE(refused.error.contains(QStringLiteral("alterado ou excluído por outro usuário")))
            << refused.error.toStdString();
        // Both halves count: their value is still there, and the name from the refused edit was
        // not written.
        EXPECT_EQ(stored(QStringLiteral("SELECT ") + column + ofRow), c.theirs);
        EXPECT_EQ(stored(QStringLiteral("SELECT NOME") + ofRow).toText(), QStringLiteral("lido"));

        // Read afresh, the same edit goes through: the column as it is now
        // stored locates its row.
        pai.cancelUpdates();
        pai.close();
        ASSERT_TRUE(readAndEdit(c.theirs));
        const CachedDataSet::ApplyResult applied = pai.applyUpdates();
        EXPECT_TRUE(applied.applied) << applied.error.toStdString();
        EXPECT_EQ(stored(QStringLiteral("SELECT NOME") + ofRow).toText(), QStringLiteral("editado"));
        EXPECT_EQ(stored(QStringLiteral("SELECT ") + column + ofRow), c.theirs);
        pai.close();
    }
}

TEST_F(CachedDataSetTest, TimesFinerThanAMillisecondAreKeptBothWays)
{
    db.runScript(QStringLiteral(
        "CREATE TABLE PONTO (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(10), HORA TIME, MOMENTO TIMESTAMP);\n"
        "COMMIT;\n"
        "INSERT INTO PONTO VALUES (1, 'importado', '10:20:30.1234', '2024-01-02 23:59:59.9999');\n"));
    CachedDataSet ponto(QStringLiteral("cdsPonto"), &connection);
    ponto.setCommandText(QStringLiteral("select ID, NOME, HORA, MOMENTO from PONTO"));
    ponto.open();
    // Ticks are ten-thousandths of a second since midnight: 37230 s x 10000 + 1234 = 372301234.
    EXPECT_EQ(ponto.value(QStringLiteral("HORA")).toTimeOfDay().ticks, ((10 * 60 + 20) * 60 + 30) * 10000u + 1234u);
    EXPECT_EQ(ponto.text(QStringLiteral("HORA")), QStringLiteral("10:20:30.1234"));

    // An untouched row holding such values is located and updated.
    ponto.edit();
    // The times are not assigned but take part in locating the row. Had they been cut to
    // milliseconds on reading, 10:20:30.123 would match nothing and the update would be refused.
    ponto.setValue(QStringLiteral("NOME"), QStringLiteral("revisto"));
    ASSERT_TRUE(ponto.applyUpdates().applied);
    EXPECT_EQ(stored(QStringLiteral("SELECT NOME FROM PONTO")).toText(), QStringLiteral("revisto"));

    // A value written keeps its last digit, as the database itself reads it.
    ponto.edit();
    // 28801 s x 10000 + 7 ticks is 08:00:01.0007, a last digit that milliseconds could not hold.
    ponto.setValue(QStringLiteral("HORA"), TimeOfDay{(8 * 3600 + 1) * 10000u + 7});
    ponto.setValue(QStringLiteral("MOMENTO"), Timestamp{QDate(2025, 3, 4), TimeOfDay{12 * 3600 * 10000u + 9999}});
    ASSERT_TRUE(ponto.applyUpdates().applied);
    // The cast lets the database format the value, so the check does not depend on the conversion
    // that read and wrote it.
    EXPECT_EQ(stored(QStringLiteral("SELECT CAST(HORA AS VARCHAR(20)) FROM PONTO")).toText(), QStringLiteral("08:00:01.0007"));
    EXPECT_EQ(stored(QStringLiteral("SELECT CAST(MOMENTO AS VARCHAR(30)) FROM PONTO")).toText(),
              QStringLiteral("2025-03-04 12:00:00.9999"));
}
