/*
 * Drives the product correction window as a user would, by clicks and key presses, and checks its
 * pages, focus, messages and the rows that end up in the database. Showing the window loads the
 * lists and returns it to its first page, so a test inserts its products before calling show.
 * Advancing goes to the next step whose list has products, and a fill or conversion that empties
 * its list moves on by itself, until the closing page. The products are written and read over a
 * second connection, while the recorded messages accumulate through a test.
 */
#include "ProdutoRows.h"

#include "connection/DmConexao.h"
#include "data/DataSetTableModel.h"
#include "products/DmCorrigeProdutos.h"
#include "products/ui/FrCorrigeProdutos.h"
#include "support/AccessibilityChecks.h"
#include "support/WidgetEvents.h"
#include "support/MessageRecorder.h"
#include "support/TempDatabase.h"
#include "ui/LayoutChecks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTableView>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Kind = ui::MessageKind;
using Message = MessageRecorder::Message;

// Searches the whole tree below root, hidden pages included. A wrong name or type throws with the
// name in the text, so the test fails there instead of dereferencing a null pointer.
template <typename Widget>
Widget* control(QWidget& root, const QString& name)
{
    Widget* widget = root.findChild<Widget*>(name);
    if (!widget)
        throw std::logic_error("no control named " + name.toStdString());
    return widget;
}

QStringList headers(const QTableView& grid)
{
    QStringList result;
    for (int c = 0; c < grid.model()->columnCount(); ++c)
        result << grid.model()->headerData(c, Qt::Horizontal).toString();
    return result;
}

// Widths are returned as text so that they can stand in one expected list beside the default
// width, which is known only at run time.
QStringList widths(const QTableView& grid)
{
    QStringList result;
    for (int c = 0; c < grid.model()->columnCount(); ++c)
        result << QString::number(grid.columnWidth(c));
    return result;
}

// The texts come in the order findChildren returns the labels, and the expected lists depend on
// that order.
QStringList labelTexts(QWidget& page)
{
    QStringList result;
    for (const QLabel* label : page.findChildren<QLabel*>())
        result << label->text();
    return result;
}

// Has a gap in all six columns, so this one product puts a row in every list and makes no step be
// skipped.
const Produto kTudoEmBranco{.id = 1, .unidade = nullptr, .ncm = nullptr, .cfop = nullptr, .cfopsat = nullptr,
                            .icms = nullptr, .icmssat = nullptr};

class FrCorrigeProdutosTest : public ::testing::Test
{
protected:
    // The window member already exists when this body connects, which works because its lists are
    // loaded on show and not on construction.
    FrCorrigeProdutosTest()
    {
        EXPECT_TRUE(conexao.ConectaLocal(db.path()));
        db.pointAt(other);
    }

    template <typename Widget = QWidget>
    Widget* child(const QString& name)
    {
        return control<Widget>(janela, name);
    }
    QString titulo() { return child<QLabel>(QStringLiteral("lblTitulo"))->text(); }
    QString legenda() { return child<QLabel>(QStringLiteral("lblBtnAvancar"))->text(); }
    QString pagina() { return child<QStackedWidget>(QStringLiteral("notebook"))->currentWidget()->objectName(); }
    QTableView* grid(const QString& name) { return child<QTableView>(name); }
    QLineEdit* campo(const QString& name) { return child<QLineEdit>(name); }

    // A click where the user can click: a hidden page's button cannot be reached.
    void clicar(const QString& name)
    {
        // Found by name even on a hidden page, which is why the visibility check has to follow.
        QWidget* target = child(name);
        // A failed ASSERT leaves just this helper and not the calling test, which goes on without
        // the click.
        ASSERT_TRUE(target->isVisible()) << name.toStdString() << " is not on the page shown";
        mouseClick(target);
    }
    void avancar() { clicar(QStringLiteral("btnAvancar")); }
    // Selects what the field holds and types over it, key by key.
    void digitar(const QString& name, const QString& text)
    {
        QLineEdit* field = campo(name);
        ASSERT_TRUE(field->isVisible()) << name.toStdString() << " is not on the page shown";
        // Old text has to go first: a field that is already at its maximum length would take no
        // more characters.
        key(field, Qt::Key_A, Qt::ControlModifier);
        key(field, Qt::Key_Delete);
        // Single key events pass through the field's own input handling, so its length limit and
        // its conversion to upper case act on them: "kgx" ends up as "KG".
        for (const QChar c : text)
            key(field, Qt::Key_unknown, Qt::NoModifier, QString(c));
    }
    // The texts hold accented letters in UTF-8, so fromLatin1 would garble them and the comparison
    // would fail.
    std::vector<Message> erro(const char* text) { return {{Kind::Error, QString::fromUtf8(text)}}; }

    TempDatabase db;
    MessageRecorder messages;
    TDmConexao conexao;
    TdmCorrigeProdutos modulo;
    DbConnection other{QStringLiteral("outro caixa")};
    ProdutoRows produtos{other};
    // Declared last so that it is destroyed first, while the module it refers to and the
    // connections still exist.
    TfrCorrigeProdutos janela{modulo};
};

// ------------------------------------------------------------- layout

