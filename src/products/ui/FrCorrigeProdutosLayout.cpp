/*
 * Builds the widgets of the correction window and hands back pointers to the ones its dialog
 * drives. A table describes the correction pages, and one function turns each row into a page with
 * a value field, its buttons and a grid; an opening and a closing page are built by hand around
 * them. Widgets start without a parent and get one when a page, the stack or the window's layout
 * takes them in, so the window ends up owning them and the returned pointers last only as long as
 * it does. No signal is connected here.
 */
#include "products/ui/FrCorrigeProdutosLayout.h"

#include "ui/widgets/AccessibleHeading.h"
#include "ui/widgets/GradientButton.h"
#include "ui/widgets/UpperCaseValidator.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// One correction page as data; the texts are UTF-8 and the names become object names.
struct DefinicaoPagina
{
    TEtapas etapa;
    const char* pagina;
    const char* instrucao;
    const char* edit;
    // Longest text the field accepts: 5 for a CFOP leaves room for the dot in 5.102.
    int tamanho;
    const char* aplicar;
    const char* instrucaoConverter;  // with the button below, on the SAT pages
    const char* converter;
    const char* grid;
};

// Rows must follow the order of the steps, because the dialog selects a page by using the step's
// number as the stack index. A null converter name means the page gets no convert button.
const DefinicaoPagina kPaginas[] = {
    {etpUnidade, "unidade", "Defina a seguinte unidade para os produtos com a unidade comercial em branco",
     "edtUnidade", 2, "btnAplicarUnidade", nullptr, nullptr, "gridUnidade"},
    {etpNCM, "ncm", "Definir o seguinte NCM para todos os produtos com NCM em branco", "edtNCM", 8, "btnAplicarNCM",
     nullptr, nullptr, "gridNCM"},
    {etpCFOP, "cfop", "Define o seguinte CFOP para todos os produtos com CFOP em branco", "edtCFOP", 5,
     "btnAplicarCFOP", nullptr, nullptr, "gridCFOP"},
    {etpCFOPSAT, "cfopsat", "Define o seguinte CFOP para todos os produtos com CFOP-SAT em branco", "edtCFOPSAT", 5,
     "btnAplicarCFOPSAT", "Aplicar o valor do campo CFOP para os produtos com CFOP-SAT em branco",
     "btnConverterCFOPSAT", "gridCFOPSAT"},
    {etpICMS, "icms", "Define o seguinte ICMS para os produtos com ICMS em branco", "edtICMS", 3, "btnAplicaICMS",
     nullptr, nullptr, "gridICMS"},
    {etpICMSSAT, "icmssat", "Define o seguinte ICMS para os produtos com ICMS-SAT em branco", "edtICMSSAT", 3,
     "btnAplicaICMSSAT", "Aplicar o valor do campo ICMS para os produtos com ICMS-SAT em branco",
     "btnConverterICMSSAT", "gridICMSSAT"},
};

// Returns the same pointer with its own type, so a widget can be created, named and assigned in
// one expression.
template <typename Widget>
Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel* texto(const char* text)
{
    auto* label = new QLabel(QString::fromUtf8(text));
    label->setWordWrap(true);
    return label;
}

QWidget* pagina(const char* name)
{
    return named(new QWidget, name);
}

QWidget* paginaInicio()
{
    QWidget* page = pagina("inicio");
    auto* layout = new QVBoxLayout(page);
    QLabel* titulo = texto("Assistente de correção de cadastros de produtos");
    QFont bold = titulo->font();
    bold.setBold(true);
    titulo->setFont(bold);
    layout->addWidget(titulo);
    layout->addWidget(texto("Use este assistente somente se precisar converter o CFOP e ICMS previamente cadastrados "
                            "nos produtos para o SAT "));
    layout->addWidget(texto("Ou se todos os produtos utilizam o mesmo NCM, CFOP e/ou ICMS"));
    layout->addWidget(texto("Em demais casos mais complexos utilize o sistema de retaguarda"));
    // The stretch takes the spare height and keeps the texts at the top.
    layout->addStretch();
    return page;
}

QWidget* paginaFinaliza()
{
    QWidget* page = pagina("finaliza");
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(texto("Processo de correção de produtos completo. Para mais alterações cadastrais utilize o "
                            "sistema de retaguarda."));
    layout->addStretch();
    return page;
}

