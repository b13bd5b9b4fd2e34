// Feeds every file of the corpus folders named on the command line to the
// fuzz target's entry point once, without libFuzzer: the seeds (and the
// inputs that once crashed) become a fast regression test of any build.
#include <QByteArray>
#include <QDirIterator>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv)
{
    bool anyFile = false;
    for (int i = 1; i < argc; ++i) {
        QDirIterator it(QString::fromLocal8Bit(argv[i]), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "Não foi possível ler %s\n", qPrintable(path));
                return 1;
            }
            const QByteArray input = file.readAll();
            std::fprintf(stderr, "%s\n", qPrintable(path));
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.constData()), std::size_t(input.size()));
            anyFile = true;
        }
    }
    if (!anyFile) {
        std::fprintf(stderr, "Nenhum arquivo de entrada nas pastas indicadas\n");
        return 1;
    }
    return 0;
}
