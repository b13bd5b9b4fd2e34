// leitor-xls <localidade> <arquivo>: reads the first worksheet of a .xls
// workbook, showing numbers and dates as the locale does, and writes it to
// standard output in the form PlanilhaTransporte.h describes.
// It runs apart from the program because the .xls library is not safe on
// hostile files; the limits below keep such a file from taking the machine.
#include "spreadsheets/PlanilhaTransporte.h"
#include "spreadsheets/PlanilhaXlsFreexl.h"

#include <QFile>
#include <QLocale>

#include <cstdio>

#if defined(Q_OS_UNIX)
#include <sys/resource.h>
#endif
#if defined(Q_OS_WIN)
#include <fcntl.h>
#include <io.h>
#endif

namespace {

void limitaRecursos()
{
#if defined(Q_OS_UNIX)
    const rlimit cpu{30, 31};
    setrlimit(RLIMIT_CPU, &cpu);
#if !defined(SANITIZADO)
    // A sanitized build reserves far more address space than it uses.
    const rlimit memoria{rlim_t(1) << 30, rlim_t(1) << 30};
    setrlimit(RLIMIT_AS, &memoria);
#endif
#endif
}

} // namespace

int main(int argc, char** argv)
{
    limitaRecursos();
    if (argc != 3) {
        std::fputs("uso: leitor-xls <localidade> <arquivo.xls>\n", stderr);
        return 2;
    }
    QLocale::setDefault(QLocale(QString::fromLatin1(argv[1])));
    const QString caminho = QFile::decodeName(argv[2]);
    QByteArray resposta;
    try {
        resposta = respostaComPlanilha(lerXlsComFreexl(caminho));
    } catch (const PlanilhaError& recusa) {
        resposta = respostaComRecusa(QString::fromUtf8(recusa.what()));
    }
#if defined(Q_OS_WIN)
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    if (std::fwrite(resposta.constData(), 1, size_t(resposta.size()), stdout) != size_t(resposta.size())
        || std::fflush(stdout) != 0)
        return 1;
    return 0;
}
