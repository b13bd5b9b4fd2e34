#include "FrPrincipalFixture.h"
#include "StoredFiscalRow.h"
#include "business/Relogio.h"
#include "support/AccessibilityChecks.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMap>
#include <QPlainTextEdit>
#include <QStringListModel>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Counts what a mouse would send while it lives.
struct MouseWatch : QObject
{
    MouseWatch() { qApp->installEventFilter(this); }
    ~MouseWatch() override { qApp->removeEventFilter(this); }
    int events = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            ++events;
            break;
        default:
            break;
        }
        return false;
    }
};

QWidget* focused()
{
    return QApplication::focusWidget();
}

QString focusedName()
{
    return focused() ? focused()->objectName() : QStringLiteral("(nenhum)");
}

// A key pressed and released where the focus is, as the keyboard does.
void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = focused();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, Qt::Key(k), modifiers);
}

void type(const QString& text)
{
    for (const QChar c : text) {
        QWidget* target = focused();
        ASSERT_NE(target, nullptr);
        if (c.unicode() < 128) {
            QTest::keyClick(target, c.toLatin1());
            continue;
        }
        // A letter with its accent, as a keyboard layout gives it: no key code, its text.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

class TecladoTest : public FrPrincipalFixture
{
protected:
    // The correction window's steps, walked by keyboard while it is open:
    // each value typed and applied with Enter, each step left with Enter on
    // "Próximo", until "Concluir" closes it.
    void walkCorrectionWindow(QStringList& visited)
    {
        const QHash<QString, QString> values = {
            {QStringLiteral("edtUnidade"), QStringLiteral("UN")},   {QStringLiteral("edtNCM"), QStringLiteral("22021000")},
            {QStringLiteral("edtCFOP"), QStringLiteral("5.102")},   {QStringLiteral("edtCFOPSAT"), QStringLiteral("5.102")},
            {QStringLiteral("edtICMS"), QStringLiteral("102")},     {QStringLiteral("edtICMSSAT"), QStringLiteral("102")},
        };
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        // Whatever fails, the window closes, or the test would wait in it forever.
        const std::unique_ptr<QWidget, void (*)(QWidget*)> fecha(dialog, [](QWidget* d) { d->close(); });
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        for (int i = 0; i < 100 && !(focused() && dialog->isAncestorOf(focused())); ++i)
            QTest::qWait(10);
        for (int step = 0; step < 30; ++step) {
            if (!dialog->isVisible())
                return;
            QWidget* at = focused();
            ASSERT_TRUE(at && dialog->isAncestorOf(at)) << focusedName().toStdString();
            visited << at->objectName();
            if (values.contains(at->objectName())) {
                type(values[at->objectName()]);
            }
            key(Qt::Key_Return);
        }
        FAIL() << "the correction window did not close: " << visited.join(QLatin1Char(' ')).toStdString();
    }
};

// From the first page to the last with the keyboard only: Enter goes on, the
// issuer is chosen from its list by keys, Tab moves through every page and
// Space presses the buttons, the correction window included.
TEST_F(TecladoTest, TheWholeInstallationWalksByKeyboardAlone)
{
    const relogio::DataFixa antesDoFim(QDate(2025, 12, 31));
    files.answer = deviceLibrary();
    const MouseWatch mouse;
    startActive();
    for (int i = 0; i < 5; ++i)
        key(Qt::Key_Return);
    ASSERT_EQ(page(), 5);
    // The issuer's field has the focus; F4 opens its list, Down and Enter choose.
    EXPECT_EQ(focusedName(), QStringLiteral("edtRazaoSocial"));
    key(Qt::Key_F4);
    EXPECT_TRUE(find<QListView>("listaRazaoSocial")->isVisible());
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_FALSE(find<QLabel>("lblCNPJ")->text().isEmpty());
    key(Qt::Key_Return);
    ASSERT_EQ(page(), 6);

    // Tab goes through the signature, never into it.
    EXPECT_EQ(focusedName(), QStringLiteral("edtChaveAtivacao"));
    const QString assinatura = find<QPlainTextEdit>("mmAssinaturaAC")->toPlainText();
    QStringList tabs;
    for (int i = 0; i < 5; ++i) {
        key(Qt::Key_Tab);
        tabs << focusedName();
    }
    EXPECT_EQ(tabs, QStringList({"mmAssinaturaAC", "lblCliqueAqui", "btnSalvarAssinatura", "edtCaminhoSAT",
                                 "btnLocalizarPasta"}));
    EXPECT_EQ(find<QPlainTextEdit>("mmAssinaturaAC")->toPlainText(), assinatura);
    key(Qt::Key_Backtab);
    EXPECT_EQ(focusedName(), QStringLiteral("edtCaminhoSAT"));
    key(Qt::Key_Return);
    ASSERT_EQ(page(), 7);

    // The model typed picks its row, which Tab accepts; Space adds the
    // library, and Enter then goes on.
    EXPECT_EQ(focusedName(), QStringLiteral("edtModImpressora"));
    type(QStringLiteral("EPS"));
    key(Qt::Key_Tab);
    EXPECT_EQ(find<QLineEdit>("edtModImpressora")->text(), QStringLiteral("EPSON"));
    EXPECT_EQ(focusedName(), QStringLiteral("edtCaminhoImpressora"));
    find<QLineEdit>("edtCaminhoImpressora")->clear();
    type(QStringLiteral("\\\\CAIXA01\\EPSON"));
    key(Qt::Key_Escape);  // closes a list the typing may have opened, never the window
    key(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), QStringLiteral("btnAdicionarDll"));
    key(Qt::Key_Space);
    EXPECT_EQ(messages.messages().back().text, QStringLiteral("Instalação de DLL com sucesso"));
    EXPECT_EQ(focusedName(), QStringLiteral("btnAvancar"));
    key(Qt::Key_Return);
    ASSERT_EQ(page(), 8);

    // Tab reaches the correction button; the correction window is walked by keys.
    key(Qt::Key_Tab);
    ASSERT_EQ(focusedName(), QStringLiteral("btnCorrecaoProdutos"));
    QStringList visited;
    QTimer::singleShot(0, [&] { walkCorrectionWindow(visited); });
    key(Qt::Key_Space);
    EXPECT_TRUE(visited.contains(QStringLiteral("edtNCM"))) << visited.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(find<ui::GradientButton>("btnCorrecaoProdutos")->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&modules->mainWindow()));
    for (int i = 0; i < 100 && !focused(); ++i)
        QTest::qWait(10);
    EXPECT_EQ(focusedName(), QStringLiteral("btnAvancar"));
    key(Qt::Key_Return);
    ASSERT_EQ(page(), 9);
    // The device's checks, started by the library's installation, end in their own time.
    waitForDevice();
    EXPECT_EQ(find<QLabel>("lblConcluido")->text(), QStringLiteral("Instalação Completa!"));
    EXPECT_EQ(storedFiscalRow(other, 1)[0].toText(), assinatura);
    EXPECT_TRUE(QFileInfo::exists(folder.file(QStringLiteral("dllsat.dll"))));
    key(Qt::Key_Return);
    EXPECT_TRUE(ui::terminationRequested());
    EXPECT_EQ(mouse.events, 0);
}