TEST_F(FrCorrigeProdutosTest, OpensFramelessOnTheFirstPageWithItsTexts)
{
    janela.show();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Correção de Produtos"));
    EXPECT_TRUE(janela.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblFaixa"))->text(), QStringLiteral("Correção de Produtos"));
    EXPECT_EQ(titulo(), QStringLiteral("Correção de produtos"));
    EXPECT_EQ(legenda(), QStringLiteral("Próximo"));
    EXPECT_EQ(pagina(), QStringLiteral("inicio"));

    auto* notebook = child<QStackedWidget>(QStringLiteral("notebook"));
    // The order of the pages in the stack is the order of the steps, with the two pages that
    // correct nothing at either end.
    QStringList pages;
    for (int i = 0; i < notebook->count(); ++i)
        pages << notebook->widget(i)->objectName();
    EXPECT_EQ(pages, QStringList({"inicio", "unidade", "ncm", "cfop", "cfopsat", "icms", "icmssat", "finaliza"}));

    EXPECT_EQ(labelTexts(*child(QStringLiteral("inicio"))),
              QStringList({QStringLiteral("Assistente de correção de cadastros de produtos"),
                           QStringLiteral("Use este assistente somente se precisar converter o CFOP e ICMS previamente "
                                          "cadastrados nos produtos para o SAT "),
                           QStringLiteral("Ou se todos os produtos utilizam o mesmo NCM, CFOP e/ou ICMS"),
                           QStringLiteral("Em demais casos mais complexos utilize o sistema de retaguarda")}));
    EXPECT_EQ(labelTexts(*child(QStringLiteral("finaliza"))),
              QStringList({QStringLiteral("Processo de correção de produtos completo. Para mais alterações cadastrais "
                                          "utilize o sistema de retaguarda.")}));

    struct PageCase
    {
        const char* page;
        QStringList texts;
        const char* field;
        // The CFOP fields take five characters, although the message asks for four, because the
        // code may be typed with its dot, as in "5.102".
        int maxLength;
        QStringList buttons;  // name, caption, ...
    };
    const PageCase cases[] = {
        {"unidade",
         {QStringLiteral("Defina a seguinte unidade para os produtos com a unidade comercial em branco")},
         "edtUnidade", 2, {"btnAplicarUnidade", "Aplicar"}},
        {"ncm", {QStringLiteral("Definir o seguinte NCM para todos os produtos com NCM em branco")}, "edtNCM", 8,
         {"btnAplicarNCM", "Aplicar"}},
        {"cfop", {QStringLiteral("Define o seguinte CFOP para todos os produtos com CFOP em branco")}, "edtCFOP", 5,
         {"btnAplicarCFOP", "Aplicar"}},
        {"cfopsat",
         {QStringLiteral("Define o seguinte CFOP para todos os produtos com CFOP-SAT em branco"),
          QStringLiteral("Aplicar o valor do campo CFOP para os produtos com CFOP-SAT em branco")},
         "edtCFOPSAT", 5, {"btnAplicarCFOPSAT", "Aplicar", "btnConverterCFOPSAT", "Converter"}},
        {"icms", {QStringLiteral("Define o seguinte ICMS para os produtos com ICMS em branco")}, "edtICMS", 3,
         {"btnAplicaICMS", "Aplicar"}},
        {"icmssat",
         {QStringLiteral("Define o seguinte ICMS para os produtos com ICMS-SAT em branco"),
          QStringLiteral("Aplicar o valor do campo ICMS para os produtos com ICMS-SAT em branco")},
         "edtICMSSAT", 3, {"btnAplicaICMSSAT", "Aplicar", "btnConverterICMSSAT", "Converter"}},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.page);
        QWidget* page = child(QString::fromLatin1(c.page));
        EXPECT_EQ(labelTexts(*page), c.texts);
        QLineEdit* field = control<QLineEdit>(*page, QString::fromLatin1(c.field));
        EXPECT_EQ(field->maxLength(), c.maxLength);
        // Takes two entries at a time, a button's name and then its caption.
        for (qsizetype i = 0; i < c.buttons.size(); i += 2)
            EXPECT_EQ(control<QAbstractButton>(*page, c.buttons[i])->text(), c.buttons[i + 1]);
        qsizetype captioned = 0;  // the grid's corner button has no caption
        for (const QAbstractButton* button : page->findChildren<QAbstractButton*>())
            captioned += button->text().isEmpty() ? 0 : 1;
        // Half the list is the number of buttons expected, so a captioned button that the table
        // does not name fails here.
        EXPECT_EQ(captioned, c.buttons.size() / 2);
    }
}

