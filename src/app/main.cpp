#include "app/ui/ModuleSet.h"
#include "app/ui/FrPrincipal.h"
#include "ui/widgets/GuardedApplication.h"
#include "ui/widgets/WidgetMessagePresenter.h"

int main(int argc, char* argv[])
{
    ui::GuardedApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Assistente SAT"));
    ui::WidgetMessagePresenter messages;
    ui::setMessagePresenter(&messages);

    ModuleSet modules;
    modules.mainWindow().show();
    const int result = QApplication::exec();
    ui::setMessagePresenter(nullptr);
    return result;
}
