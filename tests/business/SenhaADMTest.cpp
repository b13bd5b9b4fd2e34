/*
 * Checks the question for an authorized user, both the answer of fSenhaADM and the dialog it
 * opens. The call blocks in the dialog's modal loop, so a test first queues a script with
 * whenShown() or confirm() and only then calls fSenhaADM; the script runs inside that loop, types,
 * clicks and closes the dialog. Answers are judged together with the messages recorded during the
 * call. The first fixture brings a database with users and binds the dialog opener, while the
 * second shows the dialog alone, without a database, to check its boxes and layout.
 */
#include "business/DmRegras.h"
#include "business/SenhaADM.h"
#include "business/ui/FrUserAutorizado.h"
#include "connection/DmConexao.h"
#include "support/MessageRecorder.h"
#include "support/TempAppFolder.h"
#include "support/TempDatabase.h"
#include "support/WidgetEvents.h"
#include "ui/LayoutChecks.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Kind = ui::MessageKind;
using Message = MessageRecorder::Message;

// Finds a child control by its object name. A missing one throws with that name, so callers can
// use the result without testing for null.
template <typename Widget = QWidget>
Widget* control(QWidget& root, const char* name)
{
    auto* widget = root.findChild<Widget*>(QString::fromLatin1(name));
    if (!widget)
        throw std::logic_error(std::string("no control named ") + name);
    return widget;
}

QLineEdit* nome(QWidget& dialog)
{
    return control<QLineEdit>(dialog, "edtNome");
}

QLineEdit* senha(QWidget& dialog)
{
    return control<QLineEdit>(dialog, "edtSenha");
}

// Types into the box key by key, where it stands.
void type(QLineEdit* field, const QString& text)
{
    // Each character goes in as the text of a key event, so the box applies its length limit and
    // upper-case rule as it does for a user.
    for (const QChar c : text)
        key(field, Qt::Key_unknown, Qt::NoModifier, QString(c));
}

void validar(QWidget& dialog)
{
    // Goes through the real button, so the dialog's own wiring is tested as well.
    mouseClick(control<QPushButton>(dialog, "btnOk"));
}

void closeBox(QWidget& dialog)
{
    // What the window system sends for the title bar's close button.
    dialog.windowHandle()->close();
}

void escapeKey(QWidget& dialog)
{
    key(&dialog, Qt::Key_Escape);
}

// Runs `script` on the authorized-user dialog inside its own modal loop, as
// the user would once it is shown. The script must close the dialog.
void whenShown(std::function<void(TfrUserAutorizado&)> script)
{
    // The zero timer fires only once an event loop runs, and here that is the loop of the dialog
    // opened afterwards. The script is moved into the timer's function because whenShown() has
    // returned by then. Anything a script captures by reference must live until fSenhaADM has
    // returned.
    QTimer::singleShot(0, [script = std::move(script)] {
        auto* shown = qobject_cast<TfrUserAutorizado*>(QApplication::activeModalWidget());
        if (!shown) {
            ADD_FAILURE() << "no modal authorized-user dialog";
            return;
        }
        script(*shown);
        // A script that leaves the dialog open would block the test for good in the modal loop, so
        // the dialog is rejected after the failure is noted.
        if (shown->isVisible()) {
            ADD_FAILURE() << "the dialog was left open";
            shown->reject();
        }
    });
}

// Types the name and the password and presses "Validar".
void confirm(const QString& typedName, const QString& typedPassword)
{
    // Captures copies, since confirm() has already returned when the script runs.
    whenShown([=](TfrUserAutorizado& dialog) {
        type(nome(dialog), typedName);
        type(senha(dialog), typedPassword);
        validar(dialog);
    });
}

