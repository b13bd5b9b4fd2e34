/*
 * Checks the assistant's pages as they are really drawn: captions that fit, widgets that don't
 * overlap, colours that can be read and drop-down lists sized to their rows. The tests mostly
 * switch pages straight on the stack and then call settle() before measuring, because sizes and
 * visibility count only once the layout has run. States that are rare in use, such as all alerts
 * at once or the longest library check, are forced through the window's own methods.
 */
#include "FrPrincipalFixture.h"
#include "app/BibliotecaSat.h"
#include "app/ui/DropDownField.h"
#include "app/ui/InfoPage.h"
#include "ui/Contrast.h"
#include "ui/LayoutChecks.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace contrast_checks;
using namespace layout_checks;

class PageLayoutTest : public FrPrincipalFixture
{
protected:
    // The assistant with the first issuer chosen and the SAT page's fields filled.
    TfrPrincipal& filled()
    {
        TfrPrincipal& window = start();
        goToIssuerPage();
        chooseRow("edtRazaoSocial", "listaRazaoSocial", 0);
        avancar();
        // Pages count from 0. EXPECT is used since ASSERT returns without a value and cannot stand
        // in a function that returns one.
        EXPECT_EQ(page(), 6);
        return window;
    }

    // The panel colour as drawn, away from its border and its widgets.
    static QColor panelColour(const PrincipalPages& pages, int page)
    {
        pages.stack->setCurrentIndex(page);
        settle();
        QWidget* panel = nullptr;
        // Only direct children are looked at, so a frame nested inside the panel is not mistaken
        // for it.
        for (QFrame* frame : pages.stack->widget(page)->findChildren<QFrame*>(Qt::FindDirectChildrenOnly)) {
            if (frame->property("role").toString() == QStringLiteral("panel"))
                panel = frame;
        }
        EXPECT_NE(panel, nullptr);
        // Sampled 12 pixels in from the bottom right corner. Without a panel an invalid colour is
        // returned, so the failure above is reported instead of a null pointer being followed.
        return panel ? panel->grab().toImage().pixelColor(panel->width() - 12, panel->height() - 12) : QColor();
    }
};

TEST_F(PageLayoutTest, NoCaptionIsClippedAndNoWidgetsOverlapOnAnyPageWithOrWithoutItsAlerts)
{
    TfrPrincipal& window = filled();
    const PrincipalPages& p = window.pages();
    const QList<QLabel*> alerts5{p.alrtRazaoSocial, p.alrtCNPJ, p.alrtIE};
    const QList<QLabel*> alerts6{p.alrtChaveSAT, p.alrtACSign, p.alrtPathSAT};
    const QList<QLabel*> alerts7{p.alrtModImpressora, p.alrtCamImpressora};
    const struct
    {
        int page;
        QList<QLabel*> alerts;
        // Called with false as well as true, so that the plain state is set on purpose and not
        // left over from an earlier step. Empty for pages with one state only.
        std::function<void(bool)> otherwise;  // the page's other state, when it has one
    } pages[] = {
        {0, {}, {}}, {1, {}, {}}, {2, {}, {}}, {3, {}, {}}, {4, {}, {}},
        {5, alerts5, {}}, {6, alerts6, {}},
        {7, alerts7, [&](bool failed) {
             // The longest check a library can get: every line it can have at once.
             biblioteca_sat::Verificacao worst;
             if (failed) {
                 worst.problemas << QStringLiteral("A biblioteca é de 64 bits e o programa de caixa é de 32 bits");
                 // mid(1) leaves out the first function, so all the others are listed as missing,
                 // one line each.
                 for (const QString& funcao : biblioteca_sat::funcoesSat().mid(1))
                     worst.problemas << QStringLiteral("Falta a função %1").arg(funcao);
                 worst.problemas << QStringLiteral("Falta o arquivo ComunicacaoUsbSerialDoFabricanteDoEquipamento.dll na "
                                                   "pasta do programa")
                                 << QStringLiteral("Falta o arquivo companheira.dll na pasta do programa");
             }
             // With failed false the result carries no problems, which puts the page back to its
             // short form.
             window.MostraVerificacaoDll(worst);
         }},
        {8, {}, [&](bool failed) {
             if (failed)
                 window.AjustaTelaCorrecaoProduto();
             else
                 p.btnCorrecaoProdutos->hide();
         }},
        {9, {}, {}},
    };
    for (const auto& page : pages) {
        for (const bool alerting : {false, true}) {
            SCOPED_TRACE(QStringLiteral("página %1, %2").arg(page.page).arg(alerting ? "alertas" : "sem alertas").toStdString());
            for (QLabel* alert : page.alerts)
                alert->setVisible(alerting);
            if (page.otherwise)
                page.otherwise(alerting);
            p.stack->setCurrentIndex(page.page);
            // The page was switched directly on the stack, so the test sets the back button
            // itself: hidden on page 0, shown from page 1 on.
            p.btnVoltar->setVisible(page.page > 0);
            settle();
            if (page.page == 8 && alerting) {
                // Were the button hidden, the checks below would pass without having measured it.
                ASSERT_TRUE(p.btnCorrecaoProdutos->isVisible());
            }
            if (page.page == 7 && alerting) {
                // Wrapped, so the caption check passes it by: every line must show whole.
                QLabel* check = p.lblVerificacaoDll;
                ASSERT_TRUE(check->isVisible());
                // heightForWidth gives the height the wrapped text needs at the label's present
                // width; anything less would cut off its last lines.
                EXPECT_GE(check->height(), check->heightForWidth(check->width()));
            }
            expectCaptionsFit(&window);
            expectNoOverlap(p.stack->widget(page.page));
            expectNoOverlap(&window);
        }
    }
}

