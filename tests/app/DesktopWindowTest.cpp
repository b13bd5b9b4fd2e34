#include "FrPrincipalFixture.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The assistant as a program among others on a desktop: moved, minimised,
// left and driven from the keyboard.
class DesktopWindowTest : public FrPrincipalFixture
{
protected:
    // A press, a move by `by` and a release at `at` in `target`, as a user's drag.
    static void drag(QWidget* target, QPoint at, QPoint by)
    {
        const QPoint global = target->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QMouseEvent move(QEvent::MouseMove, at + by, global + by, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, at + by, global + by, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(target, &release);
    }

    void enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }
};

TEST_F(DesktopWindowTest, TheTopBandHoldsAMinimiseButton)
{
    TfrPrincipal& window = start();
    auto* minimise = find<QToolButton>("btnMinimizar");
    ASSERT_NE(minimise, nullptr);
    ASSERT_TRUE(minimise->isVisible());
    EXPECT_EQ(minimise->accessibleName(), QStringLiteral("Minimizar"));
    EXPECT_LE(minimise->geometry().bottom(), find<QStackedWidget>("paginas")->geometry().top());
    EXPECT_GT(minimise->geometry().left(), window.width() / 2);
    click(minimise);
    EXPECT_TRUE(window.isMinimized());
}

