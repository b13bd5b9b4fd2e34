#include "app/ui/PrincipalPageBuilders.h"

#include "app/ui/PageParts.h"
#include "app/ui/PrincipalPages.h"
#include "ui/widgets/AccessibleHeading.h"

#include <QGridLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace page_parts;

// The last page: what is still missing, what the state allows, and the headline.
void buildPaginaConcluido(PrincipalPages& p)
{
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
}
