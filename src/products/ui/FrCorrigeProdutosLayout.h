#pragma once

#include <array>

class QDialog;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTableView;
namespace ui {
class GradientButton;
}

// The assistant's steps in the order they are walked; the notebook holds one
// page per step at the step's index.
enum TEtapas { etpInicio, etpUnidade, etpNCM, etpCFOP, etpCFOPSAT, etpICMS, etpICMSSAT, etpFinaliza };

// The controls of one correction page.
struct PaginaCorrecao
{
    QLineEdit* edit = nullptr;
    ui::GradientButton* btnAplicar = nullptr;
    ui::GradientButton* btnConverter = nullptr;  // the two SAT pages only
    QTableView* grid = nullptr;
};

// The window's controls, built once by buildCorrigeProdutosLayout.
struct CorrigeProdutosLayout
{
    QLabel* lblTitulo = nullptr;
    QStackedWidget* notebook = nullptr;
    ui::GradientButton* btnAvancar = nullptr;
    // Mouse clicks on the caption reach the button beneath it.
    QLabel* lblBtnAvancar = nullptr;
    // By step; the first and the final steps have no correction controls.
    std::array<PaginaCorrecao, etpFinaliza + 1> paginas;
};

// Builds the band, the title, the eight pages and the advance button inside
// `window`.
CorrigeProdutosLayout buildCorrigeProdutosLayout(QDialog& window);
