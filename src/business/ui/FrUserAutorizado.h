#pragma once

#include "business/SenhaADM.h"
#include "ui/Messages.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// The small modal dialog in which a user types a name and a password to
// consent to an operation; both are typed in upper case.
class TfrUserAutorizado : public QDialog
{
    Q_OBJECT

public:
    explicit TfrUserAutorizado(QWidget* parent = nullptr);

    // 1 once "Validar" accepted a name and a password, 0 otherwise.
    int vAutorizado = 0;

    QString nome() const;
    QString senha() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void btnOkClick();

    ui::MessageBoxes msg;
    QLabel* Label1 = nullptr;
    QLineEdit* edtNome = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* edtSenha = nullptr;
    QPushButton* btnOk = nullptr;
};

// Shows a fresh dialog modally: the name and password when the user confirmed
// them. What the program binds fSenhaADM's dialog to.
std::optional<UsuarioInformado> openUserAutorizado();
