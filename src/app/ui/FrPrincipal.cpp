#include "app/ui/FrPrincipal.h"

#include "data/DataModule.h"

#include <QLabel>
#include <QVBoxLayout>

TfrPrincipal* frPrincipal = nullptr;

TfrPrincipal::TfrPrincipal(QWidget* parent) : QWidget(parent)
{
    claimInstance(frPrincipal, this, "TfrPrincipal");
    setObjectName(QStringLiteral("frPrincipal"));
    setWindowTitle(QStringLiteral("Assistente de Configuração SAT"));
    setFixedSize(790, 544);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Assistente de Configuração SAT"), this);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
}

TfrPrincipal::~TfrPrincipal()
{
    releaseInstance(frPrincipal, this);
}
