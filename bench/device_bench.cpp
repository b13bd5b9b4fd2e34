// One ConsultarSAT round trip through the helper program against the floor of
// any call in a process of its own: starting a trivial program through
// QProcess and waiting for it, in the same run.

#include "BenchSupport.h"

#include "app/ChamadorSat.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

constexpr int kRuns = 30;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    QFile respostas(dir.filePath(QStringLiteral("respostas.txt")));
    if (!respostas.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the device's replies");
    respostas.write("ConsultarSAT\t{sessao}|08000|SAT em operação||\n");
    respostas.close();
    qputenv("SAT_FALSO_RESPOSTAS", QFile::encodeName(respostas.fileName()));

    std::vector<double> fresh, kept, floor;
    ChamadorSat mantido(QStringLiteral(CHAMADOR_SAT), QStringLiteral(SAT_FALSO), 10s);
    if (!mantido.abre().isEmpty())
        throw std::runtime_error("the helper did not load the tests' library");
    for (int run = 0; run < kRuns; ++run) {
        floor.push_back(timed([] {
            QProcess trivial;
            trivial.start(QStringLiteral("/bin/true"), {});
            trivial.waitForFinished(-1);
        }));
        fresh.push_back(timed([] {
            ChamadorSat chamador(QStringLiteral(CHAMADOR_SAT), QStringLiteral(SAT_FALSO), 10s);
            if (!chamador.chama(QStringLiteral("ConsultarSAT"), 100000).retornou)
                throw std::runtime_error("no reply");
        }));
        kept.push_back(timed([&mantido, run] {
            if (!mantido.chama(QStringLiteral("ConsultarSAT"), 100001 + run).retornou)
                throw std::runtime_error("no reply");
        }));
    }
    // The assistant keeps the helper running between calls: that is the
    // cost of a call; starting it and loading the library is paid once.
    std::printf("ConsultarSAT through the helper kept running %.3f ms, starting /bin/true through QProcess %.2f ms: "
                "ratio %.2f (target <= 2); the first call, starting the helper and loading the library, %.2f ms\n",
                median(kept) * 1000, median(floor) * 1000, median(kept) / median(floor), median(fresh) * 1000);
    return 0;
}
