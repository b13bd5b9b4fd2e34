#include "app/ui/PrincipalPages.h"

#include "app/Instalacao.h"
#include "app/ui/DropDownField.h"
#include "app/ui/InfoPage.h"
#include "ui/widgets/AccessibleHeading.h"
#include "ui/widgets/GradientButton.h"
#include "ui/widgets/KeyboardLink.h"

#include <QColor>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPainter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor kLinkColour(127, 227, 212);

template <typename T>
T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel* alert(QWidget* parent, const char* name)
{
    auto* label = named(new QLabel(TInstalacao::TextoCampoObrigatorio(), parent), name);
    label->setProperty("role", QStringLiteral("alert"));
    label->hide();
    return label;
}

// A field's caption, which is also the name a screen reader gives the field.
QLabel* caption(const QString& text, QWidget* parent, QWidget* field = nullptr)
{
    auto* label = new QLabel(text, parent);
    if (field) {
        label->setBuddy(field);
        field->setAccessibleName(text);
    }
    return label;
}

void orderLayout(QLayout* layout)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget())
            item->widget()->raise();
        else if (item->layout())
            orderLayout(item->layout());
    }
}

// Screen readers read a panel's children in the order of creation, and fields
// were made before their captions: put them in the order they are seen, row by
// row, left to right; the drop-down lists stay on top of all.
void orderForReading(QGridLayout* grid)
{
    for (int row = 0; row < grid->rowCount(); ++row) {
        for (int column = 0; column < grid->columnCount(); ++column) {
            QLayoutItem* item = grid->itemAtPosition(row, column);
            if (!item)
                continue;
            // A spanning item answers for every cell it covers.
            int r = 0, c = 0, rows = 0, columns = 0;
            grid->getItemPosition(grid->indexOf(item), &r, &c, &rows, &columns);
            if (r != row || c != column)
                continue;
            if (item->widget())
                item->widget()->raise();
            else if (item->layout())
                orderLayout(item->layout());
        }
    }
    // Tab follows the same order.
    QWidget* previous = nullptr;
    for (QObject* child : grid->parentWidget()->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || !(widget->focusPolicy() & Qt::TabFocus))
            continue;
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
    for (QListView* list : grid->parentWidget()->findChildren<QListView*>(Qt::FindDirectChildrenOnly))
        list->raise();
}

// A data page: its heading above a framed panel holding a grid of rows.
QGridLayout* dataPage(QStackedWidget* stack, const QString& heading, const char* name,
                      QLabel** headingLabel = nullptr)
{
    auto* page = named(new QWidget(stack), name);
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(40, 6, 40, 10);
    auto* title = new ui::HeadingLabel(heading, page);
    if (headingLabel)
        *headingLabel = title;
    outer->addWidget(title);
    auto* panel = new QFrame(page);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setProperty("role", QStringLiteral("panel"));
    outer->addWidget(panel, 1);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(24, 20, 24, 20);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(1, 1);
    stack->addWidget(page);
    return grid;
}

// The drop-down list floats over the panel below its field.
QListView* floatingList(QWidget* panel, const char* name)
{
    auto* list = named(new QListView(panel), name);
    list->setProperty("role", QStringLiteral("dropdown"));
    return list;
}

// A light bar low in the button, as title bars draw it.
QIcon minimiseIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.fillRect(QRect(3, 11, 10, 2), Qt::white);
    return QIcon(pixmap);
}

// The band across the top, holding the minimise button at its right end.
QHBoxLayout* topBand(QWidget* window, PrincipalPages& p)
{
    p.btnMinimizar = named(new QToolButton(window), "btnMinimizar");
    p.btnMinimizar->setIcon(minimiseIcon());
    p.btnMinimizar->setToolTip(QStringLiteral("Minimizar"));
    p.btnMinimizar->setAccessibleName(QStringLiteral("Minimizar"));
    p.btnMinimizar->setAutoRaise(true);
    p.btnMinimizar->setFixedSize(28, 22);
    // Left out of the keyboard's round so that Tab moves through the page.
    p.btnMinimizar->setFocusPolicy(Qt::NoFocus);
    auto* band = new QHBoxLayout;
    band->setContentsMargins(0, 4, 6, 0);
    band->addStretch(1);
    band->addWidget(p.btnMinimizar);
    return band;
}

} // namespace

