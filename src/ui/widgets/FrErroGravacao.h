#pragma once

#include "ui/ReconcileError.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// The dialog of a change the database refused: the row's values, the
// database's own words, and the choice between keeping the changes to
// correct them and dropping them. Closing it any other way keeps them.
class TfrErroGravacao : public QDialog
{
    Q_OBJECT

public:
    explicit TfrErroGravacao(const ui::RefusedChange& change, QWidget* parent = nullptr);

    ui::ReconcileChoice choice() const { return m_choice; }

    QLabel* lblMensagem;
    QTableWidget* grdValores;
    QPlainTextEdit* mmErro;
    QPushButton* btnManter;
    QPushButton* btnDescartar;

private:
    ui::ReconcileChoice m_choice = ui::ReconcileChoice::Keep;
};

// Shows a fresh dialog modally and answers the user's choice: what the
// program binds the reconcile seam to.
ui::ReconcileChoice openErroGravacao(const ui::RefusedChange& change);
