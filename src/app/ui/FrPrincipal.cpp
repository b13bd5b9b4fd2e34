/*
 * Runs the assistant's window, a stack of pages in which vPagina is the current index and vLim the
 * last. Going forward checks the current page's step against the values on screen, does the next
 * page's work in arriveAt, and only then changes the index; going back does neither. The database
 * is opened once the window has been painted, which fills the company list, and the company chosen
 * there loads oInstalacao, the object the later pages read from and save through. User commands
 * run inside ui::runUserAction, so the methods may throw. The flag m_salvo, set by saving and
 * cleared by going back, decides whether closing asks first.
 */
#include "app/ui/FrPrincipal.h"

#include "app/DmRestAtivacao.h"
#include "app/Instalacao.h"
#include "app/PendenciasInstalacao.h"
#include "app/ListaImpressao.h"
#include "app/ui/DropDownField.h"
#include "app/ui/PageParts.h"
#include "app/ui/PainelEquipamento.h"
#include "app/ui/QtPrinterSource.h"
#include "connection/ConectaBD.h"
#include "data/DataModule.h"
#include "products/ui/FrCorrigeProdutos.h"
#include "data/Win1252.h"
#include "ui/ErrorHandler.h"
#include "ui/FileDialogs.h"
#include "ui/FileFailureText.h"
#include "ui/Messages.h"
#include "ui/Termination.h"
#include "ui/widgets/AccessibleDescription.h"
#include "ui/widgets/FocusMark.h"
#include "ui/widgets/GradientButton.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QStackedWidget>
#include <QStringListModel>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <algorithm>

// Claimed in the constructor and released in the destructor, so it is meant for use only while the
// window lives.
TfrPrincipal* frPrincipal = nullptr;

namespace {

// Hides an alert once its value is there; only a page check shows one.
void hideWhenFilled(QLabel* alert, const QString& value)
{
    // Works one way: emptying a field again does not bring its alert back, which waits for the
    // next showAlerts.
    if (!value.isEmpty())
        alert->hide();
}

// Pairs an alert with the control that gets the focus when its value is missing. Several alerts
// may share one control.
struct Alerta
{
    QLabel* alerta;
    QWidget* controle; // where the value is given
};

// The issuer's CNPJ and IE come with the company chosen by its name.
Alerta alertaDe(const PrincipalPages& p, CampoObrigatorio campo)
{
    // A new CampoObrigatorio needs a case here: the empty pair returned after the switch holds
    // null pointers, and showAlerts and mostraPagina use what they get without testing it.
    switch (campo) {
    case CampoObrigatorio::RazaoSocial:
        return {p.alrtRazaoSocial, p.edtRazaoSocial};
    case CampoObrigatorio::CNPJ:
        return {p.alrtCNPJ, p.edtRazaoSocial};
    case CampoObrigatorio::IE:
        return {p.alrtIE, p.edtRazaoSocial};
    case CampoObrigatorio::ChaveAtivacao:
        return {p.alrtChaveSAT, p.edtChaveAtivacao};
    case CampoObrigatorio::CaminhoSAT:
        return {p.alrtPathSAT, p.edtCaminhoSAT};
    case CampoObrigatorio::AssinaturaAC:
        return {p.alrtACSign, p.mmAssinaturaAC};
    case CampoObrigatorio::ModeloImpressora:
        return {p.alrtModImpressora, p.edtModImpressora};
    case CampoObrigatorio::CaminhoImpressora:
        return {p.alrtCamImpressora, p.edtCaminhoImpressora};
    }
    return {};
}

// Shows the alert of every value of the step that its check found missing,
// hides the others, and takes the focus to the first value missing in the
// page's order.
bool showAlerts(const PrincipalPages& p, const PassoInstalacao& passo, const QList<CampoObrigatorio>& faltando)
{
    QWidget* primeiro = nullptr;
    // The order of passo.campos decides the focus, not the order of `faltando`. With RazaoSocial
    // given but CNPJ and IE missing, two alerts show and the focus goes to edtRazaoSocial, the
    // control that CNPJ is paired with.
    for (const CampoObrigatorio campo : passo.campos) {
        const Alerta a = alertaDe(p, campo);
        const bool falta = faltando.contains(campo);
        a.alerta->setVisible(falta);
        if (falta && !primeiro)
            primeiro = a.controle;
    }
    if (primeiro)
        primeiro->setFocus(Qt::OtherFocusReason);
    // An empty `faltando` has hidden the step's alerts and left the focus where it was.
    return faltando.isEmpty();
}

// The border is as wide without the focus as with it, transparent in the case of lblCliqueAqui, so
// that gaining the focus changes a colour and moves nothing. Each arg() replaces every occurrence
// of the lowest marker left: the first call fills each %1 with the width, the second each %2 with
// the colour.
QString windowStyle()
{
    // Scoped to the pages so that dialogs opened over the window keep their own look.
    return QStringLiteral(
        "TfrPrincipal { background: rgb(30,33,77); }"
        "#paginas QLabel { color: white; }"
        "#paginas QLabel[role=\"heading\"] { font-size: 20px; font-weight: bold; }"
        "#paginas QLabel[role=\"alert\"] { color: rgb(255,200,60); }"
        "#paginas QFrame[role=\"panel\"] { border: 1px solid rgb(90,110,170); border-radius: 6px; background: rgb(38,42,96); }"
        "#paginas QLineEdit, #paginas QPlainTextEdit { background: white; color: black; border: %1px solid rgb(120,130,170); padding: 1px; }"
        "#paginas QLineEdit:focus, #paginas QPlainTextEdit:focus { border-color: %2; }"
        "#paginas QLabel#lblCliqueAqui { border: %1px solid transparent; }"
        "#paginas QLabel#lblCliqueAqui:focus { border-color: %2; }"
        "#paginas QListView[role=\"dropdown\"] { background: white; color: black; border: 1px solid rgb(120,130,170); }"
        "#paginas QListView[role=\"dropdown\"]::item:selected { background: rgb(0,120,160); color: white; }")
        .arg(ui::kFocusMarkWidth)
        .arg(ui::focusMarkColour().name());
}

} // namespace

