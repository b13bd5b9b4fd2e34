/*
 * Drives the dialog that appears when the database refuses a product group, and checks both what
 * it shows and what each way of closing it does to the pending row. The fixture stores a group
 * with ID 1 and installs the real dialog as the opener for save errors. Each case then inserts
 * another group with that ID and applies it. Since the dialog is modal, its reading and closing
 * are scheduled beforehand with whenShown(), and the test resumes once applyUpdates() returns.
 */
#include "registry/DmCadastro.h"

#include "business/Cadastro.h"
#include "business/DmRegras.h"
#include "connection/DmConexao.h"
#include "support/AccessibilityChecks.h"
#include "support/MessageRecorder.h"
#include "support/QStringPrinter.h"
#include "support/TempAppFolder.h"
#include "support/TempDatabase.h"
#include "support/WidgetEvents.h"
#include "ui/widgets/FrErroGravacao.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// What the user saw in the dialog.
struct Seen
{
    QString title;
    QString message;
    QStringList values;  // "field=value" for each row of the grid
    QString error;
    QStringList unnamed;  // controls a screen reader could not name
};

class DmCadastroDialogTest : public ::testing::Test
{
protected:
    DmCadastroDialogTest()
    {
        db.runScript(QStringLiteral("INSERT INTO GRUPOPROD (ID, CODIGO, NOME) VALUES (1, '01', 'BEBIDAS');"));
        EXPECT_TRUE(conexao.ConectaLocal(db.path()));
        // The opener is set outside the fixture object, so it would outlast the test; the
        // destructor clears it.
        ui::setReconcileErrorOpener(&openErroGravacao);
    }
    ~DmCadastroDialogTest() override { ui::setReconcileErrorOpener(nullptr); }

    // Members are destroyed in reverse order: the data modules go first, then the connection, and
    // the temporary database and folder after them. Keep this order when adding one.
    TempAppFolder folder;
    TempDatabase db;
    MessageRecorder messages;
    TDmConexao conexao;
    TdmRegras regras;
    TdmCadastro cadastro;
};

// Once the dialog is up: reads it, then lets `answer` close it as the user would.
void whenShown(Seen& seen, std::function<void(TfrErroGravacao&)> answer)
{
    // A zero timer fires only when an event loop runs, here the dialog's own, so it must be set
    // before the call that opens the dialog. It keeps a reference to seen, which therefore has to
    // live until the timer has fired.
    QTimer::singleShot(0, [&seen, answer = std::move(answer)] {
        auto* dialog = qobject_cast<TfrErroGravacao*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no modal reconcile dialog";
            return;
        }
        // Everything is copied out before answer runs, because answer closes the dialog.
        seen.title = dialog->windowTitle();
        // The controls are found by object name, so renaming one in the dialog means renaming it
        // here as well.
        seen.message = dialog->findChild<QLabel*>("lblMensagem")->text();
        auto* grid = dialog->findChild<QTableWidget*>("grdValores");
        for (int row = 0; row < grid->rowCount(); ++row)
            seen.values << grid->item(row, 0)->text() + "=" + grid->item(row, 1)->text();
        seen.error = dialog->findChild<QPlainTextEdit*>("mmErro")->toPlainText();
        seen.unnamed = accessibility::unnamedControls(dialog);
        answer(*dialog);
    });
}

TEST_F(DmCadastroDialogTest, RefusedProductGroupIsShownAndTheUsersChoiceHonoured)
{
    struct Case
    {
        const char* name;
        std::function<void(TfrErroGravacao&)> answer;
        bool pending;
    };
    // Escape must act like the keep button: the row stays pending, and only discarding drops it.
    const std::vector<Case> cases = {
        {"keep", [](TfrErroGravacao& d) { mouseClick(d.findChild<QPushButton*>("btnManter")); }, true},
        {"discard", [](TfrErroGravacao& d) { mouseClick(d.findChild<QPushButton*>("btnDescartar")); }, false},
        {"escape keeps", [](TfrErroGravacao& d) { key(&d, Qt::Key_Escape); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CachedDataSet& grupos = cadastro.cdsGrupoProdutos;
        TCadastro().pAbrirCadastro(grupos, QStringLiteral("I"), "1", "I");
        // The fixture's BEBIDAS row already has ID 1, while the code and name below are new, so
        // the refusal comes from the ID.
        grupos.setValue("ID", 1);  // taken
        grupos.setValue("CODIGO", "02");
        grupos.setValue("NOME", "LIMPEZA");
        Seen seen;
        // Must come before applyUpdates(), which does not return until the dialog is closed.
        whenShown(seen, c.answer);

        // False in all three cases: the user's choice decides what becomes of the pending row, not
        // whether it was saved.
        EXPECT_FALSE(grupos.applyUpdates().applied);

        EXPECT_EQ(seen.title, "Erro ao gravar");
        EXPECT_TRUE(seen.message.startsWith("O banco de dados recusou a gravação de grupos de produtos."))
            << seen.message.toStdString();
        // PERC_COMI and TIPO were never set, so this also checks that empty columns are listed,
        // with nothing after the equals sign.
        EXPECT_EQ(seen.values, (QStringList{"ID=1", "CODIGO=02", "NOME=LIMPEZA", "PERC_COMI=", "TIPO="}));
        // The line break in the expected text requires the plain explanation to stand on a line of
        // its own, with further text allowed below.
        EXPECT_TRUE(seen.error.startsWith("Já existe um registro com a mesma chave.\n")) << seen.error.toStdString();
        EXPECT_EQ(seen.unnamed, QStringList()) << "every control is named for a screen reader";
        EXPECT_EQ(grupos.hasPendingChanges(), c.pending);
        // Two of the cases leave a pending row behind; closing ends the use of this data set
        // before the next case opens it again.
        grupos.close();
    }
}

} // namespace