TEST_F(FrCorrigeProdutosTest, GridsShowTheirListsWithCaptionsWidthsAndReadOnlyRules)
{
    // Product 2 is complete and must not appear, which leaves one row, P0001, in each of the six
    // lists.
    produtos.insert({kTudoEmBranco, {.id = 2}});
    janela.show();

    struct GridCase
    {
        const char* grid;
        QStringList headers;
        QStringList widths;  // the unset first column keeps the default
        bool editable;
    };
    // Read from a live grid and not written as a number, since the default section size depends on
    // the style in use.
    const QString def = QString::number(grid(QStringLiteral("gridNCM"))->horizontalHeader()->defaultSectionSize());
    const GridCase cases[] = {
        {"gridUnidade", {"Código", "Descrição", "Unidade"}, {def, "300", "80"}, true},
        {"gridNCM", {"Código", "Descrição", "NCM"}, {def, "300", "80"}, false},
        {"gridCFOP", {"Código", "Descrição", "CFOP"}, {def, "300", "80"}, false},
        {"gridCFOPSAT", {"Código", "Descrição", "CFOP", "CFOP-SAT"}, {def, "300", "80", "80"}, false},
        {"gridICMS", {"Código", "Descrição", "ICMS"}, {def, "300", "80"}, false},
        {"gridICMSSAT", {"Código", "Descrição", "ICMS", "ICMS-SAT"}, {def, "300", "80", "80"}, false},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.grid);
        QTableView* view = grid(QString::fromLatin1(c.grid));
        EXPECT_EQ(headers(*view), c.headers);
        EXPECT_EQ(widths(*view), c.widths);
        ASSERT_EQ(view->model()->rowCount(), 1);
        EXPECT_EQ(view->model()->data(view->model()->index(0, 0)).toString(), QStringLiteral("P0001"));
        // Checks every cell of the row: all cells of the unit grid are editable and none in the
        // other grids.
        for (int column = 0; column < view->model()->columnCount(); ++column)
            EXPECT_EQ(bool(view->model()->flags(view->model()->index(0, column)) & Qt::ItemIsEditable), c.editable);
    }

    // What is typed into the unit grid stays in memory.
    QAbstractItemModel* units = grid(QStringLiteral("gridUnidade"))->model();
    // Column 2 is the unit, after code and description.
    EXPECT_TRUE(units->setData(units->index(0, 2), QStringLiteral("KG")));
    EXPECT_EQ(units->data(units->index(0, 2)).toString(), QStringLiteral("KG"));
    // The cell shows KG while the table still holds NULL, so an edit in the grid does not correct
    // the product; the Aplicar button does.
    EXPECT_EQ(produtos.stored(1, QStringLiteral("UNIDADE")), std::nullopt);
}

// The SAT steps show the ordinary column beside the SAT one: a value just
// filled in on the ordinary step is shown there, not the empty one the list
// was first loaded with.
TEST_F(FrCorrigeProdutosTest, TheSatStepsShowTheOrdinaryColumnAsFilledOnTheStepBefore)
{
    produtos.insert({{.id = 1, .cfop = nullptr, .cfopsat = nullptr, .icms = nullptr, .icmssat = nullptr}});
    janela.show();
    // Unit and NCM have no gaps, so one advance passes over them and reaches CFOP. From here on
    // the fills move the window forward.
    avancar();
    const struct
    {
        const char* edit;
        const char* aplicar;
        const char* valor;
        const char* grid;  // the SAT step it lands on, empty for none
    } steps[] = {
        {"edtCFOP", "btnAplicarCFOP", "5.405", "gridCFOPSAT"},
        {"edtCFOPSAT", "btnAplicarCFOPSAT", "5405", ""},
        {"edtICMS", "btnAplicaICMS", "102", "gridICMSSAT"},
    };
    // Filling CFOP with 5.405 lands on CFOP-SAT, whose grid must show 5.405 in the CFOP column.
    // Filling CFOP-SAT lands on ICMS, where there is nothing to compare. Filling ICMS with 102
    // lands on ICMS-SAT, which must show 102.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.edit);
        digitar(QString::fromLatin1(step.edit), QString::fromLatin1(step.valor));
        clicar(QString::fromLatin1(step.aplicar));
        if (*step.grid == 0)
            continue;
        const QAbstractItemModel* model = grid(QString::fromLatin1(step.grid))->model();
        ASSERT_TRUE(grid(QString::fromLatin1(step.grid))->isVisible());
        ASSERT_EQ(model->rowCount(), 1);
        // Index 2 is the ordinary column; the SAT column comes after it at index 3. The values
        // fill their columns to the full width, so no padding gets in the way of the comparison.
        EXPECT_EQ(model->data(model->index(0, 2)).toString(), QString::fromLatin1(step.valor));
    }
    const Message umAlterado{Kind::Information, QStringLiteral("1 produto alterado.")};
    // The parentheses around the vector keep the macro from taking the commas inside the braces as
    // separate arguments.
    EXPECT_EQ(messages.messages(), (std::vector<Message>{umAlterado, umAlterado, umAlterado}));
}

// ------------------------------------------------------------- walking the steps

