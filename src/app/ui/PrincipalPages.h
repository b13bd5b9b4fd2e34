#pragma once

#include "app/PassosInstalacao.h"

class DropDownField;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QStackedWidget;
class QToolButton;
class QWidget;
namespace ui {
class GradientButton;
}

// The controls of the assistant's ten pages, built once by buildPrincipalPages.
struct PrincipalPages
{
    QStackedWidget* stack = nullptr;
    ui::GradientButton* btnVoltar = nullptr;
    ui::GradientButton* btnAvancar = nullptr;
    // In the band across the top: the window has no title bar of its own.
    QToolButton* btnMinimizar = nullptr;

    // page 5
    QLineEdit* edtRazaoSocial = nullptr;
    QListView* listaRazaoSocial = nullptr;
    DropDownField* razaoSocial = nullptr;
    QLabel* lblFantasia = nullptr;
    QLabel* lblCNPJ = nullptr;
    QLabel* lblIE = nullptr;
    QLabel* lblRegraEmissao = nullptr;  // what the issuer's state allows: SAT, MF-e or NFC-e
    QLabel* alrtRazaoSocial = nullptr;
    QLabel* alrtCNPJ = nullptr;
    QLabel* alrtIE = nullptr;
    // page 6
    QLabel* lblTituloDadosSat = nullptr;  // names the issuer's device: SAT or MF-e
    QLineEdit* edtChaveAtivacao = nullptr;
    QPlainTextEdit* mmAssinaturaAC = nullptr;
    QLineEdit* edtCaminhoSAT = nullptr;
    QLabel* lblCliqueAqui = nullptr;
    QLabel* lblNotaAssinatura = nullptr;  // says what was removed from a pasted signature
    ui::GradientButton* btnSalvarAssinatura = nullptr;
    ui::GradientButton* btnLocalizarPasta = nullptr;
    QLabel* alrtChaveSAT = nullptr;
    QLabel* alrtACSign = nullptr;
    QLabel* alrtPathSAT = nullptr;
    // page 7
    QLineEdit* edtModImpressora = nullptr;
    QListView* ListaModImpressora = nullptr;
    DropDownField* modImpressora = nullptr;
    QLineEdit* edtCaminhoImpressora = nullptr;
    QListView* ListaCamImpressora = nullptr;
    DropDownField* camImpressora = nullptr;
    ui::GradientButton* btnAdicionarDll = nullptr;
    QLabel* lblVerificacaoDll = nullptr;  // the installed library's check, beside the button
    ui::GradientButton* btnVerificarEquipamento = nullptr;
    ui::GradientButton* btnAssociarAssinatura = nullptr;
    ui::GradientButton* btnTesteFimAFim = nullptr;
    QLabel* lblVerificacaoEquipamento = nullptr;  // what the device answered, line by line
    QLabel* alrtModImpressora = nullptr;
    QLabel* alrtCamImpressora = nullptr;
    // page 8
    QLabel* lblCorrigeUnidade = nullptr;
    QLabel* lblCorrigeNCM = nullptr;
    QLabel* lblCorrigeCFOP = nullptr;
    QLabel* lblCorrigeICMS = nullptr;
    QLabel* lblCorrigeMensagem = nullptr;
    ui::GradientButton* btnCorrecaoProdutos = nullptr;
    // page 9
    QLabel* lblPendencias = nullptr;  // what still keeps the register from issuing a coupon
    QLabel* lblVeredito = nullptr;    // what the issuer's state allows, and what to do instead
    QLabel* lblConcluido = nullptr;   // the headline: complete only when nothing keeps it from being so
    QLabel* lblConcluidoTexto = nullptr;
};

// Builds the top band, the pages, the two navigation buttons and their layout
// inside `window`.
void buildPrincipalPages(QWidget* window, PrincipalPages& pages);