// Fills `controles` through the reference, so the caller's entry for this step points at the
// widgets built here.
QWidget* paginaCorrecao(const DefinicaoPagina& def, PaginaCorrecao& controles)
{
    QWidget* page = pagina(def.pagina);
    auto* layout = new QVBoxLayout(page);

    QLabel* instrucao = texto(def.instrucao);
    layout->addWidget(instrucao);
    controles.edit = named(new QLineEdit, def.edit);
    instrucao->setBuddy(controles.edit);
    controles.edit->setAccessibleName(instrucao->text());
    // Caps the length only; a value that is too short is caught by the validation that runs on
    // "Aplicar".
    controles.edit->setMaxLength(def.tamanho);
    controles.edit->setFixedWidth(120);
    controles.btnAplicar = named(new ui::GradientButton(QStringLiteral("Aplicar")), def.aplicar);
    auto* linha = new QHBoxLayout;
    linha->addWidget(controles.edit);
    linha->addWidget(controles.btnAplicar);
    linha->addStretch();
    layout->addLayout(linha);

    if (def.converter) {
        QLabel* instrucaoConverter = texto(def.instrucaoConverter);
        layout->addWidget(instrucaoConverter);
        controles.btnConverter = named(new ui::GradientButton(QStringLiteral("Converter")), def.converter);
        // Both SAT pages have a button reading "Converter", so the description tells which column
        // it copies.
        controles.btnConverter->setAccessibleDescription(instrucaoConverter->text());
        layout->addWidget(controles.btnConverter, 0, Qt::AlignLeft);
    }

    controles.grid = named(new QTableView, def.grid);
    controles.grid->setAccessibleName(QStringLiteral("Produtos"));
    // Tab leaves the grid, as it leaves any other control; arrows move in it.
    controles.grid->setTabKeyNavigation(false);
    controles.grid->verticalHeader()->hide();
    controles.grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Stretch 1 gives the grid the height left over by the rows above.
    layout->addWidget(controles.grid, 1);
    return page;
}

} // namespace

CorrigeProdutosLayout buildCorrigeProdutosLayout(QDialog& window)
{
    CorrigeProdutosLayout c;

    auto* faixa = named(new QLabel(QStringLiteral("Correção de Produtos")), "lblFaixa");
    faixa->setAlignment(Qt::AlignCenter);
    faixa->setMinimumHeight(48);
    faixa->setStyleSheet(QStringLiteral("background-color: #1e214d; color: white; font-size: 18px; font-weight: bold;"));

    c.lblTitulo = named(new ui::HeadingLabel, "lblTitulo");
    c.lblTitulo->setAlignment(Qt::AlignCenter);
    QFont bold = c.lblTitulo->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    c.lblTitulo->setFont(bold);

    c.notebook = named(new QStackedWidget, "notebook");
    c.notebook->addWidget(paginaInicio());
    // `paginas` is indexed by step but the stack by insertion order; adding the opening page first
    // and the closing page last keeps the two in agreement.
    for (const DefinicaoPagina& def : kPaginas)
        c.notebook->addWidget(paginaCorrecao(def, c.paginas[def.etapa]));
    c.notebook->addWidget(paginaFinaliza());
    // Runs after the loop, which creates the field; with the field as its parent, the validator is
    // deleted along with it.
    c.paginas[etpUnidade].edit->setValidator(new ui::UpperCaseValidator(c.paginas[etpUnidade].edit));

    // The button's caption is a label of its own, laid over the button; a
    // click on it is the button's click.
    c.btnAvancar = named(new ui::GradientButton(QString()), "btnAvancar");
    // The button's own text is empty, so the minimum size keeps room for the caption laid over it.
    c.btnAvancar->setMinimumSize(140, 36);
    c.lblBtnAvancar = named(new QLabel, "lblBtnAvancar");
    c.lblBtnAvancar->setAttribute(Qt::WA_TransparentForMouseEvents);
    c.lblBtnAvancar->setAlignment(Qt::AlignCenter);
    c.lblBtnAvancar->setStyleSheet(QStringLiteral("color: white; font-weight: bold; background: transparent;"));
    (new QHBoxLayout(c.btnAvancar))->addWidget(c.lblBtnAvancar);

    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(c.btnAvancar);

    auto* layout = new QVBoxLayout(&window);
    // No margin at the top and sides lets the banner reach the window's edges; the body below
    // brings its own.
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(faixa);
    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(12, 4, 12, 0);
    corpo->addWidget(c.lblTitulo);
    corpo->addWidget(c.notebook, 1);
    corpo->addLayout(rodape);
    layout->addLayout(corpo, 1);
    // The focus mark: the 2-pixel border turns dark blue, 3:1 or more against
    // its grey and the light window.
    window.setStyleSheet(QStringLiteral("QLineEdit, QTableView { border: 2px solid rgb(150,150,150); }"
                                        "QLineEdit:focus, QTableView:focus { border-color: rgb(0,70,140); }"));
    window.resize(640, 480);
    return c;
}