TEST_F(FrCorrigeProdutosTest, WithNothingToCorrectTheFirstAdvanceEndsAndConcluirCloses)
{
    // A product without gaps leaves all six lists empty, so the first advance goes straight to the
    // closing page.
    produtos.insert({{.id = 1}});
    janela.show();

    // The caption advances like the button.
    clicar(QStringLiteral("lblBtnAvancar"));
    EXPECT_EQ(pagina(), QStringLiteral("finaliza"));
    EXPECT_EQ(titulo(), QStringLiteral("Correção concluída"));
    EXPECT_EQ(legenda(), QStringLiteral("Concluir"));

    // Escape would close an ordinary QDialog with the Rejected result; this window has to ignore
    // it.
    key(&janela, Qt::Key_Escape);
    EXPECT_TRUE(janela.isVisible());

    // The button that advanced now closes the window, and it does so with the Accepted result.
    avancar();
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(FrCorrigeProdutosTest, AdvancingSkipsTheStepsWithNothingToCorrect)
{
    produtos.insert({{.id = 1, .cfopsat = nullptr}, {.id = 2, .icmssat = ""}});
    janela.show();

    avancar();
    EXPECT_EQ(titulo(), QStringLiteral("Correção de CFOP-SAT"));
    EXPECT_EQ(pagina(), QStringLiteral("cfopsat"));
    EXPECT_EQ(legenda(), QStringLiteral("Próximo"));
    // Product 1 still lacks its CFOP-SAT. A step may be left uncorrected, and advancing neither
    // fills anything nor asks.
    avancar();
    EXPECT_EQ(titulo(), QStringLiteral("Correção de ICMS-SAT"));
    avancar();
    EXPECT_EQ(titulo(), QStringLiteral("Correção concluída"));
}

TEST_F(FrCorrigeProdutosTest, EveryStepIsVisitedInOrderWhenEveryListHasProducts)
{
    produtos.insert({kTudoEmBranco});
    janela.show();
    QStringList titles;
    // Seven advances: six correction steps and then the closing page. One more would close the
    // window.
    for (int step = 0; step < 7; ++step) {
        avancar();
        titles << titulo();
    }
    EXPECT_EQ(titles, QStringList({"Correção de Unidade Comercial", "Correção de NCM", "Correção de CFOP",
                                   "Correção de CFOP-SAT", "Correção de ICMS", "Correção de ICMS-SAT",
                                   "Correção concluída"}));
}

TEST_F(FrCorrigeProdutosTest, NoCaptionIsClippedAndNoWidgetsOverlapOnAnyStep)
{
    produtos.insert({kTudoEmBranco});
    janela.show();
    auto* notebook = child<QStackedWidget>(QStringLiteral("notebook"));
    // Eight rounds, one for each page, counting the first.
    for (int step = 0; step < 8; ++step) {
        SCOPED_TRACE(pagina().toStdString());
        layout_checks::settle();
        layout_checks::expectCaptionsFit(&janela);
        layout_checks::expectNoOverlap(notebook->currentWidget());
        layout_checks::expectNoOverlap(&janela);
        // No advance on the last round, because on the closing page the button closes the window
        // and there would be nothing left to measure.
        if (step < 7)
            avancar();
    }
    // Confirms that the walk reached the last page, so no page was left out of the measurements.
    EXPECT_EQ(notebook->currentIndex(), notebook->count() - 1);
}

TEST_F(FrCorrigeProdutosTest, EachAplicarChecksItsOwnValue)
{
    produtos.insert({kTudoEmBranco});
    janela.show();

    struct CheckCase
    {
        const char* field;
        const char* button;
        const char* empty;
        const char* wrong;
        const char* wrongMessage;
    };
    // The rows must follow the order of the steps, because the loop advances once per row and
    // expects that row's field on the page. "51020" is as long as "5.102" but has five digits, so
    // a length of five passes only with the dot.
    const CheckCase cases[] = {
        {"edtUnidade", "btnAplicarUnidade", "Unidade não informada", "U", "Unidade precisa ter 2 caracteres"},
        {"edtNCM", "btnAplicarNCM", "Nenhum NCM informado", "2203000", "NCM precisa ter 8 caracteres"},
        {"edtCFOP", "btnAplicarCFOP", "Nenhum CFOP informado", "5.10", "CFOP informado deve ter 4 caracteres"},
        {"edtCFOPSAT", "btnAplicarCFOPSAT", "Nenhum CFOP informado", "51020", "CFOP informado deve ter 4 caracteres"},
        {"edtICMS", "btnAplicaICMS", "Nenhum ICMS informado", "0", "ICMS inválido"},
        {"edtICMSSAT", "btnAplicaICMSSAT", "Nenhum ICMS informado", "1", "ICMS inválido"},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.field);
        avancar();
        const QString page = pagina();
        // Messages pile up over the six steps, so the expectation is built from those already
        // there plus the two of this step.
        const std::vector<Message> before = messages.messages();

        // The field is still empty at this first click, which gives the "not informed" message;
        // the second click gives the one about the format.
        clicar(QString::fromLatin1(c.button));
        digitar(QString::fromLatin1(c.field), QString::fromLatin1(c.wrong));
        clicar(QString::fromLatin1(c.button));

        std::vector<Message> expected = before;
        expected.push_back({Kind::Error, QString::fromUtf8(c.empty)});
        expected.push_back({Kind::Error, QString::fromUtf8(c.wrongMessage)});
        EXPECT_EQ(messages.messages(), expected);
        EXPECT_EQ(pagina(), page);
        // The refused text stays in the field, so the user can correct it without typing it again.
        EXPECT_EQ(campo(QString::fromLatin1(c.field))->text(), QString::fromLatin1(c.wrong));
    }
    DbResult row = other.execute(QStringLiteral(
        "SELECT COUNT(*) FROM PRODUTO WHERE UNIDADE IS NULL AND NCM IS NULL AND CFOP IS NULL AND CFOPSAT IS NULL"
        " AND TRIB_ICMS IS NULL AND TRIB_ICMS_SAT IS NULL"));
    // After twelve refused clicks the only product still has all six columns NULL.
    EXPECT_EQ(row.rows[0][0].toInt(), 1);
}

struct TypedCase
{
    const char* typed;
    // The text as it reads back, with the padding of its column: "5102" becomes "5102 ".
    std::optional<QString> stored;  // nullopt: refused
    // Compared only when the value is refused, so the accepted cases leave it empty.
    const char* message;
};