// Connects to a database with a handful of users that differ in one respect each, such as a
// missing permission or a shared name. Members are destroyed in reverse order, so the modules go
// before the connection and the connection before the database.
class SenhaADMTest : public ::testing::Test
{
protected:
    SenhaADMTest()
    {
        // fSenhaADM reaches its dialog through this opener, which is process-wide, hence the reset
        // in the destructor.
        setUserAutorizadoOpener(&openUserAutorizado);
        // Users 3 and 4 have no usable value in ADM, user 6 has a real question mark in both
        // texts, user 7 a password stored in lower case, and users 8 and 9 share a name but differ
        // in password and permission. VENDAS is set only for the first two.
        db.runScript(QStringLiteral(
            "INSERT INTO USUARIO (CODUSUARIO, NOME, SENHA, ADM, VENDAS) VALUES (1, 'MARIA', 'SEGREDO', 'S', 'N');"
            "INSERT INTO USUARIO (CODUSUARIO, NOME, SENHA, ADM, VENDAS) VALUES (2, 'JOSE', '123', 'N', 'S');"
            "INSERT INTO USUARIO (CODUSUARIO, NOME, SENHA, ADM) VALUES (3, 'ANA', 'ANA1', '');"
            "INSERT INTO USUARIO (CODUSUARIO, NOME, SENHA, ADM) VALUES (4, 'RUI', 'RUI1', NULL);"
            "INSERT INTO USUARIO (CODUSUARIO, NOME, SENHA, ADM) VALUES (6, 'A?NA', 'AB?D', 'S');"
            "INSERT INTO USUARIO (CODUSUARIO, NOME, SENHA, ADM) VALUES (7, 'LUCIA', 'segredo', 'S');"
            "INSERT INTO USUARIO (CODUSUARIO, NOME, SENHA, ADM) VALUES (8, 'PAULO', 'P1', 'N');"
            "INSERT INTO USUARIO (CODUSUARIO, NOME, SENHA, ADM) VALUES (9, 'PAULO', 'P2', 'S');"));
        // Connects only after the script has run; the insert that follows needs the open
        // connection.
        EXPECT_TRUE(conexao.ConectaLocal(db.path()));
        // Accented text goes through the program's own WIN1252 connection.
        conexao.FBConnection.execute(
            QStringLiteral("INSERT INTO USUARIO (CODUSUARIO, NOME, SENHA, ADM) VALUES (5, ?, ?, 'S')"),
            {QStringLiteral("JOÃO"), QStringLiteral("ÇÃ9")});
    }
    ~SenhaADMTest() override { setUserAutorizadoOpener({}); }

    // One try at the dialog with the answer and the exact messages expected from it; an empty list
    // means that nothing may be shown.
    struct Attempt
    {
        const char* typedName;
        const char* typedPassword;
        const char* permission;
        bool authorized;
        std::vector<Message> shown;
    };

    // Types the name and password into the dialog and confirms them, then
    // checks fSenhaADM's answer and the boxes it showed.
    void expectAnswer(const Attempt& a)
    {
        SCOPED_TRACE(std::string(a.typedName) + " / " + a.typedPassword + " / " + a.permission);
        // Marks where this attempt's messages begin, because the recorder keeps those of earlier
        // attempts.
        const auto before = qsizetype(messages.messages().size());
        // Must come before fSenhaADM, which does not return until the dialog is closed.
        confirm(QString::fromUtf8(a.typedName), QString::fromUtf8(a.typedPassword));
        EXPECT_EQ(fSenhaADM(QString::fromUtf8(a.permission)), a.authorized);
        EXPECT_EQ(std::vector<Message>(messages.messages().begin() + before, messages.messages().end()), a.shown);
    }

    TempAppFolder folder;
    TempDatabase db;
    MessageRecorder messages;
    TDmConexao conexao;
    TdmRegras regras;
};

const QString kNoPermission = QStringLiteral("Esse usuário não possui esse tipo de permissão.");
const QString kInvalid = QStringLiteral("Senha e/ou nome de usuário inválidos.");

