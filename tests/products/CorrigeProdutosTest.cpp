/*
 * Exercises the code that finds products with an empty unit or tax column and fills the gaps,
 * against a temporary database. Opening a list loads it into the module and tells whether it holds
 * rows; a fill or conversion then updates the table and yields the number of products changed. The
 * fixture writes and reads products over a second connection, so a test sees what reached the
 * database and not what a list holds in memory. A loaded list goes stale until it is opened again,
 * so several tests depend on the order of opening, outside change and fill.
 */
#include "ProdutoRows.h"

#include "app/DmInstalacao.h"
#include "app/Instalacao.h"
#include "connection/DmConexao.h"
#include "products/CorrigeProdutos.h"
#include "products/DmCorrigeProdutos.h"
#include "support/MessageRecorder.h"
#include "support/TempAppFolder.h"
#include "support/TempDatabase.h"
#include "ui/BusyRecorder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Raised by a fill whose list is empty in memory, whether it was loaded empty or not loaded at
// all.
const QString NenhumProduto = QStringLiteral("Nenhum produto está em condições de alteração");
// Raised when the database rejects the NCM fill. The unit fill reports the same kind of failure by
// returning nullopt instead.
const QString ErroAlteracao = QStringLiteral("Erro ao executar alterações no produto");

// Joins the codes in row order, so one string comparison checks which products are listed and in
// what order.
QString codes(const CachedDataSet& list)
{
    QStringList result;
    for (int row = 0; row < list.recordCount(); ++row)
        result << list.valueAt(row, list.fieldIndex(QStringLiteral("CODIGO"))).toText();
    return result.join(QLatin1Char(' '));
}

QStringList fieldNames(const CachedDataSet& list)
{
    QStringList result;
    for (const DataSetField& f : list.fields())
        result << f.name;
    return result;
}

