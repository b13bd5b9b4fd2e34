// Renders every page of the assistant (and the product correction window)
// offscreen to PNG files, walking the pages as a user would on the database
// that config.ini beside the executable names.
#include "app/ui/FrPrincipal.h"
#include "app/ui/ModuleSet.h"
#include "app/ui/PrincipalPages.h"
#include "app/ui/DropDownField.h"
#include "app/ui/PainelEquipamento.h"
#include "products/ui/FrCorrigeProdutos.h"
#include "ui/widgets/GuardedApplication.h"

#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QStackedWidget>

#include <cstdio>

// Goes forward through Avancar, so each page's checks and saving run as they do for a user. A
// picture that can't be written is only reported on stderr and the walk goes on; the exit code is
// 1 when a page refuses to advance.
int main(int argc, char* argv[])
{
    // Must be set before the application object is built, since Qt chooses its platform plugin
    // there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::GuardedApplication application(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(folder);

    ModuleSet modules;
    TfrPrincipal& window = modules.mainWindow();
    window.show();
    // The window connects from a zero timer queued after its first paint, and the printer list
    // follows from another, so a few rounds of events are needed before the pages hold data.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();

    const PrincipalPages& pages = window.pages();
    auto save = [&](QWidget& widget, const QString& name) {
        QCoreApplication::processEvents();
        const QString path = QDir(folder).filePath(name);
        if (!widget.grab().save(path))
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    };
    for (int page = 0; page <= window.vLim; ++page) {
        // Stands in for a click on the first company: the signal alone runs escolheEmissor, which
        // fills the name field itself.
        if (page == pgEmissor)
            emit pages.razaoSocial->rowChosen(0);
        if (page == pgImpressora && pages.edtModImpressora->text().isEmpty())
            pages.edtModImpressora->setText(QStringLiteral("EPSON"));
        if (page == pgImpressora && pages.edtCaminhoImpressora->text().isEmpty())
            pages.edtCaminhoImpressora->setText(QStringLiteral("\\\\CAIXA01\\EPSON TM-T20"));
        if (page == pgImpressora) {
            // The demo's device answers, as "Verificar equipamento" shows it.
            window.equipamento().executa(equipamento_sat::Acao::Verificar);
            // Keeps handling events until the panel is no longer busy, so the picture is taken
            // after the check has ended.
            while (window.equipamento().ocupado())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        save(window, QStringLiteral("pagina-%1.png").arg(page));
        if (page == pgProdutos) {
            TfrCorrigeProdutos correction(&window);
            correction.show();
            save(correction, QStringLiteral("correcao-produtos.png"));
            correction.hide();
        }
        if (page < window.vLim)
            window.Avancar();
        // Avancar returns nothing, so a refusal shows as an unchanged index: still on 3 when 4 was
        // expected ends the walk.
        if (window.vPagina != page + 1 && page < window.vLim) {
            std::fprintf(stderr, "stopped on page %d\n", window.vPagina);
            return 1;
        }
    }
    std::printf("%s\n", qPrintable(QDir(folder).absolutePath()));
    return 0;
}