// The issuer's list answers the keys a drop-down list answers on the desktop.
TEST_F(TecladoTest, TheIssuerListOpensMovesAndChoosesByKeyboard)
{
    startActive();
    for (int i = 0; i < 5; ++i)
        key(Qt::Key_Return);
    ASSERT_EQ(page(), 5);
    auto* edit = find<QLineEdit>("edtRazaoSocial");
    auto* list = find<QListView>("listaRazaoSocial");
    const QStringList names = static_cast<QStringListModel*>(list->model())->stringList();
    ASSERT_GE(names.size(), 2);
    const auto reset = [&] {
        list->hide();
        edit->clear();
        edit->setFocus();
    };
    const struct
    {
        const char* why;
        std::function<void()> keys;
        bool open;
        int highlighted;  // -1: none
    } cases[] = {
        {"Alt+Down opens", [] { key(Qt::Key_Down, Qt::AltModifier); }, true, -1},
        {"F4 opens", [] { key(Qt::Key_F4); }, true, -1},
        {"Space opens an empty field", [] { key(Qt::Key_Space); }, true, -1},
        {"Down opens, then moves", [] { key(Qt::Key_Down); key(Qt::Key_Down); key(Qt::Key_Down); }, true, 1},
        {"Up stays on the first row", [] { key(Qt::Key_F4); key(Qt::Key_Down); key(Qt::Key_Up); }, true, 0},
        {"Escape closes", [] { key(Qt::Key_F4); key(Qt::Key_Escape); }, false, -1},
        {"F4 closes what it opened", [] { key(Qt::Key_F4); key(Qt::Key_F4); }, false, -1},
        {"typing highlights by name", [&] { type(names[1].left(3)); }, true, 1},
        {"typing what no name starts with highlights nothing", [] { type(QStringLiteral("zzz")); }, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        reset();
        c.keys();
        EXPECT_EQ(list->isVisible(), c.open);
        EXPECT_EQ(list->currentIndex().isValid() ? list->currentIndex().row() : -1, c.highlighted);
        EXPECT_EQ(focused(), edit);
        EXPECT_TRUE(find<QLabel>("lblCNPJ")->text().isEmpty()) << "nothing chosen yet";
        EXPECT_EQ(page(), 5) << "Enter or Escape reached the window";
    }

    // Space in a name already begun is a blank.
    reset();
    type(QStringLiteral("Pão"));
    key(Qt::Key_Escape);
    key(Qt::Key_Space);
    EXPECT_EQ(edit->text(), QStringLiteral("Pão "));

    // Enter and Tab choose the highlighted row.
    reset();
    key(Qt::Key_F4);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(edit->text(), names[1]);
    EXPECT_FALSE(find<QLabel>("lblCNPJ")->text().isEmpty());
    EXPECT_EQ(page(), 5);
    reset();
    type(names[0].left(4));
    key(Qt::Key_Tab);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(edit->text(), names[0]);
    EXPECT_NE(focused(), edit);
}

// A signature pasted with tabs (a spreadsheet's cell, a mail's layout) keeps
// its text, loses the tabs with a note that says so, and is stored clean.
TEST_F(TecladoTest, APastedSignatureLosesItsControlCharactersWithANote)
{
    const QString assinatura = QString::fromLatin1(kAssinaturaDoServico);
    QString colada = assinatura;
    for (int i = 0; i < 7; ++i)
        colada.insert(40 * (i + 1), QLatin1Char('\t'));
    colada.prepend(QChar(0x01));
    startActive();
    goToIssuerPage();
    chooseRow("edtRazaoSocial", "listaRazaoSocial", 1);
    avancar();
    auto* campo = find<QPlainTextEdit>("mmAssinaturaAC");
    auto* nota = find<QLabel>("lblNotaAssinatura");
    EXPECT_FALSE(nota->isVisible());
    campo->clear();
    campo->setFocus();
    QApplication::clipboard()->setText(colada);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(campo->toPlainText(), assinatura);
    EXPECT_TRUE(nota->isVisible());
    EXPECT_EQ(nota->text(), QStringLiteral("8 caracteres de controle (tabulações, por exemplo) foram removidos da "
                                           "assinatura AC: a assinatura não leva esses caracteres."));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(campo)->text(QAccessible::Description).contains(nota->text()));
    // The cursor stays where the paste ended.
    EXPECT_EQ(campo->textCursor().position(), assinatura.size());
    find<QLineEdit>("edtChaveAtivacao")->setText(QStringLiteral("11223344"));
    find<QLineEdit>("edtCaminhoSAT")->setText(QStringLiteral("C:\\SAT"));
    avancar();
    find<QLineEdit>("edtModImpressora")->setText(QStringLiteral("EPSON"));
    find<QLineEdit>("edtCaminhoImpressora")->setText(QStringLiteral("\\\\CAIXA01\\EPSON"));
    avancar();
    avancar();
    ASSERT_EQ(page(), 9);
    EXPECT_EQ(storedFiscalRow(other, 2)[0].toText(), assinatura);
}