// Builds and connects the pages but asks nothing of the database or the printers; that starts from
// showEvent and event. A null `printers` is replaced by a QtPrinterSource, so m_printerSource is
// never null afterwards.
TfrPrincipal::TfrPrincipal(std::unique_ptr<PrinterSource> printers, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      oInstalacao(std::make_unique<TInstalacao>()),
      m_printerSource(printers ? std::move(printers) : std::make_unique<QtPrinterSource>()),
      m_empresas(new QStringListModel(this)),
      m_modelos(new QStringListModel({QString(), QStringLiteral("BEMATECH"), QStringLiteral("DARUMA"),
                                      QStringLiteral("DIEBOLD"), QStringLiteral("ELGIN"), QStringLiteral("EPSON"),
                                      QStringLiteral("TEXTO")},
                                     this)),
      m_caminhos(new QStringListModel(this))
{
    claimInstance(frPrincipal, this, "TfrPrincipal");
    setObjectName(QStringLiteral("frPrincipal"));
    setWindowTitle(QStringLiteral("Assistente de Configuração SAT"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(windowStyle());
    setFixedSize(790, 544);
    oInstalacao->SAT = true;

    // Has to come before the rest of the constructor, which reads the controls and lists that this
    // puts in m_pages.
    buildPrincipalPages(this, m_pages);
    m_pages.razaoSocial->setModel(m_empresas);
    m_pages.modImpressora->setModel(m_modelos);
    // One row for each of the seven entries of m_modelos, the blank one included: 7 * 21 = 147
    // pixels, to which fitHeight adds 2 for the border. An eighth entry would need scrolling
    // unless this limit grows too.
    m_pages.modImpressora->fitHeight(7 * 21);
    m_pages.camImpressora->setModel(m_caminhos);

    // The wrapper, here and in the connections below, is where an exception from a command ends
    // up; without it the exception would leave a slot and enter Qt's event loop.
    connect(m_pages.btnAvancar, &QAbstractButton::clicked, this, [this] { ui::runUserAction([this] { Avancar(); }); });
    connect(m_pages.btnVoltar, &QAbstractButton::clicked, this, [this] { ui::runUserAction([this] { Retornar(); }); });
    connect(m_pages.razaoSocial, &DropDownField::rowChosen, this,
            [this](int row) { ui::runUserAction([this, row] { escolheEmissor(row); }); });
    connect(m_pages.lblCliqueAqui, &QLabel::linkActivated, this, [this] { ui::runUserAction([this] { GeraACSign(); }); });
    connect(m_pages.btnSalvarAssinatura, &QAbstractButton::clicked, this,
            [this] { ui::runUserAction([this] { SalvaAcSignTxt(); }); });
    connect(m_pages.btnLocalizarPasta, &QAbstractButton::clicked, this,
            [this] { ui::runUserAction([this] { localizaPasta(); }); });
    connect(m_pages.btnAdicionarDll, &QAbstractButton::clicked, this,
            [this] { ui::runUserAction([this] { adicionaDll(); }); });
    m_equipamento = std::make_unique<PainelEquipamento>(m_pages, *oInstalacao);
    // Checks that end after the last page was reached change its list.
    connect(m_equipamento.get(), &PainelEquipamento::concluido, this, [this] {
        if (vPagina == pgConcluido)
            mostraPendencias();
    });
    connect(m_pages.btnCorrecaoProdutos, &QAbstractButton::clicked, this,
            [this] { ui::runUserAction([this] { abreCorrecaoProdutos(); }); });
    connect(m_pages.btnMinimizar, &QAbstractButton::clicked, this, &QWidget::showMinimized);
    escondeAlertasPreenchidos();
    descreveControles();
    auto* copy = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C), this);
    // The shortcut answers whichever control of this window has the focus.
    copy->setContext(Qt::WindowShortcut);
    connect(copy, &QShortcut::activated, this, [this] { acCopiaACSignOld(); });

    m_pages.btnVoltar->hide();
    mostraPagina();
    // Centres within the area that panels and taskbars leave free. In an area of 1920 by 1040 at
    // the origin the centre is (959,519) and the window's own is (394,271), so its corner goes to
    // (565,248).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TfrPrincipal::~TfrPrincipal()
{
    releaseInstance(frPrincipal, this);
}

void TfrPrincipal::showEvent(QShowEvent* event)
{
    // A window can be shown more than once; m_shown lets only the first time through to the code
    // that starts the connection.
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // Normally started by the first paint; this covers a window the system
    // never asks to paint (shown minimised, say).
    QTimer::singleShot(kSemPinturaMs, this, [this] { iniciaAposExibir(); });
}

bool TfrPrincipal::event(QEvent* event)
{
    // The paint is carried out first and the start merely queued, so the page is drawn before
    // anything blocks. Several paints may queue several timers before the first one runs;
    // iniciaAposExibir lets a single one take effect.
    const bool handled = QWidget::event(event);
    // After the first page is on screen: connecting blocks, and the
    // connection's own dialogs need the window up.
    if (event->type() == QEvent::Paint && m_shown && !m_iniciado)
        QTimer::singleShot(0, this, [this] { iniciaAposExibir(); });
    return handled;
}

void TfrPrincipal::escondeAlertasPreenchidos()
{
    // CNPJ and IE are absent because they are shown in labels, which signal no change of text;
    // escolheEmissor hides their alerts itself.
    const std::pair<QLineEdit*, QLabel*> fields[] = {
        {m_pages.edtRazaoSocial, m_pages.alrtRazaoSocial},
        {m_pages.edtChaveAtivacao, m_pages.alrtChaveSAT},
        {m_pages.edtCaminhoSAT, m_pages.alrtPathSAT},
        {m_pages.edtModImpressora, m_pages.alrtModImpressora},
        {m_pages.edtCaminhoImpressora, m_pages.alrtCamImpressora},
    };
    for (const auto& [edit, alert] : fields)
        connect(edit, &QLineEdit::textChanged, alert, [alert](const QString& text) { hideWhenFilled(alert, text); });
    connect(m_pages.mmAssinaturaAC, &QPlainTextEdit::textChanged, m_pages.alrtACSign,
            [this] { hideWhenFilled(m_pages.alrtACSign, m_pages.mmAssinaturaAC->toPlainText()); });
    // textChanged also follows setPlainText, so a signature that came from the request or from the
    // database is cleaned just like one typed or pasted.
    connect(m_pages.mmAssinaturaAC, &QPlainTextEdit::textChanged, this, [this] { limpaAssinatura(); });
}

void TfrPrincipal::descreveControles()
{
    const auto descreve = [](QWidget* controle, QList<QLabel*> rotulos) {
        return new ui::AccessibleDescription(controle, std::move(rotulos));
    };
    // The one description kept in a member: escolheEmissor has to refresh it after giving
    // lblRegraEmissao a new text.
    m_descricaoEmissor = descreve(m_pages.edtRazaoSocial, {m_pages.alrtRazaoSocial, m_pages.lblRegraEmissao});
    descreve(m_pages.lblCNPJ, {m_pages.alrtCNPJ});
    descreve(m_pages.lblIE, {m_pages.alrtIE});
    descreve(m_pages.edtChaveAtivacao, {m_pages.alrtChaveSAT});
    descreve(m_pages.mmAssinaturaAC, {m_pages.alrtACSign, m_pages.lblNotaAssinatura});
    descreve(m_pages.edtCaminhoSAT, {m_pages.alrtPathSAT});
    descreve(m_pages.edtModImpressora, {m_pages.alrtModImpressora});
    descreve(m_pages.edtCaminhoImpressora, {m_pages.alrtCamImpressora});
    descreve(m_pages.btnAdicionarDll, {m_pages.lblVerificacaoDll});
}

// Removes control characters from the signature as soon as it changes, keeps the cursor beside the
// same characters, and tells the user how many went.
void TfrPrincipal::limpaAssinatura()
{
    QPlainTextEdit* campo = m_pages.mmAssinaturaAC;
    const QString texto = campo->toPlainText();
    const QString limpo = TInstalacao::SemControles(texto);
    // The difference in length is the count: "AB", a tab and "CD" make 5 characters, 4 once
    // cleaned, so 1 was removed and the singular message is used. Zero is the usual case and
    // leaves the field and its undo history untouched.
    const int removidos = int(texto.size() - limpo.size());
    if (removidos == 0)
        return;
    QTextCursor cursor = campo->textCursor();
    // Cleaning just the text to the left of the cursor gives its new place. In that example a
    // cursor after the tab is at 3; the 3 characters before it clean to "AB", so it moves to 2.
    // This has to be computed before the text is replaced.
    const int posicao = int(TInstalacao::SemControles(texto.left(cursor.position())).size());
    {
        // Without the blocker setPlainText would emit textChanged and enter this slot again before
        // the cursor is restored.
        const QSignalBlocker semAviso(campo);
        campo->setPlainText(limpo);
    }
    // Replacing the text sends the cursor to the start, so a fresh one is taken from the field and
    // moved to the saved place.
    cursor = campo->textCursor();
    cursor.setPosition(posicao);
    campo->setTextCursor(cursor);
    // The note outlives the edit that caused it: later clean edits return early above, and it is
    // hidden when another issuer is chosen.
    m_pages.lblNotaAssinatura->setText(
        removidos == 1 ? QStringLiteral("Um caractere de controle (uma tabulação, por exemplo) foi removido da "
                                        "assinatura AC: a assinatura não leva esses caracteres.")
                       : QStringLiteral("%1 caracteres de controle (tabulações, por exemplo) foram removidos da "
                                        "assinatura AC: a assinatura não leva esses caracteres.")
                             .arg(removidos));
    m_pages.lblNotaAssinatura->show();
}

void TfrPrincipal::keyPressEvent(QKeyEvent* event)
{
    // Only keys that the control with the focus left alone arrive here: a
    // multi-line text keeps its Enter, an open list its Enter and Escape.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    // The keypad's Enter carries KeypadModifier, which is masked out above so that both keys count
    // as plain. The key is consumed even when the button is hidden or disabled.
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        if (m_pages.btnAvancar->isVisible() && m_pages.btnAvancar->isEnabled())
            m_pages.btnAvancar->click();
        return;
    }
    if (plain && event->key() == Qt::Key_Escape) {
        // Goes through closeEvent, so Escape asks the same question as any other way of closing
        // the window.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfrPrincipal::closeEvent(QCloseEvent* event)
{
    // The question is skipped once arriveAt has saved, and returns after Retornar, because the
    // pages may then hold changes not yet written.
    if (!m_salvo && !ui::MessageBoxes().question(QStringLiteral("A instalação ainda não foi gravada. Deseja sair do "
                                                                "assistente mesmo assim?"))) {
        event->ignore();
        return;
    }
    event->accept();
    ui::requestTermination();
}

void TfrPrincipal::mousePressEvent(QMouseEvent* event)
{
    // The window has no frame and so no title bar to hold; a left press that no child control took
    // drags it instead.
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    // The window manager moves it where it can (X11, Wayland); elsewhere the
    // window follows the pointer itself.
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    // Remembers where inside the window the pointer took hold. Pressed at (500,300) with the
    // window at (400,250), the offset is (100,50); when the pointer reaches (520,310),
    // mouseMoveEvent puts the window at (420,260). After a successful startSystemMove the offset
    // stays unset and mouseMoveEvent moves nothing.
    m_arrasto = event->globalPosition().toPoint() - pos();
}

void TfrPrincipal::mouseMoveEvent(QMouseEvent* event)
{
    // Needs both a press that began here and the left button still held; other movements take the
    // default path.
    if (m_arrasto && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - *m_arrasto);
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void TfrPrincipal::mouseReleaseEvent(QMouseEvent* event)
{
    m_arrasto.reset();
    QWidget::mouseReleaseEvent(event);
}

void TfrPrincipal::iniciaAposExibir()
{
    if (m_iniciado)
        return;
    // Set before the work, not after: the connection's dialogs and the message boxes run event
    // loops of their own, in which another queued start can arrive and must find this already
    // true.
    m_iniciado = true;
    ui::runUserAction([this] { primeiraExibicao(); });
}

void TfrPrincipal::primeiraExibicao()
{
    // Without a connection nothing else is filled in: the user is told and the program is asked to
    // end.
    if (!fConectaBD()) {
        ui::MessageBoxes().information(QStringLiteral("falha ao iniciar conexão"));
        ui::requestTermination();
        return;
    }
    LimpaEdits();
    // A failure here does not end the program. The list is left empty, and the first page's own
    // check is what holds the user back.
    if (oInstalacao->CarregaListaDeEmpresas()) {
        m_empresas->setStringList(oInstalacao->ListaNomeEmpresa);
    } else {
        m_empresas->setStringList({});
        ui::MessageBoxes().information(QStringLiteral("Cadastro de empresas não encontrado. Verifique!"));
    }
    // Comes after the model is filled, since fitHeight counts its rows: three companies give 63 +
    // 2 pixels, eight or more stop at 168 + 2 and scroll, none gives a height of 0.
    m_pages.razaoSocial->fitHeight(168);
    // Printers are asked for once the first page is usable: the system can be
    // slow to answer and they are only needed pages later.
    QTimer::singleShot(0, this, [this] { ui::runUserAction([this] { listaImpressoras(); }); });
}

void TfrPrincipal::listaImpressoras()
{
    oImpressoras = std::make_unique<TListaImpressao>(*m_printerSource, m_caminhos);
    oImpressoras->DiferenciarImpLocal = false;
    oImpressoras->ListarImpressoras();
    // Sized after the listing for the same reason as the company list; 105 pixels are five rows.
    m_pages.camImpressora->fitHeight(105);
}

// Clearing sends textChanged, but hideWhenFilled ignores an empty value, so no alert changes here.
void TfrPrincipal::LimpaEdits()
{
    for (QLineEdit* edit : {m_pages.edtRazaoSocial, m_pages.edtChaveAtivacao, m_pages.edtCaminhoSAT,
                            m_pages.edtModImpressora, m_pages.edtCaminhoImpressora})
        edit->clear();
    m_pages.mmAssinaturaAC->clear();
    for (QLabel* label : {m_pages.lblFantasia, m_pages.lblCNPJ, m_pages.lblIE, m_pages.lblRegraEmissao,
                          m_pages.lblCorrigeUnidade, m_pages.lblCorrigeNCM, m_pages.lblCorrigeCFOP,
                          m_pages.lblCorrigeICMS, m_pages.lblCorrigeMensagem})
        label->clear();
}

// The name comes from oInstalacao, which is why escolheEmissor calls this after the company's data
// is loaded.
void TfrPrincipal::nomeiaDispositivo()
{
    const QString dispositivo = oInstalacao->NomeDispositivo();
    m_pages.lblTituloDadosSat->setText(QStringLiteral("Dados do %1").arg(dispositivo));
    m_pages.btnAdicionarDll->setText(QStringLiteral("Adicionar dll %1").arg(dispositivo));
}

void TfrPrincipal::escolheEmissor(int row)
{
    m_pages.listaRazaoSocial->hide();
    // The row belongs to m_empresas, filled from ListaNomeEmpresa, so ListaCodEmpresa must run
    // parallel to it: the same index has to mean the same company in both. A row outside the list
    // is not caught here.
    const int codigo = oInstalacao->ListaCodEmpresa.at(row).toInt();
    // Emptied first: an issuer that fails to load leaves page 5 refusing to go on.
    for (QLabel* label : {m_pages.lblFantasia, m_pages.lblCNPJ, m_pages.lblIE, m_pages.lblRegraEmissao})
        label->clear();
    // Choosing the same company again keeps the activation code, signature and path typed so far,
    // while the name, tax data and printer below are reloaded in either case.
    if (m_emissor != codigo) {
        // The SAT data belongs to one company: kept across a change of issuer it
        // would be saved as the new one's, whose device then refuses its coupons.
        // Emptied, the page is filled again on arrival, as for the first issuer.
        m_emissor = codigo;
        // Allows arriveAt one more automatic signature request, this time for the new issuer's
        // CNPJ.
        vChaveGerada = false;
        m_pages.edtChaveAtivacao->clear();
        m_pages.mmAssinaturaAC->clear();
        m_pages.edtCaminhoSAT->clear();
        for (QLabel* alert : {m_pages.alrtChaveSAT, m_pages.alrtACSign, m_pages.alrtPathSAT,
                              m_pages.lblNotaAssinatura})
            alert->hide();
    }
    oInstalacao->AbreDadosEmpresa(codigo);
    // Replaces the text that the list copied with the name as loaded. setText does not emit
    // textEdited, so the list is not opened again by highlightByName.
    m_pages.edtRazaoSocial->setText(oInstalacao->RazaoSocial);
    m_pages.lblFantasia->setText(oInstalacao->Fantasia);
    m_pages.lblCNPJ->setText(oInstalacao->CNPJ);
    m_pages.lblIE->setText(oInstalacao->IE);
    // Said, not enforced: a technician may still record the data, to read an
    // old device before deactivating it.
    m_pages.lblRegraEmissao->setText(oInstalacao->VereditoEmissao().linha);
    // Has to follow the new text of lblRegraEmissao, which is part of what is described.
    m_descricaoEmissor->refresh();
    nomeiaDispositivo();
    // Done by hand for CNPJ and IE, which have no change signal; a company without one of them
    // keeps that alert if it was showing.
    hideWhenFilled(m_pages.alrtCNPJ, oInstalacao->CNPJ);
    hideWhenFilled(m_pages.alrtIE, oInstalacao->IE);
    // Overwrites what the printer fields held, even with an empty value, unlike the filling in
    // arriveAt, which respects a field already in use.
    m_pages.edtCaminhoImpressora->setText(oInstalacao->CaminhoImpressora);
    m_pages.edtModImpressora->setText(oInstalacao->ModeloImpressora);
    // The list took the click; the next step is going on.
    m_pages.btnAvancar->setFocus();
}

void TfrPrincipal::mostraPagina()
{
    // vPagina doubles as the index in the stack, so the page constants must follow the order in
    // which the pages were added to it.
    m_pages.stack->setCurrentIndex(vPagina);
    m_pages.btnVoltar->setVisible(vPagina > 0);
    m_pages.btnAvancar->setText(vPagina == vLim ? QStringLiteral("Concluir") : QStringLiteral("Avançar"));
    // The keyboard starts where the page asks for something; Enter in a
    // one-line field still presses "Avançar".
    QWidget* foco = m_pages.btnAvancar;
    // The focus goes to the control of the step's first required field. A page with no step, or
    // whose step requires no field, keeps it on btnAvancar.
    if (const PassoInstalacao* passo = passos_instalacao::daPagina(vPagina); passo && !passo->campos.isEmpty())
        foco = alertaDe(m_pages, passo->campos.first()).controle;
    foco->setFocus(Qt::OtherFocusReason);
}

void TfrPrincipal::Avancar()
{
    // On the last page the same button reads "Concluir" and asks for the end directly, without
    // close(), so closeEvent puts no question.
    if (vPagina == vLim) {
        ui::requestTermination();
        return;
    }
    // A page without a step has nothing to check and lets the user go on.
    if (const PassoInstalacao* passo = passos_instalacao::daPagina(vPagina); passo && !verificaPasso(*passo))
        return;
    // Called with the next page's number while vPagina still names the current one: if saving
    // fails the user stays on the page, with its values in place.
    if (!arriveAt(vPagina + 1))
        return;
    vPagina = std::min(vPagina + 1, vLim);
    mostraPagina();
}

// The work done on the way into a page; false keeps the current page.
bool TfrPrincipal::arriveAt(int page)
{
    // The library and the products' fills are written by their pages' own
    // commands; the configuration as the user goes on past the last step
    // that collects it.
    if (const PassoInstalacao* passo = passos_instalacao::daPagina(page);
        passo && passo->gravacao == Gravacao::Configuracao) {
        // Runs at each forward entry to such a page, so going back, changing a value and advancing
        // again saves again.
        if (!oInstalacao->SalvaDados()) {
            ui::MessageBoxes().error(QStringLiteral("Os dados do %1 não foram gravados no banco de dados: ")
                                         .arg(oInstalacao->NomeDispositivo()) +
                                     oInstalacao->MotivoFalha);
            return false;
        }
        // From here closing no longer asks, until Retornar clears the flag.
        m_salvo = true;
    }
    switch (page) {
    case pgDadosSat:
        // Makes one automatic request for each issuer that has no stored signature. The flag is
        // raised before the attempt, so a failed one is not repeated whenever the user comes back
        // to the page; the link on the page still calls GeraACSign at will.
        if (oInstalacao->ACSign.isEmpty() && !vChaveGerada) {
            vChaveGerada = true;
            // A failed request is reported and the assistant still goes on.
            ui::runUserAction([this] { GeraACSign(); });
        }
        // Fills empty fields alone, here and below. A signature just received, or a code typed
        // before going back and forth, therefore survives, and stored values appear where nothing
        // was given.
        if (m_pages.mmAssinaturaAC->toPlainText().isEmpty())
            m_pages.mmAssinaturaAC->setPlainText(oInstalacao->ACSign);
        if (m_pages.edtChaveAtivacao->text().isEmpty())
            m_pages.edtChaveAtivacao->setText(oInstalacao->CodAtivacao);
        if (m_pages.edtCaminhoSAT->text().isEmpty())
            m_pages.edtCaminhoSAT->setText(oInstalacao->CaminhoArquivo);
        return true;
    case pgImpressora:
        // Usually already filled by escolheEmissor; this restores the stored value in a field that
        // the user has emptied.
        if (m_pages.edtModImpressora->text().isEmpty())
            m_pages.edtModImpressora->setText(oInstalacao->ModeloImpressora);
        if (m_pages.edtCaminhoImpressora->text().isEmpty())
            m_pages.edtCaminhoImpressora->setText(oInstalacao->CaminhoImpressora);
        return true;
    case pgProdutos:
        // Counts again on each forward arrival, so corrections made since the last visit are seen.
        AjustaTelaCorrecaoProduto();
        return true;
    case pgConcluido:
        mostraPendencias();
        return true;
    default:
        return true;
    }
}

void TfrPrincipal::Retornar()
{
    // What the user changes on the pages before is saved only by advancing again.
    m_salvo = false;
    // Leaves the page without its check and without arriveAt, so an incomplete page can be left
    // backwards. The lower bound keeps page 0 in place.
    vPagina = std::max(vPagina - 1, 0);
    mostraPagina();
}

bool TfrPrincipal::verificaPasso(const PassoInstalacao& passo)
{
    // A step may come without a check, and then never holds the user back.
    if (!passo.verifica)
        return true;
    // Judges what is on screen at this moment, not just what oInstalacao has loaded.
    const ProblemasPasso problemas = passo.verifica(*oInstalacao, valoresDaTela());
    // Missing values come first: while one is missing the alerts speak alone, and refused values
    // are told once the page is complete.
    if (!showAlerts(m_pages, passo, problemas.faltando))
        return false;
    if (problemas.recusados.isEmpty())
        return true;
    // The refusals go into a single message, one to a line, so the user can correct them together.
    ui::MessageBoxes().warning(problemas.recusados.join(QLatin1Char('\n')));
    return false;
}

ValoresInstalacao TfrPrincipal::valoresDaTela() const
{
    const PrincipalPages& p = m_pages;
    // Filled by position, so the order must match the members of ValoresInstalacao; two texts
    // swapped here would still compile. CNPJ and IE are read from their labels, since the user
    // cannot type them.
    return {p.edtRazaoSocial->text(),     p.lblCNPJ->text(),
            p.lblIE->text(),              p.edtChaveAtivacao->text(),
            p.edtCaminhoSAT->text(),      p.mmAssinaturaAC->toPlainText(),
            m_lastSignatureFailure,       p.edtModImpressora->text(),
            p.edtCaminhoImpressora->text()};
}

// Paints one line of the product check and returns true when something is missing: a count of 0 is
// painted as good and returns false, a count of 3 is painted as a fault and returns true.
bool TfrPrincipal::SetMensagemCorrecao(int vCount, QLabel* vLbl, const QString& vNome)
{
    const bool falta = vCount >= 1;
    page_parts::paintVerdict(vLbl, TInstalacao::TextoContagem(vCount, vNome), !falta);
    return falta;
}

void TfrPrincipal::AjustaTelaCorrecaoProduto()
{
    // Must precede VerificacoesProdutos, so that the lines carry fresh counts.
    oInstalacao->CalculaCadastrosIncompletos();
    const QList<TInstalacao::VerificacaoProduto> linhas = oInstalacao->VerificacoesProdutos();
    // Paired by index with the lines of VerificacoesProdutos: the labels must stand in that order,
    // and there must be at least as many of them as lines, because the loop does not test it.
    QLabel* const rotulos[] = {m_pages.lblCorrigeUnidade, m_pages.lblCorrigeNCM, m_pages.lblCorrigeCFOP,
                               m_pages.lblCorrigeICMS};
    // Every check runs: no short-circuit.
    bool falhou = false;
    for (qsizetype i = 0; i < linhas.size(); ++i)
        falhou |= SetMensagemCorrecao(linhas[i].quantos, rotulos[i], linhas[i].falta);
    // With counts of 0, 3, 0 and 0 the button shows. After a correction that brings them down to
    // 0, abreCorrecaoProdutos comes back through here and hides it.
    m_pages.btnCorrecaoProdutos->setVisible(falhou);
    if (falhou) {
        page_parts::paintVerdict(m_pages.lblCorrigeMensagem,
              QStringLiteral("Existem informações inconsistentes no cadastro de produto que podem impedir o "
                             "funcionamento da rotina de emissão de cupons %1. Verifique com o responsável pelo "
                             "cadastro de produtos. Clique no botão [Correção de produtos] para fazer ajustes no "
                             "cadastro.")
                  .arg(oInstalacao->NomeDispositivo()),
              false);
    } else {
        page_parts::paintVerdict(m_pages.lblCorrigeMensagem,
              QStringLiteral("Não foram encontradas inconsistências no cadastro de produto. Prossiga com a "
                             "configuração normalmente."),
              true);
    }
}

namespace {

// The last page's text when the register is not ready: what keeps it so.
QString textoNaoPronto(const emissao_cfe::Veredito& veredito)
{
    // What the rule on issuing says takes precedence over pending items: these are mentioned only
    // when issuing is allowed. A Situacao without a case would also get the final, general text.
    switch (veredito.situacao) {
    case emissao_cfe::Situacao::Permitida:
        break;
    case emissao_cfe::Situacao::Encerrada:
        return QStringLiteral("Os dados foram gravados, mas este caixa não pode emitir cupons fiscais pelo %1: siga a "
                              "orientação acima.")
            .arg(emissao_cfe::nome(veredito.dispositivo));
    case emissao_cfe::Situacao::NaoSeAplica:
        return QStringLiteral("Os dados foram gravados, mas este caixa não emite cupons fiscais pelo SAT nem pelo MF-e "
                              "no estado do emissor: siga a orientação acima.");
    case emissao_cfe::Situacao::UfVazia:
    case emissao_cfe::Situacao::UfDesconhecida:
        return QStringLiteral("Os dados foram gravados, mas não se sabe se este caixa pode emitir cupons fiscais: siga "
                              "a orientação acima.");
    }
    return QStringLiteral("Os dados foram gravados. Antes de emitir cupons fiscais, resolva o que está listado acima e "
                          "volte a este assistente para conferir.");
}

} // namespace

void TfrPrincipal::mostraPendencias()
{
    // Also called when the device's checks end with this page already showing, hence the recount
    // and the fresh list each time.
    oInstalacao->CalculaCadastrosIncompletos();
    const QStringList faltam = pendencias_instalacao::lista(*oInstalacao);
    // An empty list means nothing is pending, and the label then says what was verified instead of
    // staying blank.
    page_parts::paintVerdict(m_pages.lblPendencias,
          faltam.isEmpty() ? pendencias_instalacao::textoTudoVerificado(*oInstalacao) : faltam.join(QLatin1Char('\n')),
          faltam.isEmpty());
    const emissao_cfe::Veredito veredito = oInstalacao->VereditoEmissao();
    // The guidance goes on a line of its own under the verdict, and is left out when there is none
    // so that no blank line remains.
    page_parts::paintVerdict(m_pages.lblVeredito,
          veredito.orientacao.isEmpty() ? veredito.linha : veredito.linha + QLatin1Char('\n') + veredito.orientacao,
          veredito.permite());
    ui::announce(m_pages.lblPendencias);
    ui::announce(m_pages.lblVeredito);
    // "Complete" under a missing piece, or where the law no longer lets the
    // device issue coupons, would be a failure reported as success.
    if (faltam.isEmpty() && veredito.permite()) {
        m_pages.lblConcluido->setText(QStringLiteral("Instalação Completa!"));
        m_pages.lblConcluidoTexto->setText(QStringLiteral("Agora você pode encerrar este assistente de instalação e "
                                                          "emitir cupons fiscais a partir do seu aplicativo de vendas."));
    } else {
        // Either cause is enough. With nothing pending but a verdict of Encerrada, the text
        // explains that the device can no longer issue; with a permitted device and one pending
        // item, it points to the list above.
        m_pages.lblConcluido->setText(QStringLiteral("Instalação gravada, mas o caixa ainda não está pronto"));
        m_pages.lblConcluidoTexto->setText(textoNaoPronto(veredito));
    }
}

void TfrPrincipal::abreCorrecaoProdutos()
{
    // Created at the first use and kept for the next. The window is also its Qt parent, but the
    // member is destroyed before the base class deletes its children, so it is deleted once.
    if (!m_correcao)
        m_correcao = std::make_unique<TfrCorrigeProdutos>(this);
    // Blocks until the correction window closes; the recount that follows then sees what was
    // changed in it.
    m_correcao->exec();
    AjustaTelaCorrecaoProduto();
    // The keyboard comes back here, where the next step is going on.
    activateWindow();
    m_pages.btnAvancar->setFocus();
}

void TfrPrincipal::GeraACSign()
{
    if (!fVerificaInternet()) {
        // The explanation is written into the signature field itself, so arriveAt finds the field
        // filled and does not put the stored signature there.
        m_pages.mmAssinaturaAC->setPlainText(TInstalacao::TextoFalhaInternet());
        return;
    }
    try {
        // Uses the CNPJ shown for the issuer, so a company must have been chosen first. If the
        // request throws, the field keeps its text.
        m_pages.mmAssinaturaAC->setPlainText(TInstalacao::RequisitaACSign(m_pages.lblCNPJ->text()));
    } catch (const SignatureTransportError& failure) {
        // Kept for valoresDaTela, which hands it to the steps' checks, and then thrown on so that
        // the user is told as well. Failures of another type pass without being remembered.
        m_lastSignatureFailure = ui::errorMessage(failure);
        throw;
    }
}

void TfrPrincipal::SalvaAcSignTxt()
{
    const QString path = ui::fileDialogs().saveFile(QStringLiteral("Salvar Assinatura SAT para arquivo"),
                                                    QStringLiteral("AssinaturaSat"), QStringLiteral("txt"),
                                                    QStringLiteral("Arquivo de Texto|*.txt"));
    // An empty path means the dialog was cancelled, and nothing is written.
    if (path.isEmpty())
        return;
    QByteArray bytes;
    const QString text = m_pages.mmAssinaturaAC->toPlainText();
    // Splitting an empty text would still give one empty line and write a lone line break; with
    // this test an empty signature gives a file of 0 bytes.
    if (!text.isEmpty()) {
        const QStringList lines = text.split(QLatin1Char('\n'));
        // Each line gets a Windows line ending, the last one included: "A" and "B" on two lines
        // become 6 bytes.
        for (const QString& line : lines)
            bytes += win1252::encode(line) + "\r\n";
    }
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failure on the
    // way leaves an earlier file of that name as it was. The bytes written are compared with the
    // size to catch a partial write.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(ui::fileFailureText(QStringLiteral("gravar"), path, file).toStdString());
}

void TfrPrincipal::acCopiaACSignOld()
{
    // Copies the value held in ACOld, not the signature shown on the page.
    QGuiApplication::clipboard()->setText(oInstalacao->ACOld);
}

void TfrPrincipal::localizaPasta()
{
    const QString folder = ui::fileDialogs().pickFolder(QString());
    // A cancelled choice comes back empty and must not wipe the path already given.
    if (!folder.isEmpty())
        m_pages.edtCaminhoSAT->setText(folder);
}

void TfrPrincipal::adicionaDll()
{
    // A library of this system, for the device's checks here, or a Windows
    // one for a cash program under Wine.
    QString filtro = QStringLiteral("Biblioteca do fabricante (*.so, *.dll)|*.so;*.so.*;*.dll|"
                                    "Biblioteca do Windows (DLL)|*.dll");
    // The MF-e driver's library goes by its own names, on Windows and on Linux.
    if (emissao_cfe::dispositivoNosTextos(oInstalacao->UF) == emissao_cfe::Dispositivo::MFe)
        filtro.prepend(QStringLiteral("Biblioteca do MF-e (MFE.dll, libmfe.so)|MFE.dll;libmfe.so|"));
    const QString file = ui::fileDialogs().openFile(QString(), filtro);
    if (file.isEmpty())
        return;
    // Checked as it will be loaded (its imports beside dllsat.dll) before
    // dllsat.dll is touched: a refused library never replaces one that works.
    // A file that is not there is told by the installation, as any other file
    // failure.
    biblioteca_sat::Verificacao verificacao;
    // For a file that is not there `verificacao` stays as constructed, and EscreveDll below is
    // left to give the reason.
    if (QFileInfo(file).isFile()) {
        verificacao = TInstalacao::VerificaDllSat(file);
        // A refusal is shown twice, on the page, where it stays, and in a message, and returns
        // before EscreveDll is reached.
        if (!verificacao.aprovada()) {
            MostraVerificacaoDll(verificacao);
            ui::MessageBoxes().error(QStringLiteral("Ocorreu um erro durante a instalação da dll\n") +
                                     verificacao.problemas.join(QLatin1Char('\n')));
            return;
        }
    }
    const bool instalada = oInstalacao->EscreveDll(file);
    // After a failed installation the label is emptied, so the page does not go on showing an
    // approval for a library that was not put in place.
    if (instalada) {
        MostraVerificacaoDll(verificacao);
    } else {
        m_pages.lblVerificacaoDll->clear();
        m_pages.lblVerificacaoDll->hide();
    }
    // The fixed message first, then which file failed and why.
    if (instalada) {
        ui::MessageBoxes().information(QStringLiteral("Instalação de DLL com sucesso"));
        // The library was the page's last step: Enter goes on, not to the file dialog again.
        m_pages.btnAvancar->setFocus(Qt::OtherFocusReason);
        // Installed is not yet answering: the read-only checks follow at once.
        m_equipamento->executa(equipamento_sat::Acao::Verificar);
    } else {
        ui::MessageBoxes().error(QStringLiteral("Ocorreu um erro durante a instalação da dll\n") +
                                 oInstalacao->MotivoFalha);
    }
}

// Shows the result of checking a library, approved or refused, in the label on the page.
void TfrPrincipal::MostraVerificacaoDll(const biblioteca_sat::Verificacao& verificacao)
{
    page_parts::paintVerdict(m_pages.lblVerificacaoDll, verificacao.linhas().join(QLatin1Char('\n')),
                             verificacao.aprovada());
    // Needed each time, because a failed installation hides the label.
    m_pages.lblVerificacaoDll->show();
}