void buildPrincipalPages(QWidget* window, PrincipalPages& p)
{
    auto* root = new QVBoxLayout(window);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addLayout(topBand(window, p));
    p.stack = named(new QStackedWidget(window), "paginas");
    root->addWidget(p.stack, 1);

    for (int i = 0; i < 5; ++i) {
        p.stack->addWidget(new InfoPage(i, QString::fromUtf16(kInfoPages[i].title),
                                        QString::fromUtf16(kInfoPages[i].text), p.stack));
    }

    // Page 5: the issuer.
    QGridLayout* g = dataPage(p.stack, QStringLiteral("Selecione o emissor"), "pgEmissor");
    QWidget* panel = g->parentWidget();
    p.edtRazaoSocial = named(new QLineEdit(panel), "edtRazaoSocial");
    p.listaRazaoSocial = floatingList(panel, "listaRazaoSocial");
    p.razaoSocial = new DropDownField(p.edtRazaoSocial, p.listaRazaoSocial, false);
    p.lblFantasia = named(new QLabel(panel), "lblFantasia");
    p.lblCNPJ = named(new QLabel(panel), "lblCNPJ");
    p.lblIE = named(new QLabel(panel), "lblIE");
    p.alrtRazaoSocial = alert(panel, "alrtRazaoSocial");
    p.alrtCNPJ = alert(panel, "alrtCNPJ");
    p.alrtIE = alert(panel, "alrtIE");
    p.listaRazaoSocial->setAccessibleName(QStringLiteral("Empresas"));
    g->addWidget(caption(TInstalacao::RotuloCampo(CampoObrigatorio::RazaoSocial), panel, p.edtRazaoSocial), 0, 0);
    g->addWidget(p.edtRazaoSocial, 0, 1);
    g->addWidget(p.alrtRazaoSocial, 0, 2);
    g->addWidget(caption(QStringLiteral("Fantasia"), panel), 1, 0);
    g->addWidget(p.lblFantasia, 1, 1);
    g->addWidget(caption(TInstalacao::RotuloCampo(CampoObrigatorio::CNPJ), panel), 2, 0);
    g->addWidget(p.lblCNPJ, 2, 1);
    g->addWidget(p.alrtCNPJ, 2, 2);
    g->addWidget(caption(TInstalacao::RotuloCampo(CampoObrigatorio::IE), panel), 3, 0);
    g->addWidget(p.lblIE, 3, 1);
    g->addWidget(p.alrtIE, 3, 2);
    p.lblRegraEmissao = named(new QLabel(panel), "lblRegraEmissao");
    p.lblRegraEmissao->setWordWrap(true);
    p.lblRegraEmissao->setTextFormat(Qt::PlainText);
    g->addWidget(p.lblRegraEmissao, 4, 0, 1, 3);
    g->setRowStretch(5, 1);
    orderForReading(g);

    // Page 6: the SAT data.
    g = dataPage(p.stack, QStringLiteral("Dados do SAT"), "pgDadosSat", &p.lblTituloDadosSat);
    panel = g->parentWidget();
    p.edtChaveAtivacao = named(new QLineEdit(panel), "edtChaveAtivacao");
    p.mmAssinaturaAC = named(new QPlainTextEdit(panel), "mmAssinaturaAC");
    // A signature holds no tab: Tab moves on, as in every other field.
    p.mmAssinaturaAC->setTabChangesFocus(true);
    p.edtCaminhoSAT = named(new QLineEdit(panel), "edtCaminhoSAT");
    // One label, so the words keep their blank; the link's colour goes on a span
    // because rich text paints anchors in the palette's link colour, dark blue.
    // Only the link shows the hand pointer.
    p.lblCliqueAqui = named(new QLabel(QStringLiteral("<a href=\"#\"><span style=\"color:%1\">clique aqui</span></a>"
                                                      " para atualizar a assinatura")
                                           .arg(kLinkColour.name()),
                                       panel),
                            "lblCliqueAqui");
    p.lblCliqueAqui->setTextFormat(Qt::RichText);
    p.lblCliqueAqui->setAccessibleName(QStringLiteral("clique aqui para atualizar a assinatura"));
    ui::reachLinkByKeyboard(p.lblCliqueAqui);
    p.lblNotaAssinatura = named(new QLabel(panel), "lblNotaAssinatura");
    p.lblNotaAssinatura->setProperty("role", QStringLiteral("alert"));
    p.lblNotaAssinatura->setWordWrap(true);
    p.lblNotaAssinatura->hide();
    p.btnSalvarAssinatura = named(new ui::GradientButton(QStringLiteral("Salvar Assinatura para Arquivo"), panel),
                                  "btnSalvarAssinatura");
    p.btnLocalizarPasta = named(new ui::GradientButton(QStringLiteral("Localizar Pasta"), panel), "btnLocalizarPasta");
    p.alrtChaveSAT = alert(panel, "alrtChaveSAT");
    p.alrtACSign = alert(panel, "alrtACSign");
    p.alrtPathSAT = alert(panel, "alrtPathSAT");
    g->addWidget(caption(TInstalacao::RotuloCampo(CampoObrigatorio::ChaveAtivacao), panel, p.edtChaveAtivacao), 0, 0);
    g->addWidget(p.edtChaveAtivacao, 0, 1);
    g->addWidget(p.alrtChaveSAT, 0, 2);
    g->addWidget(caption(TInstalacao::RotuloCampo(CampoObrigatorio::AssinaturaAC), panel, p.mmAssinaturaAC), 1, 0,
                 Qt::AlignTop);
    g->addWidget(p.mmAssinaturaAC, 1, 1);
    g->addWidget(p.alrtACSign, 1, 2, Qt::AlignTop);
    // Across the alert column too: the alerts above leave it empty on this row.
    auto* linkRow = new QHBoxLayout;
    linkRow->addWidget(p.lblCliqueAqui);
    linkRow->addStretch(1);
    linkRow->addWidget(p.btnSalvarAssinatura);
    auto* linkRows = new QVBoxLayout;
    linkRows->addLayout(linkRow);
    linkRows->addWidget(p.lblNotaAssinatura);
    g->addLayout(linkRows, 2, 1, 1, 2);
    g->addWidget(caption(TInstalacao::RotuloCampo(CampoObrigatorio::CaminhoSAT), panel, p.edtCaminhoSAT), 3, 0);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(p.edtCaminhoSAT, 1);
    folderRow->addWidget(p.btnLocalizarPasta);
    g->addLayout(folderRow, 3, 1);
    g->addWidget(p.alrtPathSAT, 3, 2);
    orderForReading(g);

    // Page 7: the printer.
    g = dataPage(p.stack, QStringLiteral("Outras configurações"), "pgImpressora");
    panel = g->parentWidget();
    p.edtModImpressora = named(new QLineEdit(panel), "edtModImpressora");
    p.ListaModImpressora = floatingList(panel, "ListaModImpressora");
    p.modImpressora = new DropDownField(p.edtModImpressora, p.ListaModImpressora, true);
    p.edtCaminhoImpressora = named(new QLineEdit(panel), "edtCaminhoImpressora");
    p.ListaCamImpressora = floatingList(panel, "ListaCamImpressora");
    p.camImpressora = new DropDownField(p.edtCaminhoImpressora, p.ListaCamImpressora, true);
    p.btnAdicionarDll = named(new ui::GradientButton(QStringLiteral("Adicionar dll SAT"), panel), "btnAdicionarDll");
    p.alrtModImpressora = alert(panel, "alrtModImpressora");
    p.alrtCamImpressora = alert(panel, "alrtCamImpressora");
    p.ListaModImpressora->setAccessibleName(QStringLiteral("Modelos de impressora"));
    p.ListaCamImpressora->setAccessibleName(QStringLiteral("Impressoras"));
    g->addWidget(caption(TInstalacao::RotuloCampo(CampoObrigatorio::ModeloImpressora), panel, p.edtModImpressora), 0,
                 0);
    g->addWidget(p.edtModImpressora, 0, 1);
    g->addWidget(p.alrtModImpressora, 0, 2);
    g->addWidget(caption(TInstalacao::RotuloCampo(CampoObrigatorio::CaminhoImpressora), panel, p.edtCaminhoImpressora),
                 1, 0);
    g->addWidget(p.edtCaminhoImpressora, 1, 1);
    g->addWidget(p.alrtCamImpressora, 1, 2);
    p.lblVerificacaoDll = named(new QLabel(panel), "lblVerificacaoDll");
    p.lblVerificacaoDll->setWordWrap(true);
    // Its names come from the library file: never read as markup.
    p.lblVerificacaoDll->setTextFormat(Qt::PlainText);
    p.lblVerificacaoDll->hide();
    auto* dllRow = new QHBoxLayout;
    dllRow->setSpacing(12);
    dllRow->addWidget(p.btnAdicionarDll, 0, Qt::AlignTop);
    dllRow->addWidget(p.lblVerificacaoDll, 1, Qt::AlignTop);
    g->addLayout(dllRow, 2, 1, 1, 2);
    g->setRowStretch(3, 1);
    orderForReading(g);

    // Page 8: the product check.
    g = dataPage(p.stack, QStringLiteral("Cadastro de produtos"), "pgProdutos");
    panel = g->parentWidget();
    const struct
    {
        const char* name;
        QLabel** label;
    } checks[] = {
        {"lblCorrigeUnidade", &p.lblCorrigeUnidade},
        {"lblCorrigeNCM", &p.lblCorrigeNCM},
        {"lblCorrigeCFOP", &p.lblCorrigeCFOP},
        {"lblCorrigeICMS", &p.lblCorrigeICMS},
    };
    // The captions only: the counts come when the page is reached.
    const QList<TInstalacao::VerificacaoProduto> linhas = TInstalacao().VerificacoesProdutos();
    int row = 0;
    for (const auto& check : checks) {
        *check.label = named(new QLabel(panel), check.name);
        g->addWidget(caption(linhas[row].rotulo, panel), row, 0);
        g->addWidget(*check.label, row, 1);
        ++row;
    }
    p.lblCorrigeMensagem = named(new QLabel(panel), "lblCorrigeMensagem");
    p.lblCorrigeMensagem->setWordWrap(true);
    p.lblCorrigeMensagem->setAlignment(Qt::AlignCenter);
    g->addWidget(p.lblCorrigeMensagem, row++, 0, 1, 3);
    p.btnCorrecaoProdutos =
        named(new ui::GradientButton(QStringLiteral("Correção de produtos"), panel), "btnCorrecaoProdutos");
    p.btnCorrecaoProdutos->hide();
    g->addWidget(p.btnCorrecaoProdutos, row++, 0, 1, 3, Qt::AlignCenter);
    g->setRowStretch(row, 1);
    orderForReading(g);

    // Page 9: done.
    auto* done = named(new QWidget(p.stack), "pgConcluido");
    auto* doneLayout = new QVBoxLayout(done);
    doneLayout->setContentsMargins(60, 56, 60, 40);
    p.lblPendencias = named(new QLabel(done), "lblPendencias");
    p.lblPendencias->setWordWrap(true);
    p.lblPendencias->setTextFormat(Qt::PlainText);
    doneLayout->addWidget(p.lblPendencias);
    p.lblVeredito = named(new QLabel(done), "lblVeredito");
    p.lblVeredito->setWordWrap(true);
    p.lblVeredito->setTextFormat(Qt::PlainText);
    doneLayout->addWidget(p.lblVeredito);
    doneLayout->addSpacing(16);
    // The texts come on arrival, once what is missing is known.
    p.lblConcluido = named(new ui::HeadingLabel(QString(), done), "lblConcluido");
    p.lblConcluidoTexto = named(new QLabel(done), "lblConcluidoTexto");
    p.lblConcluidoTexto->setWordWrap(true);
    doneLayout->addWidget(p.lblConcluido);
    doneLayout->addWidget(p.lblConcluidoTexto);
    doneLayout->addStretch(1);
    p.stack->addWidget(done);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(20, 8, 20, 16);
    buttons->addStretch(1);
    p.btnVoltar = named(new ui::GradientButton(QStringLiteral("Voltar"), window), "btnVoltar");
    p.btnAvancar = named(new ui::GradientButton(QStringLiteral("Avançar"), window), "btnAvancar");
    buttons->addWidget(p.btnVoltar);
    buttons->addWidget(p.btnAvancar);
    root->addLayout(buttons);
}