// GoogleTest finds this by its name and argument type and shows the typed text for a case;
// otherwise it would print the bytes of the struct.
void PrintTo(const TypedCase& c, std::ostream* os)
{
    *os << "'" << c.typed << "'";
}

class CfopTyped : public FrCorrigeProdutosTest, public ::testing::WithParamInterface<TypedCase>
{
};

TEST_P(CfopTyped, IsStoredAsTypedOrRefused)
{
    // Product 2 already has a CFOP and must keep it whatever is typed.
    produtos.insert({{.id = 1, .cfop = nullptr}, {.id = 2, .cfop = "5.405"}});
    janela.show();
    avancar();
    ASSERT_EQ(pagina(), QStringLiteral("cfop"));

    digitar(QStringLiteral("edtCFOP"), QString::fromLatin1(GetParam().typed));
    clicar(QStringLiteral("btnAplicarCFOP"));

    EXPECT_EQ(produtos.stored(1, QStringLiteral("CFOP")), GetParam().stored);
    EXPECT_EQ(produtos.stored(2, QStringLiteral("CFOP")), QStringLiteral("5.405"));
    // An accepted value empties the list, and with no other gap the window goes to the closing
    // page. A refused one must leave the page, the typed text and the listed product as they were.
    if (GetParam().stored) {
        EXPECT_EQ(messages.messages(), std::vector<Message>({{Kind::Information, QStringLiteral("1 produto alterado.")}}));
        EXPECT_EQ(pagina(), QStringLiteral("finaliza"));
    } else {
        EXPECT_EQ(messages.messages(), erro(GetParam().message));
        EXPECT_EQ(pagina(), QStringLiteral("cfop"));
        EXPECT_EQ(campo(QStringLiteral("edtCFOP"))->text(), QString::fromLatin1(GetParam().typed));
        EXPECT_EQ(grid(QStringLiteral("gridCFOP"))->model()->rowCount(), 1);
    }
}

// "5.102" and "5102" both pass and are stored as typed, with the dot neither added nor removed.
// "5.10" is four characters long but is refused, as the dot does not count toward the four.
INSTANTIATE_TEST_SUITE_P(
    FrCorrigeProdutos, CfopTyped,
    ::testing::Values(TypedCase{"5.102", QStringLiteral("5.102"), ""}, TypedCase{"5102", QStringLiteral("5102 "), ""},
                      TypedCase{"5.10", std::nullopt, "CFOP informado deve ter 4 caracteres"}));

class IcmsTyped : public FrCorrigeProdutosTest, public ::testing::WithParamInterface<TypedCase>
{
};

TEST_P(IcmsTyped, IsStoredAsTypedOrRefused)
{
    // One gap in one column, so a single advance reaches the ICMS page and an accepted value ends
    // the walk.
    produtos.insert({{.id = 1, .icms = nullptr}});
    janela.show();
    avancar();
    ASSERT_EQ(pagina(), QStringLiteral("icms"));

    digitar(QStringLiteral("edtICMS"), QString::fromLatin1(GetParam().typed));
    clicar(QStringLiteral("btnAplicaICMS"));

    EXPECT_EQ(produtos.stored(1, QStringLiteral("TRIB_ICMS")), GetParam().stored);
    if (GetParam().stored) {
        EXPECT_EQ(messages.messages(), std::vector<Message>({{Kind::Information, QStringLiteral("1 produto alterado.")}}));
        EXPECT_EQ(pagina(), QStringLiteral("finaliza"));
    } else {
        EXPECT_EQ(messages.messages(), erro(GetParam().message));
        EXPECT_EQ(pagina(), QStringLiteral("icms"));
    }
}

// One character is refused; two and three are accepted. "00" reads back as "00 " because the
// column is three wide.
INSTANTIATE_TEST_SUITE_P(FrCorrigeProdutos, IcmsTyped,
                         ::testing::Values(TypedCase{"0", std::nullopt, "ICMS inválido"},
                                           TypedCase{"00", QStringLiteral("00 "), ""},
                                           TypedCase{"101", QStringLiteral("101"), ""}));

TEST_F(FrCorrigeProdutosTest, AnNcmOfLettersIsRefusedAndAValidOneSaysHowManyProductsChanged)
{
    produtos.insert({{.id = 1, .ncm = nullptr}, {.id = 2, .ncm = ""}, {.id = 3, .ncm = nullptr}, {.id = 4},
                     {.id = 5, .cfop = nullptr}});
    const auto semNcm = [&] {
        // SQL compares fixed-width text without regard to trailing blanks, so NCM = '' also
        // matches product 2, whose empty text is stored as blanks.
        return other.execute(QStringLiteral("SELECT COUNT(*) FROM PRODUTO WHERE NCM = '' OR NCM IS NULL")).rows[0][0].toInt();
    };
    janela.show();
    avancar();
    ASSERT_EQ(pagina(), QStringLiteral("ncm"));

    // Eight letters, so the length check passes and the check for digits has to refuse it.
    digitar(QStringLiteral("edtNCM"), QStringLiteral("abcdefgh"));
    clicar(QStringLiteral("btnAplicarNCM"));
    EXPECT_EQ(messages.messages(), erro("NCM deve ter somente dígitos"));
    EXPECT_EQ(semNcm(), 3);
    EXPECT_EQ(pagina(), QStringLiteral("ncm"));
    EXPECT_EQ(grid(QStringLiteral("gridNCM"))->model()->rowCount(), 3);

    digitar(QStringLiteral("edtNCM"), QStringLiteral("22030000"));
    clicar(QStringLiteral("btnAplicarNCM"));
    std::vector<Message> expected = erro("NCM deve ter somente dígitos");
    // The count includes the NULL and the blank NCMs, and the message takes the plural; the tests
    // with one product expect the singular form.
    expected.push_back({Kind::Information, QStringLiteral("3 produtos alterados.")});
    EXPECT_EQ(messages.messages(), expected);
    EXPECT_EQ(semNcm(), 0);
    // The NCM list is now empty and product 5 lacks a CFOP, so the window moves on without a click
    // on the advance button.
    EXPECT_EQ(titulo(), QStringLiteral("Correção de CFOP"));
}