// A failed page check takes the focus to the first value missing and tells a
// screen reader why, on the field itself; Tab reaches the signature link,
// which Enter and Space follow.
TEST_F(TecladoTest, TheFocusGoesWhereTheUserIsNeeded)
{
    startActive();
    goToIssuerPage();
    key(Qt::Key_Return);
    EXPECT_EQ(page(), 5);
    EXPECT_EQ(focusedName(), QStringLiteral("edtRazaoSocial"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(focused())->text(QAccessible::Description),
              QStringLiteral("(Campo Obrigatório)"));
    chooseRow("edtRazaoSocial", "listaRazaoSocial", 1);  // no stored signature: the service is asked
    EXPECT_EQ(find<QLineEdit>("edtRazaoSocial")->accessibleDescription(), find<QLabel>("lblRegraEmissao")->text());
    avancar();
    ASSERT_EQ(page(), 6);
    EXPECT_EQ(server.requestCount(), 1);
    find<QLineEdit>("edtChaveAtivacao")->clear();
    find<QLineEdit>("edtCaminhoSAT")->clear();
    find<QLineEdit>("edtCaminhoSAT")->setFocus();
    key(Qt::Key_Return);
    EXPECT_EQ(page(), 6);
    EXPECT_EQ(focusedName(), QStringLiteral("edtChaveAtivacao"));
    EXPECT_EQ(find<QLineEdit>("edtCaminhoSAT")->accessibleDescription(), QStringLiteral("(Campo Obrigatório)"));
    find<QLineEdit>("edtCaminhoSAT")->setText(QStringLiteral("C:\\SAT"));
    EXPECT_EQ(find<QLineEdit>("edtCaminhoSAT")->accessibleDescription(), QString());

    find<QPlainTextEdit>("mmAssinaturaAC")->setFocus();
    key(Qt::Key_Tab);
    ASSERT_EQ(focusedName(), QStringLiteral("lblCliqueAqui"));
    key(Qt::Key_Return);
    EXPECT_EQ(server.requestCount(), 2);
    key(Qt::Key_Space);
    EXPECT_EQ(server.requestCount(), 3);
    EXPECT_EQ(page(), 6);
}

// Every control a user reaches has a name a screen reader can say, and every
// page, and the correction window on each of its steps, has its heading.
TEST_F(TecladoTest, EveryControlHasANameAndEveryPageAHeading)
{
    const relogio::DataFixa dia(QDate(2026, 12, 18));
    TfrPrincipal& window = startActive();
    QStringList semNome;
    QStringList semTitulo;
    QMap<QString, QStringList> titulos;
    const auto confere = [&](QWidget* root, const QString& onde) {
        for (const QString& w : accessibility::unnamedControls(root))
            semNome << onde + QStringLiteral(": ") + w;
        titulos[onde] = accessibility::headings(root);
        if (titulos[onde].isEmpty())
            semTitulo << onde;
    };
    goToIssuerPage();
    for (int i = 0; i < 5; ++i)
        voltar();
    for (int p = 0; p < 10; ++p) {
        ASSERT_EQ(page(), p);
        if (p == 5) {
            chooseRow("edtRazaoSocial", "listaRazaoSocial", 0);
            // Its list open, as a user sees it.
            click(find<QLineEdit>("edtRazaoSocial"));
        }
        if (p == 7) {
            files.answer = QDir(QStringLiteral(PE_FIXTURES_DIR)).filePath(QStringLiteral("sat32.dll"));
            click(find<ui::GradientButton>("btnAdicionarDll"));
            find<QLineEdit>("edtModImpressora")->setText(QStringLiteral("EPSON"));
            find<QLineEdit>("edtCaminhoImpressora")->setText(QStringLiteral("\\\\CAIXA01\\EPSON"));
        }
        confere(&window, QStringLiteral("página %1").arg(p));
        if (p == 8) {
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(dialog, nullptr);
                for (int step = 0; step < 8 && dialog->isVisible(); ++step) {
                    confere(dialog, QStringLiteral("correção, etapa %1").arg(step));
                    QTest::keyClick(dialog->findChild<QWidget*>(QStringLiteral("btnAvancar")), Qt::Key_Return);
                }
                dialog->close();
            });
            click(find<ui::GradientButton>("btnCorrecaoProdutos"));
        }
        if (p < 9)
            avancar();
    }
    EXPECT_TRUE(semNome.isEmpty()) << semNome.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(semTitulo.isEmpty()) << semTitulo.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(titulos[QStringLiteral("página 0")], QStringList({QStringLiteral("Instalação e configuração NFC/SAT/ECF")}));
    EXPECT_EQ(titulos[QStringLiteral("página 5")], QStringList({QStringLiteral("Selecione o emissor")}));
    EXPECT_EQ(titulos[QStringLiteral("página 9")], QStringList({find<QLabel>("lblConcluido")->text()}));
    EXPECT_EQ(titulos[QStringLiteral("correção, etapa 1")], QStringList({QStringLiteral("Correção de Unidade Comercial")}));
    // A caption is read before the value it names.
    QAccessibleInterface* painel = QAccessible::queryAccessibleInterface(find<QLabel>("lblCNPJ")->parentWidget());
    QStringList ordem;
    for (int i = 0; i < painel->childCount(); ++i)
        ordem << painel->child(i)->text(QAccessible::Name);
    const qsizetype legenda = ordem.indexOf(QStringLiteral("CNPJ"));
    EXPECT_GE(legenda, 0) << ordem.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ordem.value(legenda + 1), find<QLabel>("lblCNPJ")->text()) << ordem.join(QLatin1Char('|')).toStdString();
}

// The focus mark: at least 2 pixels along the control's edge, 3:1 or more
// against what the same pixels show without the focus.
TEST_F(TecladoTest, EveryControlShowsAFocusMarkOfTwoPixelsThatContrasts)
{
    TfrPrincipal& window = startActive();
    goToIssuerPage();
    chooseRow("edtRazaoSocial", "listaRazaoSocial", 0);
    avancar();
    ASSERT_EQ(page(), 6);
    for (const char* name : {"edtChaveAtivacao", "mmAssinaturaAC", "lblCliqueAqui", "btnSalvarAssinatura",
                             "btnLocalizarPasta", "btnVoltar", "btnAvancar"}) {
        QWidget* elsewhere = find<QWidget>(std::string_view(name) == "btnAvancar" ? "btnVoltar" : "btnAvancar");
        const QStringList faults = accessibility::focusMarkFaults(&window, find<QWidget>(name), elsewhere);
        EXPECT_TRUE(faults.isEmpty()) << name << ": " << faults.join(QStringLiteral("; ")).toStdString();
    }
}

} // namespace
