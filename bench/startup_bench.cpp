// Start-up of the assistant until its first page is painted with the company
// list loaded (printers are listed after that), against a floor of the two
// things it cannot avoid: an empty Qt Widgets window started and shown the same
// way, plus isql-fb attaching to the same database and reading the company
// list. Each run is a fresh process, timed until it has exited. One more run,
// under strace and not timed, counts the files the start-up looks for in vain
// (most of them the engine's search for the ICU library).
#include "BenchSupport.h"

#include "app/ui/FrPrincipal.h"
#include "app/ui/ModuleSet.h"
#include "connection/LocalEngineWarmUp.h"
#include "data/EngineWarmUp.h"
#include "ui/widgets/GuardedApplication.h"
#include "ui/widgets/WaitCursor.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QListView>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kRuns = 11;

// Ends its loop once the window has been painted and the company list holds
// rows, whichever comes last.
class ReadyWatch : public QObject
{
public:
    ReadyWatch(QWidget& window, const QAbstractItemModel& companies, QEventLoop& loop)
        : m_companies(companies), m_loop(loop)
    {
        window.installEventFilter(this);
        connect(&companies, &QAbstractItemModel::modelReset, this, [this] { check(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            m_painted = true;
            QMetaObject::invokeMethod(this, [this] { check(); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void check()
    {
        if (m_painted && m_companies.rowCount() > 0)
            m_loop.quit();
    }

    const QAbstractItemModel& m_companies;
    QEventLoop& m_loop;
    bool m_painted = false;
};

// Started as main() starts the window.
int runAssistant(int argc, char** argv)
{
    ui::GuardedApplication application(argc, argv);
    warmUpLocalDatabase();
    ui::WaitCursor waitCursor;
    ui::setBusyIndicator(&waitCursor);
    {
        ModuleSet modules;
        TfrPrincipal& window = modules.mainWindow();
        QEventLoop loop;
        const ReadyWatch ready(window, *window.findChild<QListView*>(QStringLiteral("listaRazaoSocial"))->model(),
                               loop);
        window.show();
        loop.exec();
    }
    engine_warm_up::finish();
    ui::setBusyIndicator(nullptr);
    return 0;
}

int runEmptyWindow(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(790, 544);
    window.show();
    QCoreApplication::processEvents();
    return 0;
}

double timeChild(const QString& program, const QString& mode, const QString& folder)
{
    QProcess child;
    child.setProgram(program);
    child.setArguments({mode});
    child.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("UNUSED_FOLDER"), folder);
    child.setProcessEnvironment(environment);
    const double seconds = timed([&] {
        child.start();
        child.waitForFinished(-1);
    });
    if (child.exitCode() != 0)
        throw std::runtime_error("child failed: " + mode.toStdString());
    return seconds;
}

struct FailedOpens
{
    int all = 0;
    int icu = 0;
};

// The file opens that failed for a missing file during one start-up.
FailedOpens failedOpens(const QString& program, const QString& folder)
{
    const QString trace = QDir(folder).filePath(QStringLiteral("opens.trace"));
    QProcess child;
    child.setProgram(QStringLiteral(STRACE));
    child.setArguments({QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-e"),
                        QStringLiteral("trace=open,openat"), QStringLiteral("-o"), trace, program,
                        QStringLiteral("--assistant")});
    child.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.start();
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        throw std::runtime_error("the assistant failed under strace");
    QFile file(trace);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the strace output");
    FailedOpens failed;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        if (!line.contains("= -1 ENOENT"))
            continue;
        ++failed.all;
        if (line.contains("/libicu"))
            ++failed.icu;
    }
    file.remove();
    return failed;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--assistant") == 0)
        return runAssistant(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--empty") == 0)
        return runEmptyWindow(argc, argv);

    QCoreApplication application(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("demo.fdb"));
    QFile demo(QStringLiteral(DEMO_SQL));
    if (!demo.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the demo data");
    createDatabase(database, QString::fromUtf8(demo.readAll()));
    // The program looks for config.ini beside the executable.
    QFile config(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("config.ini")));
    if (!config.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write config.ini");
    config.write(QStringLiteral("[CONEXAO]\r\nTIPO=LOCAL\r\nCAMINHO=%1\r\n").arg(database).toUtf8());
    config.close();

    // The assistant's own company query, as isql-fb runs it on the same file.
    const QString companies =
        QStringLiteral("CONNECT '%1' USER 'SYSDBA';\n"
                       "select codempresa, razaosocial, nomefantasia, cnpj, ie, assinaturaac, codativacao, camarqsat "
                       "from empresa;\n")
            .arg(database);
    std::vector<double> ours, empty, isql;
    for (int run = 0; run < kRuns; ++run) {
        ours.push_back(timeChild(self, QStringLiteral("--assistant"), dir.path()));
        empty.push_back(timeChild(self, QStringLiteral("--empty"), dir.path()));
        isql.push_back(runIsqlTimed(companies));
    }
    const FailedOpens failed = failedOpens(self, dir.path());
    QFile::remove(config.fileName());
    const double floor = median(empty) + median(isql);
    std::printf("start-up to the first page with lists loaded: assistant %.3f s; empty window %.3f s + isql-fb "
                "attach and company list %.3f s = %.3f s; ratio %.2f (target <= 1.10)\n",
                median(ours), median(empty), median(isql), floor, median(ours) / floor);
    // Information only: the engine looks for its ICU libraries under many
    // names, no setting of this engine build shortens the search, and the
    // yardstick's isql-fb pays it as well.
    std::printf("failed file opens during the assistant's start-up (information, no target): %d, %d of them "
                "looking for ICU libraries\n",
                failed.all, failed.icu);
    return 0;
}