// Each step is ready to type into; Enter in the field is its "Aplicar", Enter
// on the advance button goes on.
TEST_F(FrCorrigeProdutosTest, EnterInAValueFieldAppliesItAndOnTheAdvanceButtonGoesOn)
{
    produtos.insert({{.id = 1, .ncm = nullptr}});
    janela.show();
    auto* botao = child(QStringLiteral("btnAvancar"));
    // The window's own focusWidget is asked and not QApplication's, since it names the focused
    // child even while the window is not the active one.
    EXPECT_EQ(janela.focusWidget(), botao);
    key(botao, Qt::Key_Return);
    ASSERT_EQ(pagina(), QStringLiteral("ncm"));
    QLineEdit* ncm = campo(QStringLiteral("edtNCM"));
    // Arriving on a step puts the focus in its value field, so typing can start at once.
    EXPECT_EQ(janela.focusWidget(), ncm);
    digitar(QStringLiteral("edtNCM"), QStringLiteral("22030000"));
    key(ncm, Qt::Key_Return);
    EXPECT_EQ(produtos.stored(1, QStringLiteral("NCM")), QStringLiteral("22030000"));
    ASSERT_EQ(pagina(), QStringLiteral("finaliza"));
    // The closing page has no field to type into, so the focus goes back to the button and one
    // more Enter ends the walk.
    EXPECT_EQ(janela.focusWidget(), botao);
    // Enter on the numeric keypad has its own key code, apart from Return, and has to work as
    // well.
    key(botao, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(messages.messages(), (std::vector<Message>{{Kind::Information, QStringLiteral("1 produto alterado.")}}));
}

TEST_F(FrCorrigeProdutosTest, AUnitTypedInLowerCaseIsShownAndStoredInUpperCase)
{
    // Products 1 and 2 lack a unit in two different ways. Product 3 has one and must keep it; its
    // missing NCM provides the next step.
    produtos.insert({{.id = 1, .unidade = nullptr}, {.id = 2, .unidade = "  "}, {.id = 3, .ncm = nullptr}});
    janela.show();
    avancar();
    ASSERT_EQ(pagina(), QStringLiteral("unidade"));

    // Three keys into a field two characters long: the x is dropped and the rest appears in upper
    // case as it is typed.
    digitar(QStringLiteral("edtUnidade"), QStringLiteral("kgx"));
    EXPECT_EQ(campo(QStringLiteral("edtUnidade"))->text(), QStringLiteral("KG"));
    clicar(QStringLiteral("btnAplicarUnidade"));

    EXPECT_EQ(produtos.stored(1, QStringLiteral("UNIDADE")), QStringLiteral("KG"));
    EXPECT_EQ(produtos.stored(2, QStringLiteral("UNIDADE")), QStringLiteral("KG"));
    EXPECT_EQ(produtos.stored(3, QStringLiteral("UNIDADE")), QStringLiteral("UN"));
    // The emptied list moves on to the next step with products.
    EXPECT_EQ(titulo(), QStringLiteral("Correção de NCM"));
    EXPECT_EQ(messages.messages(), std::vector<Message>({{Kind::Information, QStringLiteral("2 produtos alterados.")}}));
}

TEST_F(FrCorrigeProdutosTest, AnErrorFromTheDatabaseIsShownAndTheWindowStaysUsable)
{
    produtos.insert({{.id = 1, .ncm = nullptr}, {.id = 2, .cfop = nullptr}});
    conexao.FBConnection.close();  // isql-fb cannot share the file with an open attachment
    // SET TERM changes the statement terminator to ^ so that the semicolon inside the trigger body
    // does not end the CREATE TRIGGER early. From then on the trigger makes every update of
    // PRODUTO fail.
    db.runScript(QStringLiteral("CREATE EXCEPTION PRODUTO_BLOQUEADO 'Produto bloqueado';\n"
                                "SET TERM ^ ;\n"
                                "CREATE TRIGGER PRODUTO_BLOQUEIO FOR PRODUTO BEFORE UPDATE AS\n"
                                "BEGIN EXCEPTION PRODUTO_BLOQUEADO; END^\n"
                                "SET TERM ; ^"));
    // Loads the lists after the connection was closed above, so the connection has to reopen when
    // it is next used.
    janela.show();
    avancar();
    ASSERT_EQ(pagina(), QStringLiteral("ncm"));

    digitar(QStringLiteral("edtNCM"), QStringLiteral("22030000"));
    clicar(QStringLiteral("btnAplicarNCM"));

    // The user sees the general text, not the one the trigger raised.
    EXPECT_EQ(messages.messages(), erro("Erro ao executar alterações no produto"));
    EXPECT_EQ(pagina(), QStringLiteral("ncm"));
    EXPECT_EQ(campo(QStringLiteral("edtNCM"))->text(), QStringLiteral("22030000"));
    // The row, the page and the typed value are all kept, so the user can try again or go on.
    EXPECT_EQ(grid(QStringLiteral("gridNCM"))->model()->rowCount(), 1);
    EXPECT_EQ(produtos.stored(1, QStringLiteral("NCM")), std::nullopt);

    // The failed fill does not block the walk: product 2 lacks a CFOP, so that step comes next.
    avancar();
    EXPECT_EQ(titulo(), QStringLiteral("Correção de CFOP"));
}

TEST_F(FrCorrigeProdutosTest, ConverterThatEmptiesTheListAdvancesToTheNextStepWithProducts)
{
    struct ConvertCase
    {
        const char* name;
        std::vector<Produto> others;  // besides the products to convert
        const char* landsOn;
    };
    const ConvertCase cases[] = {
        {"ICMS missing", {{.id = 3, .icms = nullptr, .icmssat = nullptr}}, "Correção de ICMS"},
        {"only ICMS-SAT missing", {{.id = 3, .icmssat = nullptr}}, "Correção de ICMS-SAT"},
        {"nothing else missing", {{.id = 3}}, "Correção concluída"},
    };
    for (const ConvertCase& c : cases) {
        SCOPED_TRACE(c.name);
        other.execute(QStringLiteral("DELETE FROM PRODUTO"));
        // Both products have an ordinary CFOP to copy, the default 5.102 and "5405"; one SAT
        // column is NULL and the other blank.
        produtos.insert({{.id = 1, .cfopsat = nullptr}, {.id = 2, .cfop = "5405", .cfopsat = "  "}});
        produtos.insert(c.others);
        // A show on a visible window does nothing, so the hide is what makes the later rounds
        // start again from the first page with fresh lists. In the first round it has no effect.
        janela.hide();
        janela.show();
        avancar();
        ASSERT_EQ(pagina(), QStringLiteral("cfopsat"));

        clicar(QStringLiteral("btnConverterCFOPSAT"));

        // The conversion empties the CFOP-SAT list, and the window moves to the first later step
        // with products. In the first case product 3 lacks both ICMS columns and the window stops
        // at ICMS, which comes before ICMS-SAT.
        EXPECT_EQ(titulo(), QString::fromUtf8(c.landsOn));
        EXPECT_EQ(produtos.stored(1, QStringLiteral("CFOPSAT")), QStringLiteral("5.102"));
        EXPECT_EQ(produtos.stored(2, QStringLiteral("CFOPSAT")), QStringLiteral("5405 "));
    }
    // One message per round, three in all, because the recorder is not emptied between rounds.
    const Message dois{Kind::Information, QStringLiteral("2 produtos alterados.")};
    EXPECT_EQ(messages.messages(), std::vector<Message>({dois, dois, dois}));
}

TEST_F(FrCorrigeProdutosTest, ConverterStaysWithTheProductsWhoseOrdinaryColumnIsEmpty)
{
    // Product 1 has an ordinary ICMS to copy from. Product 2 has neither value, so the conversion
    // cannot help it.
    produtos.insert({{.id = 1, .icmssat = nullptr}, {.id = 2, .icms = "", .icmssat = ""}});
    janela.show();
    // The first advance stops at ICMS because of product 2, and the second goes on to ICMS-SAT.
    avancar();
    avancar();
    ASSERT_EQ(pagina(), QStringLiteral("icmssat"));
    QTableView* view = grid(QStringLiteral("gridICMSSAT"));
    ASSERT_EQ(view->model()->rowCount(), 2);

    clicar(QStringLiteral("btnConverterICMSSAT"));

    // The list still holds P0002 after the reload, so the window does not advance as it does when
    // a conversion empties the list.
    EXPECT_EQ(pagina(), QStringLiteral("icmssat"));
    EXPECT_EQ(produtos.stored(1, QStringLiteral("TRIB_ICMS_SAT")), QStringLiteral("00 "));
    ASSERT_EQ(view->model()->rowCount(), 1);
    EXPECT_EQ(view->model()->data(view->model()->index(0, 0)).toString(), QStringLiteral("P0002"));
    // The reloaded grid keeps its settings.
    EXPECT_EQ(headers(*view), QStringList({"Código", "Descrição", "ICMS", "ICMS-SAT"}));
    // Leaves out the first column, which has no width of its own and keeps the style's default.
    EXPECT_EQ(widths(*view).mid(1), QStringList({"300", "80", "80"}));

    // What is left is filled by hand.
    digitar(QStringLiteral("edtICMSSAT"), QStringLiteral("500"));
    clicar(QStringLiteral("btnAplicaICMSSAT"));
    // The field is three characters wide and so is the column, so "500" is stored without padding.
    // It empties the list, and the window goes to the closing page.
    EXPECT_EQ(produtos.stored(2, QStringLiteral("TRIB_ICMS_SAT")), QStringLiteral("500"));
    EXPECT_EQ(pagina(), QStringLiteral("finaliza"));
    const Message um{Kind::Information, QStringLiteral("1 produto alterado.")};
    EXPECT_EQ(messages.messages(), std::vector<Message>({um, um}));
}

TEST_F(FrCorrigeProdutosTest, ASecondShowStartsAgainWithFreshListsAndEmptyFields)
{
    produtos.insert({{.id = 1, .ncm = nullptr}});
    janela.show();
    avancar();
    digitar(QStringLiteral("edtNCM"), QStringLiteral("22030000"));
    clicar(QStringLiteral("btnAplicarNCM"));
    ASSERT_EQ(pagina(), QStringLiteral("finaliza"));
    // On the closing page this click closes the window instead of advancing.
    avancar();
    ASSERT_FALSE(janela.isVisible());

    // Inserted between the two shows, so it can only appear if the second show reads the database
    // again.
    produtos.insert({{.id = 2, .cfop = nullptr}});
    janela.show();

    EXPECT_EQ(pagina(), QStringLiteral("inicio"));
    EXPECT_EQ(titulo(), QStringLiteral("Correção de produtos"));
    EXPECT_EQ(legenda(), QStringLiteral("Próximo"));
    EXPECT_TRUE(campo(QStringLiteral("edtNCM"))->text().isEmpty());
    // Product 1 got its NCM in the first pass, so the reloaded list is empty and the advance below
    // skips that step.
    EXPECT_EQ(grid(QStringLiteral("gridNCM"))->model()->rowCount(), 0);
    avancar();
    EXPECT_EQ(titulo(), QStringLiteral("Correção de CFOP"));
    EXPECT_EQ(grid(QStringLiteral("gridCFOP"))->model()->rowCount(), 1);
}

TEST_F(FrCorrigeProdutosTest, ANewWindowUsesTheProcessWideModule)
{
    produtos.insert({{.id = 1, .ncm = nullptr}});
    // Built without a module, unlike the window of the fixture, yet it finds product 1 and stops
    // at the NCM step.
    TfrCorrigeProdutos outra;
    outra.show();
    // The fixture's helpers look inside janela only, so the controls of this second window are
    // found and clicked directly.
    mouseClick(control<QWidget>(outra, QStringLiteral("btnAvancar")));
    EXPECT_EQ(control<QLabel>(outra, QStringLiteral("lblTitulo"))->text(), QStringLiteral("Correção de NCM"));
}

} // namespace

