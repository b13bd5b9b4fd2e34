/*
 * Translates the loader's text into a sentence for the user by looking for known fragments of it,
 * from Linux's dynamic loader or marked with a Windows error number. explica trims the text and
 * hands it to frase, whose tests run in order, the first match winning; when none matches, a
 * general sentence takes its place. In both cases the loader's text goes along as technical
 * detail.
 */
#include "app/MotivoCarregamento.h"

#include "ui/TechnicalDetail.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace motivo_carregamento {
namespace {

// The reason in the user's words; empty when the loader's text is not one
// this knows.
QString frase(const QString& biblioteca, const QString& texto)
{
    const QString nome = QDir::toNativeSeparators(biblioteca);
    // Whatever the loader calls it.
    if (!QFileInfo::exists(biblioteca))
        return QStringLiteral("O arquivo %1 não existe.").arg(nome);
    // The library itself is known to exist by now, so the file named in this message is one of its
    // dependencies; the capture takes that name. Testing this before the file's existence would
    // blame a dependency for a wrong path.
    static const QRegularExpression semArquivo(QStringLiteral("^(.*): cannot open shared object file: No such file"));
    if (const QRegularExpressionMatch m = semArquivo.match(texto); m.hasMatch()) {
        return QStringLiteral("Falta a biblioteca %1, de que %2 depende: instale-a, ou coloque-a numa pasta de "
                              "bibliotecas do sistema.")
            .arg(m.captured(1), nome);
    }
    if (texto.contains(QLatin1String("wrong ELF class: ELFCLASS32")) || texto.startsWith(QLatin1String("Windows 193:")))
        return QStringLiteral("%1 é uma biblioteca de outra arquitetura (32 bits), e o programa que a chama é de 64 "
                              "bits: use a versão de 64 bits da biblioteca do fabricante.")
            .arg(nome);
    if (texto.contains(QLatin1String("wrong ELF class: ELFCLASS64")))
        return QStringLiteral("%1 é uma biblioteca de 64 bits, e o programa que a chama é de 32 bits.").arg(nome);
    if (texto.contains(QLatin1String("invalid ELF header")) || texto.contains(QLatin1String("file too short")))
        return QStringLiteral("%1 não é uma biblioteca deste sistema (talvez seja uma DLL do Windows): para "
                              "conversar com o equipamento é preciso a biblioteca do fabricante para Linux.")
            .arg(nome);
    // The capture stops at the first blank, leaving just the symbol's name.
    static const QRegularExpression simbolo(QStringLiteral("undefined symbol: (\\S+)"));
    if (const QRegularExpressionMatch m = simbolo.match(texto); m.hasMatch())
        return QStringLiteral("%1 usa %2, que nenhuma das bibliotecas de que ela depende oferece: falta instalar "
                              "a versão certa de uma delas.")
            .arg(nome, m.captured(1));
    if (texto.contains(QLatin1String("Permission denied")))
        return QStringLiteral("Sem permissão para ler %1.").arg(nome);
    if (texto.startsWith(QLatin1String("Windows 126:")))
        return QStringLiteral("Falta uma biblioteca de que %1 depende; coloque-a na mesma pasta.").arg(nome);
    // Empty tells explica to use its general sentence.
    return {};
}

} // namespace

QString explica(const QString& biblioteca, const QString& doCarregador)
{
    // Some tests look at the start of the text, so leading blanks would hide a known message.
    const QString texto = doCarregador.trimmed();
    QString motivo = frase(biblioteca, texto);
    if (motivo.isEmpty())
        motivo = QStringLiteral("A biblioteca %1 não pôde ser carregada.").arg(QDir::toNativeSeparators(biblioteca));
    return ui::withTechnicalDetail(motivo, texto);
}

} // namespace motivo_carregamento
