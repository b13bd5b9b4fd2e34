#include "app/ui/PrincipalPageBuilders.h"

#include "app/Instalacao.h"
#include "app/ui/PageParts.h"
#include "app/ui/PrincipalPages.h"
#include "ui/widgets/GradientButton.h"
#include "ui/widgets/KeyboardLink.h"

#include <QColor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace page_parts;

namespace {

const QColor kLinkColour(127, 227, 212);

} // namespace

// The SAT data: activation code, AC signature and the SAT files' folder.
void buildPaginaDadosSat(PrincipalPages& p)
{
    QGridLayout* g = dataPage(p.stack, QStringLiteral("Dados do SAT"), "pgDadosSat", &p.lblTituloDadosSat);
    QWidget* panel = g->parentWidget();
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
}