// ------------------------------------------------------------- keyboard

// No keyboard trap: Tab, Shift+Tab and Ctrl+Tab leave a grid as they leave any
// other control, while the arrows move between its rows.
TEST_F(FrCorrigeProdutosTest, TabLeavesTheGridsAndTheArrowsMoveInThem)
{
    // Two rows are needed for the Down key to have somewhere to go.
    produtos.insert({{.id = 1, .ncm = nullptr}, {.id = 2, .ncm = nullptr}});
    janela.show();
    janela.activateWindow();
    // Activation reaches the application through the event loop, so this waits for it, at most 200
    // rounds of up to 10 ms, or about two seconds. QApplication::focusWidget, used below, depends
    // on an active window.
    for (int i = 0; i < 200 && QApplication::activeWindow() != &janela; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(QApplication::activeWindow(), &janela);
    avancar();
    ASSERT_EQ(titulo(), QStringLiteral("Correção de NCM"));
    QTableView* tabela = grid(QStringLiteral("gridNCM"));
    const struct
    {
        const char* why;
        // Qt reports Shift+Tab as Key_Backtab together with the Shift modifier, so the backward
        // cases use that code.
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString reached;  // objectName of the control the focus lands on
    } cases[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier, QStringLiteral("btnAvancar")},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, QStringLiteral("btnAplicarNCM")},
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, QStringLiteral("btnAvancar")},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("btnAplicarNCM")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The previous round left the focus on another control and the selection on row 1, so both
        // are set back before each key.
        tabela->setFocus();
        tabela->setCurrentIndex(tabela->model()->index(0, 0));
        key(tabela, Qt::Key_Down);
        // The arrow moves within the grid and keeps the focus there; only the key sent next may
        // leave it.
        EXPECT_EQ(tabela->currentIndex().row(), 1);
        EXPECT_TRUE(tabela->hasFocus());
        key(tabela, c.key, c.modifiers);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // Forward from the grid comes the advance button and backward the Aplicar button, with or
        // without Ctrl.
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.reached);
    }
    // The advance button is named for a screen reader by its caption, and so
    // is every other control; each shows where the focus is.
    EXPECT_EQ(child(QStringLiteral("btnAvancar"))->accessibleName(), QStringLiteral("Próximo"));
    EXPECT_EQ(accessibility::unnamedControls(&janela), QStringList());
    EXPECT_EQ(accessibility::headings(&janela), QStringList({QStringLiteral("Correção de NCM")}));
    for (const char* name : {"edtNCM", "btnAplicarNCM", "gridNCM", "btnAvancar"}) {
        // The check needs a second control for the focus to rest on, different from the one
        // examined: the advance button for the field, and the field for the other three.
        QWidget* elsewhere = child(std::string_view(name) == "edtNCM" ? QStringLiteral("btnAvancar")
                                                                      : QStringLiteral("edtNCM"));
        const QStringList faults = accessibility::focusMarkFaults(&janela, child(QString::fromLatin1(name)), elsewhere);
        EXPECT_TRUE(faults.isEmpty()) << name << ": " << faults.join(QStringLiteral("; ")).toStdString();
    }
}