TEST_F(DesktopWindowTest, TheWindowIsDraggedByItsBackgroundButNotByItsControls)
{
    TfrPrincipal& window = start();
    goToIssuerPage();
    const QPoint by(40, 25);
    const struct
    {
        const char* where;
        std::function<QWidget*()> target;
        bool moves;
    } cases[] = {
        {"o título da página", [&] { return find<QStackedWidget>("paginas")->currentWidget()->findChild<QLabel*>(); }, true},
        {"o quadro da página", [&] { return find<QLabel>("lblFantasia")->parentWidget(); }, true},
        {"a faixa de baixo", [&] { return static_cast<QWidget*>(&window); }, true},
        {"o campo da razão social", [&] { return static_cast<QWidget*>(find<QLineEdit>("edtRazaoSocial")); }, false},
        {"o botão Avançar", [&] { return static_cast<QWidget*>(find<ui::GradientButton>("btnAvancar")); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        QWidget* target = c.target();
        ASSERT_NE(target, nullptr);
        // The bottom band: left of the buttons, below the pages.
        const QPoint at = target == &window ? QPoint(10, window.height() - 10) : QPoint(4, 4);
        const QPoint before = window.pos();
        drag(target, at, by);
        EXPECT_EQ(window.pos(), c.moves ? before + by : before);
    }
}

TEST_F(DesktopWindowTest, AfterChoosingAnIssuerOrClosingTheCorrectionWindowTheFocusIsOnAvancar)
{
    startActive();
    goToIssuerPage();
    auto* btnAvancar = find<ui::GradientButton>("btnAvancar");
    chooseRow("edtRazaoSocial", "listaRazaoSocial", 0);
    EXPECT_EQ(QApplication::focusWidget(), btnAvancar);

    avancar();
    avancar();
    find<QLineEdit>("edtModImpressora")->setText(QStringLiteral("EPSON"));
    find<QLineEdit>("edtCaminhoImpressora")->setText(QStringLiteral("\\\\CAIXA01\\EPSON"));
    avancar();
    ASSERT_EQ(page(), 8);
    QTimer::singleShot(0, [] { static_cast<QDialog*>(QApplication::activeModalWidget())->reject(); });
    click(find<ui::GradientButton>("btnCorrecaoProdutos"));
    // Where the focus goes when the window is active again.
    EXPECT_EQ(modules->mainWindow().focusWidget(), btnAvancar);
}

TEST_F(DesktopWindowTest, EnterPressesAvancarUnlessATextOfManyLinesOrAnOpenListTakesIt)
{
    TfrPrincipal& window = startActive();
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(page(), 1);
    for (int i = 1; i < 5; ++i)
        avancar();

    // The issuer's open list keeps Enter (and the page with it) until a row is chosen.
    auto* razaoSocial = find<QLineEdit>("edtRazaoSocial");
    click(razaoSocial);
    ASSERT_TRUE(find<QListView>("listaRazaoSocial")->isVisible());
    QTest::keyClick(razaoSocial, Qt::Key_Return);
    EXPECT_EQ(page(), 5);
    EXPECT_TRUE(messages.questions().isEmpty());
    click(razaoSocial);
    chooseRow("edtRazaoSocial", "listaRazaoSocial", 0);
    enter();
    ASSERT_EQ(page(), 6);

    // The signature takes its line breaks; the activation code's Enter goes on.
    auto* signature = find<QPlainTextEdit>("mmAssinaturaAC");
    signature->setFocus();
    const QString typed = signature->toPlainText();
    QTest::keyClick(signature, Qt::Key_Return);
    EXPECT_EQ(page(), 6);
    EXPECT_EQ(signature->toPlainText().size(), typed.size() + 1);
    signature->setPlainText(typed);
    find<QLineEdit>("edtChaveAtivacao")->setFocus();
    enter();
    ASSERT_EQ(page(), 7);

    // A printer list: Enter closes it, Escape too, and neither leaves the page.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        auto* model = find<QLineEdit>("edtModImpressora");
        click(model);
        ASSERT_TRUE(find<QListView>("ListaModImpressora")->isVisible());
        QTest::keyClick(model, key);
        EXPECT_FALSE(find<QListView>("ListaModImpressora")->isVisible()) << key;
        EXPECT_EQ(page(), 7) << key;
        EXPECT_TRUE(window.isVisible()) << key;
    }
    EXPECT_TRUE(messages.questions().isEmpty());
}

TEST_F(DesktopWindowTest, LeavingAsksFirstUnlessTheInstallationWasJustSaved)
{
    TfrPrincipal& window = startActive();
    const QString question = QStringLiteral("A instalação ainda não foi gravada. Deseja sair do assistente mesmo assim?");
    const std::function<void()> escape = [&] { QTest::keyClick(&window, Qt::Key_Escape); };
    const std::function<void()> windowManager = [&] { window.windowHandle()->close(); };
    const struct
    {
        const char* how;
        const std::function<void()>& leave;
        bool answer;
    } cases[] = {{"Esc, Não", escape, false}, {"gerenciador de janelas, Não", windowManager, false},
                 {"Esc, Sim", escape, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        window.show();
        ui::clearTerminationRequest();
        messages.answer = c.answer;
        const qsizetype asked = messages.questions().size();
        c.leave();
        ASSERT_EQ(messages.questions().size(), asked + 1);
        EXPECT_EQ(messages.questions().back(), question);
        EXPECT_EQ(window.isVisible(), !c.answer);
        EXPECT_EQ(ui::terminationRequested(), c.answer);
    }

    // Saved: nothing to lose, nothing asked, until the user goes back.
    window.show();
    messages.answer = false;
    goToProductPage();
    avancar();
    ASSERT_EQ(page(), 9);
    for (const auto& leave : {escape, windowManager}) {
        window.show();
        ui::clearTerminationRequest();
        const qsizetype asked = messages.questions().size();
        leave();
        EXPECT_EQ(messages.questions().size(), asked);
        EXPECT_TRUE(ui::terminationRequested());
    }
    window.show();
    voltar();
    windowManager();
    EXPECT_EQ(messages.questions().size(), 4);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(DesktopWindowTest, AnAlertGoesAsSoonAsItsFieldIsFilled)
{
    start();
    goToIssuerPage();
    avancar();
    const char* issuerAlerts[] = {"alrtRazaoSocial", "alrtCNPJ", "alrtIE"};
    for (const char* alert : issuerAlerts)
        ASSERT_TRUE(find<QLabel>(alert)->isVisible()) << alert;
    chooseRow("edtRazaoSocial", "listaRazaoSocial", 0);
    for (const char* alert : issuerAlerts)
        EXPECT_FALSE(find<QLabel>(alert)->isVisible()) << alert;
    avancar();
    ASSERT_EQ(page(), 6);

    const struct
    {
        int page;
        std::vector<std::pair<const char*, const char*>> fields;  // field, its alert
    } pages[] = {
        {6, {{"edtChaveAtivacao", "alrtChaveSAT"}, {"mmAssinaturaAC", "alrtACSign"}, {"edtCaminhoSAT", "alrtPathSAT"}}},
        {7, {{"edtModImpressora", "alrtModImpressora"}, {"edtCaminhoImpressora", "alrtCamImpressora"}}},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page);
        ASSERT_EQ(page(), p.page);
        for (const auto& [field, alert] : p.fields) {
            if (auto* edit = modules->mainWindow().findChild<QLineEdit*>(QString::fromLatin1(field)))
                edit->clear();
            else
                find<QPlainTextEdit>(field)->clear();
        }
        avancar();
        ASSERT_EQ(page(), p.page);
        for (std::size_t typed = 0; typed < p.fields.size(); ++typed) {
            QTest::keyClicks(find<QWidget>(p.fields[typed].first), QStringLiteral("X"));
            for (std::size_t i = 0; i < p.fields.size(); ++i)
                EXPECT_EQ(find<QLabel>(p.fields[i].second)->isVisible(), i > typed) << p.fields[i].second;
        }
        avancar();
    }
}

} // namespace