// Two refusals are told apart: a name and password that match no user, and a user who is found but
// lacks the permission. Only an 'S' in the named column authorizes; 'N' and null are both refused.
TEST_F(SenhaADMTest, AUserIsCheckedAgainstTheUserTableAndThePermissionColumn)
{
    const Attempt cases[] = {
        {"MARIA", "SEGREDO", "ADM", true, {}},
        {"maria", "segredo", "ADM", true, {}},  // the boxes turn it to upper case
        {"joão", "çã9", "ADM", true, {}},
        {"MARIA", "SEGREDO", "adm", true, {}},  // column names are not case-sensitive
        {"MARIA", "SEGREDO", "VENDAS", false, {{Kind::Warning, kNoPermission}}},
        {"JOSE", "123", "VENDAS", true, {}},
        {"JOSE", "123", "ADM", false, {{Kind::Warning, kNoPermission}}},
        {"ANA", "ANA1", "ADM", false, {{Kind::Warning, kNoPermission}}},
        {"RUI", "RUI1", "ADM", false, {{Kind::Warning, kNoPermission}}},
        {"MARIA", "SEGREDO1", "ADM", false, {{Kind::Warning, kInvalid}}},
        {"MARIA", "123", "ADM", false, {{Kind::Warning, kInvalid}}},
        {"NINGUEM", "SEGREDO", "ADM", false, {{Kind::Warning, kInvalid}}},
        // A name or password that would change a statement built from it
        // is only ever a value.
        {"' OR '1'='1", "' OR '1'='1", "ADM", false, {{Kind::Warning, kInvalid}}},
        // A character the database's code page lacks never matches, least
        // of all the '?' it would have become on the way.
        {"A?NA", "abłd", "ADM", false, {{Kind::Warning, kInvalid}}},
        {"A中NA", "AB?D", "ADM", false, {{Kind::Warning, kInvalid}}},
        {"A?NA", "AB?D", "ADM", true, {}},
        // The password is compared as stored, whatever an engine's '='
        // forgives: letter case, trailing blanks.
        {"LUCIA", "segredo", "ADM", false, {{Kind::Warning, kInvalid}}},
        {"MARIA", "SEGREDO ", "ADM", false, {{Kind::Warning, kInvalid}}},
        // Users may share a name; the password tells which one it is.
        {"PAULO", "P2", "ADM", true, {}},
        {"PAULO", "P1", "ADM", false, {{Kind::Warning, kNoPermission}}},
    };
    // All attempts run on one connection and one rules module, so an attempt must not be affected
    // by what the one before it left behind.
    for (const Attempt& c : cases)
        expectAnswer(c);
}

// A column name cannot be bound to a statement the way a value can, so a permission has to be
// checked against the columns of the user table first. The error is the same whether or not the
// user exists, and an expression, an alias or a quoted name is refused like any unknown column.
TEST_F(SenhaADMTest, APermissionThatNamesNoColumnIsAnErrorAndNeverReachesAStatement)
{
    const struct
    {
        const char* typedName;
        const char* typedPassword;
        const char* permission;
    } cases[] = {
        {"MARIA", "SEGREDO", "GERENTE"},
        {"NINGUEM", "X", "GERENTE"},  // whatever the user typed
        // Each of these would give 'S' if it were placed in the select list.
        {"JOSE", "123", "'S'"},
        {"JOSE", "123", "MAX('S')"},
        {"JOSE", "123", "VENDAS AS ADM"},
        {"JOSE", "123", "\"VENDAS\""},
        {"JOSE", "123", ""},
    };
    for (const auto& c : cases) {
        const QString permission = QString::fromUtf8(c.permission);
        expectAnswer({c.typedName, c.typedPassword, c.permission, false,
                      {{Kind::Error, QStringLiteral("Erro na função [fSenhaADM]:  A permissão \"%1\" não existe na "
                                                    "tabela de usuários.")
                                         .arg(permission)}}});
        // Left out for an empty permission, because every text contains the empty text and the
        // check could not pass.
        if (!permission.isEmpty()) {
            EXPECT_FALSE(regras.cdsAux.commandText().contains(permission)) << c.permission;
        }
    }
}

