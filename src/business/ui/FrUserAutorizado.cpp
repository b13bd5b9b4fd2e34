/*
 * Prompts for a name and a password and hands them back as typed, without checking them against
 * any user table. openUserAutorizado creates a dialog for a single call; showing it resets
 * vAutorizado, and btnOkClick sets it to 1 once both boxes hold text. Closing the dialog without
 * that leaves 0, which becomes an empty result.
 */
#include "business/ui/FrUserAutorizado.h"

#include "ui/widgets/UpperCaseValidator.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>

namespace {

// Masks the password with "*" whatever the platform's own mask character.
class AsteriskStyle final : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // Only this hint is answered here; the rest goes to the base style, so the box keeps its
        // usual look.
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Returns the widget with its own type, so that creating and naming it fit in one expression.
template <typename Widget>
Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLineEdit* caixaMaiuscula(const char* name, int maxLength, QWidget* parent)
{
    auto* edit = named(new QLineEdit(parent), name);
    edit->setMaxLength(maxLength);
    edit->setValidator(new ui::UpperCaseValidator(edit));
    return edit;
}

} // namespace

TfrUserAutorizado::TfrUserAutorizado(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frUserAutorizado"));
    setWindowTitle(QStringLiteral("Informe um usuário autorizado"));
    setFont(QFont(QStringLiteral("Arial"), 9));

    Label1 = named(new QLabel(QStringLiteral("Nome:"), this), "Label1");
    edtNome = caixaMaiuscula("edtNome", 15, this);
    Label2 = named(new QLabel(QStringLiteral("Senha:"), this), "Label2");
    edtSenha = caixaMaiuscula("edtSenha", 8, this);
    // Built from the style's name, the proxy gets a base style of its own; given the pointer,
    // QProxyStyle would take ownership of a style that other widgets share. setStyle() does not
    // take ownership either, hence the explicit parent.
    auto* asterisk = new AsteriskStyle(edtSenha->style()->name());
    asterisk->setParent(edtSenha);
    edtSenha->setStyle(asterisk);
    edtSenha->setEchoMode(QLineEdit::Password);
    Label1->setBuddy(edtNome);
    Label2->setBuddy(edtSenha);

    btnOk = named(new QPushButton(QStringLiteral("Validar"), this), "btnOk");
    btnOk->setToolTip(QStringLiteral("Validar usuário"));
    btnOk->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &TfrUserAutorizado::btnOkClick);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(edtNome, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(edtSenha, 1, 1);
    grid->addWidget(btnOk, 2, 0, 1, 2, Qt::AlignRight);
    // Ties the dialog to its size hint, so the user cannot resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

QString TfrUserAutorizado::nome() const
{
    return edtNome->text();
}

QString TfrUserAutorizado::senha() const
{
    return edtSenha->text();
}

void TfrUserAutorizado::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored; running FormShow then would move the dialog and take the focus back to the name.
    if (!event->spontaneous())
        FormShow();
}

void TfrUserAutorizado::FormShow()
{
    vAutorizado = 0;
    // Centred with its title bar, on the desktop rather than over the caller.
    if (const QScreen* desktop = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(desktop->availableGeometry().center());
        move(frame.topLeft());
    }
    edtNome->setFocus();
}

void TfrUserAutorizado::btnOkClick()
{
    // Stays 0 through both warnings, and the dialog stays open with the focus in the box that is
    // empty.
    vAutorizado = 0;
    if (edtNome->text().isEmpty()) {
        msg.warning(QStringLiteral("Informe o nome do usuário."));
        edtNome->setFocus();
    } else if (edtSenha->text().isEmpty()) {
        msg.warning(QStringLiteral("Informe a senha do usuário."));
        edtSenha->setFocus();
    } else {
        vAutorizado = 1;
        accept();
    }
}

std::optional<UsuarioInformado> openUserAutorizado()
{
    TfrUserAutorizado dialog(QApplication::activeWindow());
    dialog.exec();
    // The flag decides, not the result of exec(). The texts are copied out before the dialog is
    // destroyed on return.
    if (dialog.vAutorizado != 1)
        return std::nullopt;
    return UsuarioInformado{dialog.nome(), dialog.senha()};
}