// The message an action raised, empty when it raised none.
QString raised(const std::function<void()>& action)
{
    // An action that succeeds gives an empty text, so comparing the result with an expected
    // message also fails when nothing was raised.
    try {
        action();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

class CorrigeProdutosTest : public ::testing::Test
{
protected:
    // EXPECT is used because the fatal ASSERT macros return from the function, which a constructor
    // does not allow.
    CorrigeProdutosTest()
    {
        EXPECT_TRUE(conexao.ConectaLocal(db.path()));
        db.pointAt(other);
    }

    // Members are built in this order and destroyed in reverse: the database file comes before the
    // connections to it, and modulo and other before the objects that are handed them.
    TempAppFolder folder;
    TempDatabase db;
    MessageRecorder messages;
    TDmConexao conexao;
    TdmCorrigeProdutos modulo;
    TCorrigeProdutos corrige{modulo};
    // Plays another workstation. What it writes bypasses the connection under test, and what it
    // reads there has been committed.
    DbConnection other{QStringLiteral("outro caixa")};
    ProdutoRows produtos{other};
};

// ------------------------------------------------------------ the lists

struct ListCase
{
    const char* name;
    // Pointers to members let one loop run the same checks over six pairs of opening method and
    // list.
    bool (TCorrigeProdutos::*abre)();
    CachedDataSet TdmCorrigeProdutos::*list;
    QStringList fields;
    const char* expected;  // codes, in insertion order
};

TEST_F(CorrigeProdutosTest, EachListHoldsTheProductsEmptyNullOrBlankInItsColumn)
{
    // Each column is missing in three ways: NULL, the empty text and blanks.
    produtos.insert({
        {.id = 1},
        {.id = 2, .unidade = nullptr},
        {.id = 3, .unidade = "  ", .ncm = nullptr},
        {.id = 4, .ncm = "        ", .cfop = ""},
        {.id = 5, .ncm = "", .cfop = nullptr, .cfopsat = ""},
        {.id = 6, .cfopsat = nullptr, .icms = "   "},
        {.id = 7, .cfopsat = "  ", .icms = nullptr, .icmssat = ""},
        {.id = 8, .unidade = "", .cfop = "   ", .icms = "", .icmssat = nullptr},
        {.id = 9, .icmssat = "   "},
    });
    // Product 3 shows how to read the table: its unit is blanks and its NCM is NULL, so P0003 is
    // expected in the unit and NCM lists and in no other. Product 1 has no gap and is expected
    // nowhere.
    const QString C = QStringLiteral("CODIGO"), D = QStringLiteral("DESCRICAO");
    const ListCase cases[] = {
        {"unit", &TCorrigeProdutos::AbreUnidade, &TdmCorrigeProdutos::cdsUnidade, {C, D, "UNIDADE"}, "P0002 P0003 P0008"},
        {"NCM", &TCorrigeProdutos::AbreNCM, &TdmCorrigeProdutos::cdsNCM, {C, D, "NCM"}, "P0003 P0004 P0005"},
        {"CFOP", &TCorrigeProdutos::AbreCFOP, &TdmCorrigeProdutos::cdsCFOP, {C, D, "CFOP"}, "P0004 P0005 P0008"},
        {"CFOP-SAT", &TCorrigeProdutos::AbreCFOPSAT, &TdmCorrigeProdutos::cdsCFOPSAT, {C, D, "CFOP", "CFOPSAT"},
         "P0005 P0006 P0007"},
        {"ICMS", &TCorrigeProdutos::AbreICMS, &TdmCorrigeProdutos::cdsICMS, {C, D, "TRIB_ICMS"}, "P0006 P0007 P0008"},
        {"ICMS-SAT", &TCorrigeProdutos::AbreICMSSAT, &TdmCorrigeProdutos::cdsICMSSAT,
         {C, D, "TRIB_ICMS", "TRIB_ICMS_SAT"}, "P0007 P0008 P0009"},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The inner parentheses are required, since a call binds tighter than the .* operator.
        EXPECT_TRUE((corrige.*c.abre)());
        const CachedDataSet& list = modulo.*c.list;
        EXPECT_EQ(fieldNames(list), c.fields);
        EXPECT_EQ(codes(list), QString::fromLatin1(c.expected));
    }

    // The installation counts with the same criterion.
    TdmInstalacao instalacaoModulo;
    TInstalacao instalacao;
    // Must come after the loop above, because the counts are compared with the rows that the loop
    // left loaded in the module.
    instalacao.CalculaCadastrosIncompletos();
    EXPECT_EQ(instalacao.ProdSemUnidade, modulo.cdsUnidade.recordCount());
    EXPECT_EQ(instalacao.ProdSemNCM, modulo.cdsNCM.recordCount());
    EXPECT_EQ(instalacao.ProdSemCFOPSAT, modulo.cdsCFOPSAT.recordCount());
    EXPECT_EQ(instalacao.ProdSemICMSSAT, modulo.cdsICMSSAT.recordCount());
}

TEST_F(CorrigeProdutosTest, ListsAreReloadedOnlyWhenAsked)
{
    produtos.insert({{.id = 1, .ncm = nullptr}});
    EXPECT_TRUE(corrige.AbreNCM());
    produtos.insert({{.id = 2, .ncm = nullptr}});
    // Product 2 is already in the table, but the list still shows what the first opening loaded.
    EXPECT_EQ(codes(modulo.cdsNCM), QStringLiteral("P0001"));
    other.execute(QStringLiteral("UPDATE PRODUTO SET NCM = '22030000'"));
    // The update above has no WHERE and gives both products an NCM, so the reload finds no rows,
    // returns false and clears the list.
    EXPECT_FALSE(corrige.AbreNCM());
    EXPECT_TRUE(modulo.cdsNCM.isEmpty());
}

// ------------------------------------------------------------ the fills

TEST_F(CorrigeProdutosTest, AlteraNCMFillsEveryProductWithoutNcmAndNoOther)
{
    produtos.insert({{.id = 1, .ncm = nullptr}, {.id = 2, .ncm = ""}, {.id = 3, .ncm = "        "},
                     {.id = 4, .ncm = "10063021"}});
    ASSERT_TRUE(corrige.AbreNCM());
    ASSERT_EQ(modulo.cdsNCM.recordCount(), 3);

    // The result counts the products changed: 1, 2 and 3 lacked an NCM, while 4 had one and must
    // keep it.
    EXPECT_EQ(corrige.AlteraNCM(QStringLiteral("22030000")), 3);

    for (int id : {1, 2, 3})
        EXPECT_EQ(produtos.stored(id, QStringLiteral("NCM")), QStringLiteral("22030000")) << id;
    EXPECT_EQ(produtos.stored(4, QStringLiteral("NCM")), QStringLiteral("10063021"));
    EXPECT_FALSE(corrige.AbreNCM());
}

struct FillCase
{
    const char* column;
    bool (TCorrigeProdutos::*abre)();
    // std::function wraps the member pointer so that it can be called with the object as first
    // argument, as in c.altera(corrige, value).
    std::function<TCorrigeProdutos::Alterados(TCorrigeProdutos&, const QString&)> altera;
    const char* value;
    // Differs from the value where the fixed-width column pads with blanks: "60" in the
    // three-character TRIB_ICMS reads back as "60 ".
    const char* stored;  // as the column keeps it
};

const FillCase kFills[] = {
    {"UNIDADE", &TCorrigeProdutos::AbreUnidade, &TCorrigeProdutos::AlteraUnidade, "KG", "KG"},
    {"NCM", &TCorrigeProdutos::AbreNCM, &TCorrigeProdutos::AlteraNCM, "22030000", "22030000"},
    {"CFOP", &TCorrigeProdutos::AbreCFOP, &TCorrigeProdutos::AlteraCFOP, "5.405", "5.405"},
    {"CFOPSAT", &TCorrigeProdutos::AbreCFOPSAT, &TCorrigeProdutos::AlteraCFOPSAT, "5405", "5405"},
    {"TRIB_ICMS", &TCorrigeProdutos::AbreICMS, &TCorrigeProdutos::AlteraICMS, "60", "60 "},
    {"TRIB_ICMS_SAT", &TCorrigeProdutos::AbreICMSSAT, &TCorrigeProdutos::AlteraICMSSAT, "500", "500"},
};

TEST_F(CorrigeProdutosTest, EachFillWritesItsOwnColumnOnly)
{
    for (const FillCase& c : kFills) {
        SCOPED_TRACE(c.column);
        // Every round starts again from one product with all six columns NULL, so the count is 1
        // and a stray write to another column would show.
        other.execute(QStringLiteral("DELETE FROM PRODUTO"));
        produtos.insert({{.id = 1, .unidade = nullptr, .ncm = nullptr, .cfop = nullptr, .cfopsat = nullptr,
                          .icms = nullptr, .icmssat = nullptr}});
        ASSERT_TRUE((corrige.*c.abre)());

        EXPECT_EQ(c.altera(corrige, QString::fromLatin1(c.value)), 1);

        for (const FillCase& column : kFills) {
            const auto stored = produtos.stored(1, QString::fromLatin1(column.column));
            // Comparing addresses identifies the row under test. It works because both loops take
            // references into kFills; a copy in either loop would have another address.
            if (&column == &c)
                EXPECT_EQ(stored, QString::fromLatin1(c.stored));
            else
                EXPECT_EQ(stored, std::nullopt) << column.column;
        }
        // The only product now has its value, so the reopened list is empty.
        EXPECT_FALSE((corrige.*c.abre)());
    }
}

TEST_F(CorrigeProdutosTest, AFillIsRefusedWhenItsOwnListWasLoadedEmpty)
{
    // Only the column under test was complete when the lists were loaded;
    // another workstation then leaves a product without it.
    for (const FillCase& c : kFills) {
        if (QLatin1String(c.column) == QLatin1String("UNIDADE"))
            continue;  // the unit fill never looks at its list
        SCOPED_TRACE(c.column);
        other.execute(QStringLiteral("DELETE FROM PRODUTO"));
        produtos.insert({{.id = 1, .unidade = nullptr, .ncm = nullptr, .cfop = nullptr, .cfopsat = nullptr,
                          .icms = nullptr, .icmssat = nullptr}});
        // Fills just the column under test, so its list loads empty while the five others load
        // with product 1. A refusal can then only come from the fill looking at its own list.
        other.execute(QStringLiteral("UPDATE PRODUTO SET %1 = 'X'").arg(QLatin1String(c.column)));
        for (const FillCase& list : kFills)
            EXPECT_EQ((corrige.*list.abre)(), &list != &c);
        produtos.insert({{.id = 2}});
        // The table now holds a product the fill could change, but the list in memory was loaded
        // before and is still empty.
        other.execute(QStringLiteral("UPDATE PRODUTO SET %1 = NULL WHERE ID = 2").arg(QLatin1String(c.column)));

        // The refusal goes by the loaded list and not by a new query, so product 2 keeps its NULL.
        EXPECT_EQ(raised([&] { c.altera(corrige, QString::fromLatin1(c.value)); }), NenhumProduto);
        EXPECT_EQ(produtos.stored(2, QString::fromLatin1(c.column)), std::nullopt);
    }
}

TEST_F(CorrigeProdutosTest, AFillOfAListNeverLoadedIsRefused)
{
    produtos.insert({{.id = 1, .cfop = nullptr}});
    // A list that was not opened counts as empty, even though product 1 does lack a CFOP. Callers
    // have to open the list before they fill.
    EXPECT_EQ(raised([&] { corrige.AlteraCFOP(QStringLiteral("5.102")); }), NenhumProduto);
    EXPECT_EQ(produtos.stored(1, QStringLiteral("CFOP")), std::nullopt);
}

TEST_F(CorrigeProdutosTest, AFillTheDatabaseRefusesRaisesAndChangesNothing)
{
    produtos.insert({{.id = 1, .unidade = nullptr, .ncm = nullptr}, {.id = 2, .unidade = "", .ncm = ""}});
    ASSERT_TRUE(corrige.AbreNCM());

    // Longer than the column: the single statement fails as a whole.
    EXPECT_EQ(raised([&] { corrige.AlteraNCM(QStringLiteral("220300001")); }), ErroAlteracao);
    // Three characters do not fit the two-character unit. The failure comes back as nullopt and
    // not as an exception, and the unit list does not have to be open for the call.
    EXPECT_EQ(corrige.AlteraUnidade(QStringLiteral("UNI")), std::nullopt);

    EXPECT_EQ(produtos.stored(1, QStringLiteral("NCM")), std::nullopt);
    // The empty text was padded to eight blanks when it was inserted, so this is the untouched
    // original value.
    EXPECT_EQ(produtos.stored(2, QStringLiteral("NCM")), QStringLiteral("        "));
    EXPECT_EQ(produtos.stored(1, QStringLiteral("UNIDADE")), std::nullopt);
    EXPECT_TRUE(corrige.AbreNCM());
}

TEST_F(CorrigeProdutosTest, AValueWithQuotesIsStoredAsTyped)
{
    produtos.insert({{.id = 1, .unidade = nullptr, .ncm = nullptr}, {.id = 2}});
    ASSERT_TRUE(corrige.AbreNCM());

    // Alterados is tested as a boolean here, which asks whether the fill went through and not how
    // many products it changed.
    EXPECT_TRUE(corrige.AlteraUnidade(QStringLiteral("D'")));
    // Spliced into the statement this would have matched every product.
    corrige.AlteraNCM(QStringLiteral("1' or '1"));

    EXPECT_EQ(produtos.stored(1, QStringLiteral("UNIDADE")), QStringLiteral("D'"));
    // The text is exactly eight characters long, so it fits the NCM column and is stored without
    // padding or a length error.
    EXPECT_EQ(produtos.stored(1, QStringLiteral("NCM")), QStringLiteral("1' or '1"));
    EXPECT_EQ(produtos.stored(2, QStringLiteral("UNIDADE")), QStringLiteral("UN"));
    EXPECT_EQ(produtos.stored(2, QStringLiteral("NCM")), QStringLiteral("22030000"));
}

TEST_F(CorrigeProdutosTest, TheSharedFillTakesOnlyTheModulesColumns)
{
    produtos.insert({{.id = 1, .ncm = nullptr}});
    // The statement counter of the connection under test shows more than an unchanged table does:
    // the refused calls below must not send anything at all.
    const int before = conexao.FBConnection.activity().statements;

    EXPECT_FALSE(corrige.AlteraProdutoCampo(QStringLiteral("descricao"), QStringLiteral("x")));
    // Starts with an accepted column name, so a check on the beginning of the text would let it
    // through; the name has to match as a whole.
    EXPECT_FALSE(corrige.AlteraProdutoCampo(QStringLiteral("ncm = '1', descricao"), QStringLiteral("x")));
    EXPECT_FALSE(corrige.AlteraProdutoCampo(QString(), QStringLiteral("x")));
    EXPECT_EQ(conexao.FBConnection.activity().statements, before);
    EXPECT_EQ(produtos.stored(1, QStringLiteral("DESCRICAO")), QStringLiteral("Produto 1"));

    // No list was opened in this test, so the shared fill does not itself apply the empty-list
    // refusal that AlteraNCM does.
    EXPECT_TRUE(corrige.AlteraProdutoCampo(QStringLiteral("NCM"), QStringLiteral("22030000")));
    EXPECT_EQ(produtos.stored(1, QStringLiteral("NCM")), QStringLiteral("22030000"));
}

// ------------------------------------------------------------ conversions

struct ConversionCase
{
    const char* name;
    // The conversions take no value, since each product supplies its own from the ordinary column.
    TCorrigeProdutos::Alterados (TCorrigeProdutos::*converte)();
    bool (TCorrigeProdutos::*abre)();
    const char* ordinary;
    const char* sat;
    const char* value;      // the ordinary column's value to copy
    const char* satValue;   // an SAT value already there
};

TEST_F(CorrigeProdutosTest, AConversionCopiesTheOrdinaryColumnIntoEmptySatColumns)
{
    const ConversionCase cases[] = {
        {"CFOP", &TCorrigeProdutos::ConverteCFOP, &TCorrigeProdutos::AbreCFOPSAT, "CFOP", "CFOPSAT", "5.102",
         "5405"},
        {"ICMS", &TCorrigeProdutos::ConverteICMS, &TCorrigeProdutos::AbreICMSSAT, "TRIB_ICMS", "TRIB_ICMS_SAT",
         "060", "500"},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        other.execute(QStringLiteral("DELETE FROM PRODUTO"));
        produtos.insert({{.id = 1}, {.id = 2}, {.id = 3}, {.id = 4}});
        const QString ordinary = QString::fromLatin1(c.ordinary), sat = QString::fromLatin1(c.sat);
        // The column name is put into the text because a placeholder can stand for a value but not
        // for an identifier; the value and the id are bound.
        const auto set = [&](int id, const QString& column, const DbValue& value) {
            other.execute(QStringLiteral("UPDATE PRODUTO SET %1 = ? WHERE ID = ?").arg(column), {value, id});
        };
        // 1: copied; 2: copied over blanks; 3: both empty, left alone; 4: has its own SAT value.
        set(1, ordinary, c.value);
        set(1, sat, DbValue());
        set(2, ordinary, c.value);
        set(2, sat, "   ");
        set(3, ordinary, "");
        set(3, sat, DbValue());
        set(4, ordinary, c.value);
        set(4, sat, c.satValue);

        // Counts products 1 and 2. Product 3 has nothing to copy, so it is not counted although
        // its SAT column is empty.
        EXPECT_EQ((corrige.*c.converte)(), 2);

        EXPECT_EQ(produtos.stored(1, sat), QString::fromLatin1(c.value));
        EXPECT_EQ(produtos.stored(2, sat), QString::fromLatin1(c.value));
        // Still NULL: the empty ordinary value was not copied over it as blanks.
        EXPECT_EQ(produtos.stored(3, sat), std::nullopt);
        EXPECT_EQ(produtos.stored(4, sat), QString::fromLatin1(c.satValue));
        EXPECT_TRUE((corrige.*c.abre)());
        // Picks the list that belongs to the opening method just called. Product 3 is the one left
        // in it, so a conversion alone may not empty the SAT list.
        EXPECT_EQ(codes(modulo.*(c.abre == &TCorrigeProdutos::AbreCFOPSAT ? &TdmCorrigeProdutos::cdsCFOPSAT
                                                                          : &TdmCorrigeProdutos::cdsICMSSAT)),
                  QStringLiteral("P0003"));
    }
}

// ------------------------------------------------------------ the busy cursor

TEST_F(CorrigeProdutosTest, EachFillRunsWhileTheCursorIsBusyAndEndsItAlsoWhenRefused)
{
    const struct
    {
        const char* column;
        std::function<void()> run;
        const char* stored;  // after the fill; nullptr: refused
    } cases[] = {
        {"NCM", [&] { corrige.AlteraNCM(QStringLiteral("22030000")); }, "22030000"},
        {"UNIDADE", [&] { EXPECT_TRUE(corrige.AlteraUnidade(QStringLiteral("UN"))); }, "UN"},
        {"CFOPSAT", [&] { EXPECT_TRUE(corrige.ConverteCFOP()); }, "5.102"},
        {"NCM", [&] { EXPECT_EQ(raised([&] { corrige.AlteraNCM(QStringLiteral("220300001")); }), ErroAlteracao); },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        const QString column = QString::fromLatin1(c.column);
        other.execute(QStringLiteral("DELETE FROM PRODUTO"));
        // The ordinary CFOP keeps its default from ProdutoRows, which gives ConverteCFOP the 5.102
        // it copies in the third case.
        produtos.insert({{.id = 1, .unidade = nullptr, .ncm = nullptr, .cfopsat = nullptr}});
        ASSERT_TRUE(corrige.AbreNCM());
        // Reads the stored column over the second connection when the busy state begins and ends.
        // It must read NULL at the beginning, and a new value at the end proves that the change
        // was committed before the cursor was restored. It is created after AbreNCM, so that call
        // is not recorded.
        BusyRecorder busy([&] { return produtos.stored(1, column).value_or(QStringLiteral("NULL")); });
        c.run();
        // One guard per action: a fill or conversion must not open a second busy state of its own
        // inside the first.
        EXPECT_EQ(busy.guards, 1);
        EXPECT_EQ(busy.atBegin, QStringLiteral("NULL"));
        EXPECT_EQ(busy.atEnd, c.stored ? QString::fromLatin1(c.stored) : QStringLiteral("NULL"));
        // Back at zero in the last case too, where the exception leaves the fill early.
        EXPECT_EQ(busy.depth, 0);
    }
}

} // namespace
