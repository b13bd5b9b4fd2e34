#include "app/ui/PrincipalPageBuilders.h"

#include "app/Instalacao.h"
#include "app/ui/DropDownField.h"
#include "app/ui/PageParts.h"
#include "app/ui/PrincipalPages.h"
#include "ui/widgets/GradientButton.h"

#include <QGridLayout>
#include <QListView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using namespace page_parts;

// The printer, and the SAT library to install.
void buildPaginaImpressora(PrincipalPages& p)
{
    QGridLayout* g = dataPage(p.stack, QStringLiteral("Outras configurações"), "pgImpressora");
    QWidget* panel = g->parentWidget();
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
    // The device, through the installed library: the read-only checks, and
    // the two that change or exercise it, each only on request.
    p.btnVerificarEquipamento =
        named(new ui::GradientButton(QStringLiteral("Verificar equipamento"), panel), "btnVerificarEquipamento");
    p.btnAssociarAssinatura =
        named(new ui::GradientButton(QStringLiteral("Associar assinatura"), panel), "btnAssociarAssinatura");
    p.btnTesteFimAFim = named(new ui::GradientButton(QStringLiteral("Teste fim a fim"), panel), "btnTesteFimAFim");
    p.lblVerificacaoEquipamento = named(new QLabel(panel), "lblVerificacaoEquipamento");
    p.lblVerificacaoEquipamento->setWordWrap(true);
    // The device's own texts are never read as markup.
    p.lblVerificacaoEquipamento->setTextFormat(Qt::PlainText);
    p.lblVerificacaoEquipamento->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    p.lblVerificacaoEquipamento->setAccessibleName(QStringLiteral("Verificação do equipamento"));
    p.lblVerificacaoEquipamento->hide();
    auto* equipamentoRow = new QHBoxLayout;
    equipamentoRow->setSpacing(12);
    equipamentoRow->addWidget(p.btnVerificarEquipamento);
    equipamentoRow->addWidget(p.btnAssociarAssinatura);
    equipamentoRow->addWidget(p.btnTesteFimAFim);
    equipamentoRow->addStretch(1);
    g->addLayout(equipamentoRow, 3, 1, 1, 2);
    g->addWidget(p.lblVerificacaoEquipamento, 4, 1, 1, 2);
    g->setRowStretch(5, 1);
    orderForReading(g);
}