// The support account is accepted even for GERENTE, which is no column and gives an ordinary user
// an error. An account set in assistente.ini takes the place of the default one, and its name and
// password must both match: the configured name with the default password is refused.
TEST_F(SenhaADMTest, TheSupportAccountIsAcceptedForAnyPermissionAndComesFromTheSettings)
{
    const struct
    {
        // Labels the case in a failure report.
        const char* why;
        const char* settings;  // assistente.ini, none when null
        Attempt attempt;
    } cases[] = {
        {"default account", nullptr, {"SUPORTE", "K7316", "ADM", true, {}}},
        {"typed in lower case", nullptr, {"suporte", "k7316", "VENDAS", true, {}}},
        {"no such column", nullptr, {"SUPORTE", "K7316", "GERENTE", true, {}}},
        {"wrong password", nullptr, {"SUPORTE", "K7317", "ADM", false, {{Kind::Warning, kInvalid}}}},
        {"empty settings keep the defaults", "[Suporte]\nUsuario=\nSenha=\n", {"SUPORTE", "K7316", "ADM", true, {}}},
        {"own account", "[Suporte]\nUsuario=TECNICO\nSenha=ABC123\n", {"tecnico", "abc123", "ADM", true, {}}},
        {"default replaced", "[Suporte]\nUsuario=TECNICO\nSenha=ABC123\n",
         {"SUPORTE", "K7316", "ADM", false, {{Kind::Warning, kInvalid}}}},
        {"name of one, password of the other", "[Suporte]\nUsuario=MARIA\nSenha=ABC123\n",
         {"MARIA", "K7316", "ADM", false, {{Kind::Warning, kInvalid}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Removes the file of the previous case, so that a case without settings really runs
        // without them. As the file changes between cases, the account has to be read again for
        // each check.
        QFile::remove(folder.file(QStringLiteral("assistente.ini")));
        if (c.settings)
            folder.write(QStringLiteral("assistente.ini"), QString::fromUtf8(c.settings));
        expectAnswer(c.attempt);
    }
}

// Walks through one dialog that stays open after each refused press of the button. The name is
// asked for before the password, and each refusal puts the focus on the box that is missing.
TEST_F(SenhaADMTest, ValidarAsksForTheNameFirstThenThePasswordAndMovesTheFocus)
{
    // Set at the end of the script; without it, a script that never ran would go unnoticed, since
    // the call would be refused either way.
    bool checked = false;
    whenShown([&](TfrUserAutorizado& dialog) {
        EXPECT_EQ(dialog.focusWidget(), nome(dialog));
        // Moves the focus away from the name box, so that finding it there again shows that the
        // button's handler moved it.
        senha(dialog)->setFocus();

        validar(dialog);
        EXPECT_EQ(messages.messages(), (std::vector<Message>{{Kind::Warning, QStringLiteral("Informe o nome do usuário.")}}));
        EXPECT_EQ(dialog.focusWidget(), nome(dialog));
        EXPECT_EQ(dialog.vAutorizado, 0);

        type(nome(dialog), QStringLiteral("maria"));
        validar(dialog);
        EXPECT_EQ(messages.messages(),
                  (std::vector<Message>{{Kind::Warning, QStringLiteral("Informe o nome do usuário.")},
                                        {Kind::Warning, QStringLiteral("Informe a senha do usuário.")}}));
        EXPECT_EQ(dialog.focusWidget(), senha(dialog));
        EXPECT_EQ(dialog.vAutorizado, 0);
        EXPECT_TRUE(dialog.isVisible());

        // A password alone is not enough either.
        nome(dialog)->clear();
        type(senha(dialog), QStringLiteral("segredo"));
        validar(dialog);
        EXPECT_EQ(messages.messages().back(), (Message{Kind::Warning, QStringLiteral("Informe o nome do usuário.")}));
        EXPECT_EQ(dialog.focusWidget(), nome(dialog));
        checked = true;
        // Ends the modal loop. The count of three messages below shows that closing added none.
        closeBox(dialog);
    });
    EXPECT_FALSE(fSenhaADM(QStringLiteral("ADM")));
    EXPECT_TRUE(checked);
    EXPECT_EQ(messages.messages().size(), 3u);
}

// No button is clicked: the Return key in the password box has to start the same check and close
// the dialog.
TEST_F(SenhaADMTest, EnterInThePasswordBoxIsValidar)
{
    whenShown([](TfrUserAutorizado& dialog) {
        type(nome(dialog), QStringLiteral("maria"));
        type(senha(dialog), QStringLiteral("segredo"));
        key(senha(dialog), Qt::Key_Return);
    });
    EXPECT_TRUE(fSenhaADM(QStringLiteral("ADM")));
    EXPECT_EQ(messages.messages(), std::vector<Message>{});
}

// Valid data is in the boxes when the dialog is dismissed, so the refusal can come only from the
// way it was closed.
TEST_F(SenhaADMTest, ClosingTheDialogAnyOtherWayRefusesAndShowsNothing)
{
    const struct
    {
        const char* why;
        // Takes either closeBox or escapeKey, so both ways run through the same steps.
        void (*close)(QWidget&);
    } ways[] = {{"close box", closeBox}, {"escape key", escapeKey}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.why);
        // Starts at a value the test does not accept, so the 0 checked below proves that the
        // script ran and read the dialog.
        int autorizado = -1;
        whenShown([&](TfrUserAutorizado& dialog) {
            // Even with a user who would be accepted typed in.
            type(nome(dialog), QStringLiteral("SUPORTE"));
            type(senha(dialog), QStringLiteral("K7316"));
            way.close(dialog);
            // The dialog is closed but not yet destroyed, because its modal loop is still waiting
            // for this script to return.
            autorizado = dialog.vAutorizado;
        });
        EXPECT_FALSE(fSenhaADM(QStringLiteral("ADM")));
        EXPECT_EQ(autorizado, 0);
    }
    EXPECT_EQ(messages.messages(), std::vector<Message>{});
}

// No script is queued, since no dialog can appear. The failure is turned into an error message and
// a refusal; nothing is thrown to the caller.
TEST_F(SenhaADMTest, WithoutADialogBoundTheCheckFailsWithAnError)
{
    setUserAutorizadoOpener({});
    EXPECT_FALSE(fSenhaADM(QStringLiteral("ADM")));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].kind, Kind::Error);
    EXPECT_TRUE(messages.messages()[0].text.startsWith(QStringLiteral("Erro na função [fSenhaADM]:  ")));
}

