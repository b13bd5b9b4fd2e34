#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

// The modal dialog where the user picks the connection mode (local Firebird or
// SQL Server over the network), tests it and, when it works, stores it in
// config.ini. Created anew for every use.
class TfrConfigConexao : public QDialog
{
    Q_OBJECT

public:
    explicit TfrConfigConexao(QWidget* parent = nullptr);

    // True only after a successful "Conectar"; read by the caller once the
    // dialog has closed.
    bool wConectado = false;

    // Every way of closing ends here: the main connection is reopened and the
    // application asked to end when that fails.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void rbLocalClick();
    void rbServerClick();
    void btnProcurarCaminhoClick();
    void BitBtn1Click();
    void btnConectarClick();
    void conectarServer();
    void conectarLocal();
    // The local set enables the path and disables the server's host and
    // account; the server set does the reverse.
    void enableModeFields(bool local);

    QRadioButton* rbLocal = nullptr;
    QLineEdit* edtCaminho = nullptr;
    QToolButton* btnProcurarCaminho = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QRadioButton* rbServer = nullptr;
    QLineEdit* edtHost = nullptr;
    QLineEdit* edtUsuario = nullptr;
    QLineEdit* edtSenha = nullptr;
    QLineEdit* edtDataBase = nullptr;
    QLineEdit* edtGetDriver = nullptr;
    QPushButton* btnConectar = nullptr;
    QPushButton* btnCancel = nullptr;
};

// Shows a fresh connection dialog modally and tells whether the user connected
// in it; what the start-up connection opens when the settings do not work.
bool openConnectionDialog();
