#include "products/ui/FrCorrigeProdutos.h"

#include "products/CorrigeProdutos.h"
#include "products/DmCorrigeProdutos.h"
#include "products/ValidaCorrecao.h"
#include "products/ui/GradeProdutos.h"
#include "ui/ErrorHandler.h"
#include "ui/Messages.h"
#include "ui/widgets/GradientButton.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTableView>

#include <stdexcept>

namespace {

TdmCorrigeProdutos& moduloGlobal()
{
    if (!dmCorrigeProdutos)
        throw std::logic_error("the product correction window needs TdmCorrigeProdutos");
    return *dmCorrigeProdutos;
}

// What each correction step shows and runs.
struct Etapa
{
    const char* titulo;
    CachedDataSet TdmCorrigeProdutos::*lista;
    DataSetTableModel TdmCorrigeProdutos::*modelo;
    bool (TCorrigeProdutos::*abre)();
    void (*valida)(const QString&);
    TCorrigeProdutos::Alterados (*altera)(TCorrigeProdutos&, const QString&);
    TCorrigeProdutos::Alterados (TCorrigeProdutos::*converte)();
    bool somenteLeitura;
    std::vector<ColunaGrade> colunas;
    // The later step whose list shows this step's column too; etpInicio for none.
    TEtapas mostradaTambemEm;
};

std::vector<ColunaGrade> colunas(std::initializer_list<ColunaGrade> mais)
{
    std::vector<ColunaGrade> result{{QStringLiteral("codigo"), QStringLiteral("Código"), 0},
                                    {QStringLiteral("descricao"), QStringLiteral("Descrição"), 300}};
    result.insert(result.end(), mais);
    return result;
}

const Etapa& definicao(TEtapas vetp)
{
    using C = TCorrigeProdutos;
    using M = TdmCorrigeProdutos;
    static const Etapa etapas[] = {
        {"Correção de Unidade Comercial", &M::cdsUnidade, &M::dtsUnidade, &C::AbreUnidade, ValidaUnidade,
         [](C& c, const QString& v) { return c.AlteraUnidade(v); }, nullptr, false,
         colunas({{QStringLiteral("unidade"), QStringLiteral("Unidade"), 80}}), etpInicio},
        {"Correção de NCM", &M::cdsNCM, &M::dtsNCM, &C::AbreNCM, ValidaNCM,
         [](C& c, const QString& v) -> C::Alterados { return c.AlteraNCM(v); }, nullptr, true,
         colunas({{QStringLiteral("ncm"), QString(), 80}}), etpInicio},
        {"Correção de CFOP", &M::cdsCFOP, &M::dtsCFOP, &C::AbreCFOP, ValidaCFOP,
         [](C& c, const QString& v) -> C::Alterados { return c.AlteraCFOP(v); }, nullptr, true,
         colunas({{QStringLiteral("cfop"), QString(), 80}}), etpCFOPSAT},
        {"Correção de CFOP-SAT", &M::cdsCFOPSAT, &M::dtsCFOPSAT, &C::AbreCFOPSAT, ValidaCFOPSAT,
         [](C& c, const QString& v) -> C::Alterados { return c.AlteraCFOPSAT(v); }, &C::ConverteCFOP, true,
         colunas({{QStringLiteral("cfop"), QString(), 80}, {QStringLiteral("cfopsat"), QStringLiteral("CFOP-SAT"), 80}}),
         etpInicio},
        {"Correção de ICMS", &M::cdsICMS, &M::dtsICMS, &C::AbreICMS, ValidaICMS,
         [](C& c, const QString& v) -> C::Alterados { return c.AlteraICMS(v); }, nullptr, true,
         colunas({{QStringLiteral("trib_icms"), QStringLiteral("ICMS"), 80}}), etpICMSSAT},
        {"Correção de ICMS-SAT", &M::cdsICMSSAT, &M::dtsICMSSAT, &C::AbreICMSSAT, ValidaICMS,
         [](C& c, const QString& v) -> C::Alterados { return c.AlteraICMSSAT(v); }, &C::ConverteICMS, true,
         colunas({{QStringLiteral("trib_icms"), QStringLiteral("ICMS"), 80},
                  {QStringLiteral("trib_icms_sat"), QStringLiteral("ICMS-SAT"), 80}}),
         etpInicio},
    };
    if (vetp < etpUnidade || vetp > etpICMSSAT)
        throw std::logic_error("step without a list");
    return etapas[vetp - etpUnidade];
}

// Shown lists reloaded in this order.
constexpr TEtapas kOrdemCarga[] = {etpNCM, etpCFOP, etpCFOPSAT, etpICMS, etpICMSSAT, etpUnidade};

} // namespace

TfrCorrigeProdutos::TfrCorrigeProdutos(QWidget* parent) : TfrCorrigeProdutos(moduloGlobal(), parent) {}