// ------------------------------------------------------------- the dialog

class FrUserAutorizadoTest : public ::testing::Test
{
protected:
    // Shown without a modal loop, so the tests can work on the dialog directly. settle() runs
    // before anything is typed or measured.
    FrUserAutorizadoTest()
    {
        dialog.show();
        layout_checks::settle();
    }

    MessageRecorder messages;
    TfrUserAutorizado dialog;
};

// The name box keeps 15 characters and the password box 8: "segredo123" ends as eight upper-case
// characters. The sharp s must stay a single character, although its usual upper-case form is the
// two letters SS, which would upset the limit.
TEST_F(FrUserAutorizadoTest, TheBoxesTurnWhatIsTypedToUpperCaseWithinTheirLimits)
{
    const struct
    {
        const char* box;
        const char* typed;
        const char* kept;
        // What the box displays, which for the password is one asterisk per character kept.
        const char* shown;
    } cases[] = {
        {"edtNome", "maria da silva", "MARIA DA SILVA", "MARIA DA SILVA"},
        {"edtNome", "joão conceição", "JOÃO CONCEIÇÃO", "JOÃO CONCEIÇÃO"},
        {"edtNome", "abcdefghijklmnopqrst", "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO"},
        {"edtNome", "ßßßßßßßßßßßßßßßßß", "ßßßßßßßßßßßßßßß", "ßßßßßßßßßßßßßßß"},
        {"edtSenha", "k7316", "K7316", "*****"},
        {"edtSenha", "segredo123", "SEGREDO1", "********"},
        {"edtSenha", "çãé", "ÇÃÉ", "***"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + ": " + c.typed);
        auto* box = control<QLineEdit>(dialog, c.box);
        // The cases share one dialog, so text left by the previous case would use up part of the
        // limit.
        box->clear();
        type(box, QString::fromUtf8(c.typed));
        EXPECT_EQ(box->text(), QString::fromUtf8(c.kept));
        EXPECT_EQ(box->displayText(), QString::fromUtf8(c.shown));
    }
    // The loop leaves the last text of each box in place, and the dialog's own getters must return
    // it unmasked.
    EXPECT_EQ(dialog.nome(), QStringLiteral("ßßßßßßßßßßßßßßß"));
    EXPECT_EQ(dialog.senha(), QStringLiteral("ÇÃÉ"));
}

TEST_F(FrUserAutorizadoTest, AFixedDialogInTheMiddleOfTheDesktopWithItsCaptionsWhole)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Informe um usuário autorizado"));
    EXPECT_EQ(dialog.font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(dialog.font().pointSize(), 9);
    EXPECT_EQ(control<QLabel>(dialog, "Label1")->text(), QStringLiteral("Nome:"));
    EXPECT_EQ(control<QLabel>(dialog, "Label2")->text(), QStringLiteral("Senha:"));
    auto* ok = control<QPushButton>(dialog, "btnOk");
    EXPECT_EQ(ok->text(), QStringLiteral("Validar"));
    EXPECT_EQ(ok->toolTip(), QStringLiteral("Validar usuário"));
    EXPECT_FALSE(ok->icon().isNull());

    // Equal minimum and maximum sizes are what keep the user from resizing the dialog.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(dialog.size(), dialog.minimumSize());
    // Measured with the window frame included, against the desktop area left free by panels. Two
    // pixels of difference are allowed, as halving odd sizes can shift each direction by one.
    const QPoint offCentre = dialog.frameGeometry().center() - dialog.screen()->availableGeometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 2);

    layout_checks::expectNoOverlap(&dialog);
    layout_checks::expectCaptionsFit(&dialog);
}

} // namespace
