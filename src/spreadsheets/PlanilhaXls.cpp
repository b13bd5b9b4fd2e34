#include "spreadsheets/PlanilhaXls.h"

#include "spreadsheets/PlanilhaTransporte.h"

#include <QDir>
#include <QLocale>
#include <QProcess>

namespace {

// A workbook of the reference tables reads in well under a second; a reader
// still busy after this is stuck on a hostile file.
constexpr int kPrazoMs = 60000;

QString& leitorDefinido()
{
    static QString caminho;
    return caminho;
}

} // namespace

QString leitorXls()
{
    return leitorDefinido().isEmpty() ? QStringLiteral(LEITOR_XLS_DA_COMPILACAO) : leitorDefinido();
}

void definirLeitorXls(const QString& caminho)
{
    leitorDefinido() = caminho;
}

Planilha lerPlanilhaXls(const QString& caminho)
{
    QProcess leitor;
    leitor.setProgram(leitorXls());
    // Numbers and dates show as this program shows them.
    leitor.setArguments({QLocale().name(), QDir::toNativeSeparators(caminho)});
    // What the library prints on a crash is no use to the user.
    leitor.setStandardErrorFile(QProcess::nullDevice());
    leitor.start(QIODevice::ReadOnly);
    if (!leitor.waitForStarted())
        throw PlanilhaError(QStringLiteral("O leitor de planilhas .xls (%1) não pôde ser iniciado, por isso a "
                                           "planilha %2 não foi lida. Reinstale o programa.")
                                .arg(QDir::toNativeSeparators(leitor.program()), caminho));
    if (!leitor.waitForFinished(kPrazoMs)) {
        leitor.kill();
        leitor.waitForFinished();
        throw planilhaDanificada(caminho, QStringLiteral("a leitura passou de %1 segundos e foi interrompida")
                                              .arg(kPrazoMs / 1000));
    }
    if (leitor.exitStatus() != QProcess::NormalExit || leitor.exitCode() != 0)
        throw planilhaDanificada(caminho, QStringLiteral("o leitor de .xls parou ao lê-la"));
    return planilhaDaResposta(leitor.readAllStandardOutput(), caminho);
}