TfrCorrigeProdutos::TfrCorrigeProdutos(TdmCorrigeProdutos& modulo, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_modulo(modulo),
      vCorrigeProdutos(std::make_unique<TCorrigeProdutos>(modulo)),
      m_ui(buildCorrigeProdutosLayout(*this))
{
    setObjectName(QStringLiteral("frCorrigeProdutos"));
    setWindowTitle(QStringLiteral("Correção de Produtos"));

    for (int e = etpUnidade; e <= etpICMSSAT; ++e) {
        const auto vetp = TEtapas(e);
        const Etapa& def = definicao(vetp);
        const PaginaCorrecao& pagina = m_ui.paginas[vetp];
        m_grades.push_back(std::make_unique<GradeProdutos>(*pagina.grid, m_modulo.*def.modelo, m_modulo.*def.lista,
                                                           def.colunas, def.somenteLeitura));
        connect(pagina.btnAplicar, &QAbstractButton::clicked, this,
                [this, vetp] { ui::runUserAction([&] { Aplicar(vetp); }); });
        if (pagina.btnConverter) {
            connect(pagina.btnConverter, &QAbstractButton::clicked, this,
                    [this, vetp] { ui::runUserAction([&] { Converter(vetp); }); });
        }
    }
    connect(m_ui.btnAvancar, &QAbstractButton::clicked, this, [this] { ui::runUserAction([this] { Avanca(); }); });
}

TfrCorrigeProdutos::~TfrCorrigeProdutos() = default;

void TfrCorrigeProdutos::showEvent(QShowEvent* event)
{
    // Restoring a minimised window is not showing it again.
    if (!event->spontaneous()) {
        if (const QScreen* tela = screen())
            move(tela->availableGeometry().center() - rect().center());
        ui::runUserAction([this] { FormShow(); });
    }
    QDialog::showEvent(event);
}

void TfrCorrigeProdutos::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // The window closes only through "Concluir"; Escape must not reject it.
        event->accept();
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Ctrl+Tab, which the grids pass on, leaves them as Tab does.
        if (event->modifiers() & Qt::ControlModifier) {
            focusNextPrevChild(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
            event->accept();
            return;
        }
        QDialog::keyPressEvent(event);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Enter in a value field is its "Aplicar"; a focused button takes its
        // own Enter, and the grids' Enter does nothing.
        const PaginaCorrecao& pagina = m_ui.paginas[vEtapa];
        if (pagina.edit && focusWidget() == pagina.edit)
            pagina.btnAplicar->click();
        event->accept();
        return;
    }
    default: QDialog::keyPressEvent(event);
    }
}

void TfrCorrigeProdutos::FormShow()
{
    // The first page and empty fields come first, so that a list that fails
    // to load still leaves the window at its start.
    for (const PaginaCorrecao& pagina : m_ui.paginas) {
        if (pagina.edit)
            pagina.edit->clear();
    }
    IrParaEtapa(etpInicio);
    for (const TEtapas vetp : kOrdemCarga) {
        (vCorrigeProdutos.get()->*definicao(vetp).abre)();
        m_grades[size_t(vetp - etpUnidade)]->Ajusta();
    }
}

void TfrCorrigeProdutos::IrParaEtapa(TEtapas vetp)
{
    vEtapa = vetp;
    switch (vetp) {
    case etpInicio:
        m_ui.lblTitulo->setText(QStringLiteral("Correção de produtos"));
        m_ui.lblBtnAvancar->setText(QStringLiteral("Próximo"));
        break;
    case etpFinaliza:
        m_ui.lblTitulo->setText(QStringLiteral("Correção concluída"));
        m_ui.lblBtnAvancar->setText(QStringLiteral("Concluir"));
        break;
    default: m_ui.lblTitulo->setText(QString::fromUtf8(definicao(vetp).titulo)); break;
    }
    m_ui.notebook->setCurrentIndex(vetp);
    // Its caption is a label laid over it: a screen reader needs it told.
    m_ui.btnAvancar->setAccessibleName(m_ui.lblBtnAvancar->text());
    // Ready to type the step's value, or to go on where there is none.
    if (QLineEdit* campo = m_ui.paginas[vetp].edit)
        campo->setFocus();
    else
        m_ui.btnAvancar->setFocus();
}

bool TfrCorrigeProdutos::temProdutos(TEtapas vetp) const
{
    return !(m_modulo.*definicao(vetp).lista).isEmpty();
}

void TfrCorrigeProdutos::Avanca()
{
    switch (vEtapa) {
    case etpFinaliza: accept(); return;
    case etpICMSSAT: IrParaEtapa(etpFinaliza); return;
    default: {
        // The lists as last loaded decide: they are not reloaded to skip.
        IrParaEtapa(TEtapas(vEtapa + 1));
        if (!temProdutos(vEtapa))
            Avanca();
    }
    }
}

bool TfrCorrigeProdutos::recarrega(TEtapas vetp)
{
    return (vCorrigeProdutos.get()->*definicao(vetp).abre)();
}

void TfrCorrigeProdutos::Aplicar(TEtapas vetp)
{
    const Etapa& def = definicao(vetp);
    const QString valor = m_ui.paginas[vetp].edit->text();
    def.valida(valor);
    const TCorrigeProdutos::Alterados alterados = def.altera(*vCorrigeProdutos, valor);
    // Its rows are the same (their SAT column is untouched), but the column
    // just filled would show empty until the next show.
    if (def.mostradaTambemEm != etpInicio)
        recarrega(def.mostradaTambemEm);
    concluiCorrecao(vetp, alterados);
}

void TfrCorrigeProdutos::Converter(TEtapas vetp)
{
    concluiCorrecao(vetp, (vCorrigeProdutos.get()->*definicao(vetp).converte)());
}

void TfrCorrigeProdutos::concluiCorrecao(TEtapas vetp, std::optional<std::int64_t> alterados)
{
    const bool restam = recarrega(vetp);
    // A failed unit fill or conversion shows nothing: the products stay on
    // the reloaded list.
    if (alterados)
        ui::MessageBoxes().information(TCorrigeProdutos::TextoAlterados(*alterados));
    if (!restam)
        Avanca();
}
