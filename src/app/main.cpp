#include "app/EquipamentoSat.h"
#include "app/InstalacaoSemJanela.h"
#include "app/PastaDaSuite.h"
#include "app/ui/FrPrincipal.h"
#include "app/ui/ModuleSet.h"
#include "business/ui/FrUserAutorizado.h"
#include "connection/ConectaBD.h"
#include "connection/InstalledLayout.h"
#include "connection/LocalEngineWarmUp.h"
#include "connection/ui/FrConfigConexao.h"
#include "data/EngineWarmUp.h"
#include "spreadsheets/PlanilhaXls.h"
#include "ui/FileDialogs.h"
#include "ui/StatusWindow.h"
#include "ui/Termination.h"
#include "ui/widgets/DisplayCheck.h"
#include "ui/widgets/FrErroGravacao.h"
#include "ui/widgets/FrStatus.h"
#include "ui/widgets/GuardedApplication.h"
#include "ui/widgets/QtFileDialogs.h"
#include "ui/widgets/QtTranslation.h"
#include "ui/widgets/QuitOnSignal.h"
#include "ui/widgets/WaitCursor.h"
#include "ui/widgets/WidgetMessagePresenter.h"

#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>

namespace {

// Installed, the helper programs (the .xls reader, the device's caller) lie
// among the program's own; in a build folder, where the build put them.
void findHelperPrograms()
{
    const QString folder = installed_layout::helperProgramsFolder();
    if (const QString leitor = QStandardPaths::findExecutable(QStringLiteral("leitor-xls"), {folder});
        !leitor.isEmpty())
        definirLeitorXls(leitor);
    if (const QString chamador = QStandardPaths::findExecutable(QStringLiteral("chamador-sat"), {folder});
        !chamador.isEmpty())
        equipamento_sat::definePrograma(chamador);
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (instalacao_sem_janela::semJanela(arguments)) {
        // No window, so no display: a deployment script may run it anywhere.
        const QCoreApplication application(argc, argv);
        // Qt's words for a failure, the technical detail, in the window's language.
        const ui::QtTranslation qtTexts;
        findHelperPrograms();
        return instalacao_sem_janela::executa(arguments);
    }

    // Qt would abort with a message in English; the user gets one in Portuguese.
    const QString semTela = ui::missingDisplayMessage(QProcessEnvironment::systemEnvironment());
    if (!semTela.isEmpty()) {
        std::fputs((semTela + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
        return 1;
    }

    ui::GuardedApplication application(argc, argv);
    const ui::QtTranslation qtTexts;
    findHelperPrograms();
    QApplication::setApplicationDisplayName(QStringLiteral("Assistente SAT"));
    ui::WidgetMessagePresenter messages;
    ui::setMessagePresenter(&messages);
    ui::QtFileDialogs fileDialogs;
    ui::setFileDialogs(&fileDialogs);
    // Every file the window reads or writes is in the suite's folder; started
    // from the menu, with none named, the user chooses it.
    if (!pasta_da_suite::usa(instalacao_sem_janela::pastaDaJanela(arguments), pasta_da_suite::SemPasta::Pergunta)) {
        ui::setFileDialogs(nullptr);
        ui::setMessagePresenter(nullptr);
        return instalacao_sem_janela::PastaInutilizavel;
    }
    // The engine starts while the window is built; the window connects later.
    warmUpLocalDatabase();
    ui::QuitOnSignal quitOnSignal;
    ui::WaitCursor waitCursor;
    ui::setBusyIndicator(&waitCursor);
    TfrStatus frStatus;
    ui::setStatusDisplay(&frStatus);
    setConnectionDialogOpener(&openConnectionDialog);
    setUserAutorizadoOpener(&openUserAutorizado);
    ui::setReconcileErrorOpener(&openErroGravacao);
    // The program ends once the step that asked for it has finished; exit(),
    // not quit(), so the window is not asked again whether it may close.
    ui::setTerminationHandler([] { QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); }); });

    ModuleSet modules;
    modules.mainWindow().show();
    const int result = QApplication::exec();
    engine_warm_up::finish();
    ui::setMessagePresenter(nullptr);
    ui::setFileDialogs(nullptr);
    ui::setBusyIndicator(nullptr);
    ui::setStatusDisplay(nullptr);
    ui::setReconcileErrorOpener(nullptr);
    return result;
}