TEST_F(PageLayoutTest, VerdictsAlertsAndTheLinkReadWellOnThePanel)
{
    TfrPrincipal& window = filled();
    const PrincipalPages& p = window.pages();
    const QColor panel = panelColour(p, 8);
    // The same colour on both pages lets one sample serve for the verdicts on page 8 and the link
    // on page 6.
    EXPECT_EQ(panel, panelColour(p, 6));

    // Both verdicts of a check and of the whole page, as the page paints them.
    const auto textColour = [](QLabel* label) {
        // Style sheet colours reach the palette only when the widget is polished, which may not
        // have happened yet for a label that was never shown.
        label->ensurePolished();
        return label->palette().color(label->foregroundRole());
    };
    QList<QColor> seen;
    // The order matters: count 0 gives seen[0], the passing verdict, and count 3 gives seen[1],
    // the failing one. The checks below rely on those positions.
    for (const int count : {0, 3}) {
        window.SetMensagemCorrecao(count, p.lblCorrigeNCM, QStringLiteral("sem NCM cadastrado"));
        seen << textColour(p.lblCorrigeNCM);
    }
    window.AjustaTelaCorrecaoProduto();
    seen << textColour(p.lblCorrigeMensagem);
    p.alrtIE->show();
    seen << textColour(p.alrtIE);
    ASSERT_GT(seen[0].green(), seen[0].red());  // green for "Ok"
    ASSERT_GT(seen[1].red(), seen[1].green());  // red for a failure
    for (const QColor& colour : seen)
        EXPECT_GE(contrast(colour, panel), 4.5) << qPrintable(colour.name());

    // The link's words, as drawn: their strongest pixel stands out from the panel.
    p.stack->setCurrentIndex(6);
    settle();
    const QImage link = p.lblCliqueAqui->grab().toImage();
    const int linkWidth = p.lblCliqueAqui->fontMetrics().horizontalAdvance(QStringLiteral("clique aqui"));
    // 1 is the contrast of a colour with itself, the lowest ratio there is.
    double best = 1;
    // Only the columns under the words are scanned. Smoothed edges of letters blend into the
    // panel, so the strongest pixel is the one that shows the text's real colour.
    for (int x = 0; x < std::min(linkWidth, link.width()); ++x) {
        for (int y = 0; y < link.height(); ++y)
            best = std::max(best, contrast(link.pixelColor(x, y), panel));
    }
    EXPECT_GE(best, 4.5);
}

TEST_F(PageLayoutTest, DropDownsShowAnArrowThatOpensThemAndEndAtTheirLastRow)
{
    start();
    goToIssuerPage();
    const char* fields[][2] = {{"edtRazaoSocial", "listaRazaoSocial"}, {"edtModImpressora", "ListaModImpressora"}};
    for (const auto& field : fields) {
        SCOPED_TRACE(field[0]);
        // The printer field lies on another page, and a list on a hidden page would not count as
        // visible.
        if (QString::fromLatin1(field[0]) == QStringLiteral("edtModImpressora")) {
            find<QStackedWidget>("paginas")->setCurrentIndex(7);
            settle();
        }
        auto* edit = find<QLineEdit>(field[0]);
        auto* list = find<QListView>(field[1]);
        const QList<QAction*> actions = edit->actions();
        ASSERT_EQ(actions.size(), 1);
        EXPECT_FALSE(actions[0]->icon().isNull());
        actions[0]->trigger();
        ASSERT_TRUE(list->isVisible());
        settle();
        const int rows = list->model()->rowCount();
        ASSERT_GT(rows, 0);
        // QRect::bottom() is the last row of pixels inside the rectangle, hence the + 1. With
        // three rows of 20 pixels it is 59, and the viewport must be exactly 60 high: no empty
        // strip below and no row cut off.
        EXPECT_EQ(list->visualRect(list->model()->index(rows - 1, 0)).bottom() + 1, list->viewport()->height());
        // The same arrow closes the list again.
        actions[0]->trigger();
        EXPECT_FALSE(list->isVisible());
    }
}

TEST_F(PageLayoutTest, EachOpeningPageTitleFitsOnOneLine)
{
    for (int i = 0; i < 5; ++i) {
        const InfoPage page(i, QString::fromUtf16(kInfoPages[i].title), QString::fromUtf16(kInfoPages[i].text));
        const QFontMetricsF metrics(page.titleFont());
        const QRectF drawn = metrics.boundingRect(QRectF(0, 0, InfoPage::kTitleWidth, 200), Qt::TextWordWrap, page.title());
        // One line takes about one line spacing and a wrapped title at least two, so anything
        // under two means no wrap.
        EXPECT_LT(drawn.height(), 2 * metrics.lineSpacing()) << qPrintable(page.title());
        // Keeps a title from being made to fit by shrinking it too far. pixelSize() is -1 for a
        // font sized in points, so that would fail here too.
        EXPECT_GE(page.titleFont().pixelSize(), 16) << qPrintable(page.title());
    }
}

} // namespace
