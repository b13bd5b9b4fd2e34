/*
 * Judges a library file without loading it and collects the reasons it would not serve, in
 * Portuguese sentences. verifica reads the file within a size limit and lets its content choose
 * the path: an ELF file goes to verificaElf, anything else is parsed as a Windows image. Both
 * paths stop early when the file cannot be parsed or is a program, then test the architecture and
 * compare the exports with funcoesSat. The Windows path also looks for the imported files. An
 * empty problemas list is what counts as approval.
 */
#include "app/BibliotecaSat.h"

#include "app/ArquivoNaPasta.h"
#include "app/LeitorElf.h"
#include "app/LeitorPe.h"
#include "ui/FileFailureText.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace biblioteca_sat {

namespace {

// SAT libraries are a few megabytes; anything far larger is not one, and
// reading it whole would only fill the memory.
constexpr qint64 kTamanhoMaximo = 64LL * 1024 * 1024;

// The name a cash program asks for: without the leading underscore and the
// "@<bytes>" that 32-bit stdcall exports carry.
QString semDecoracao(QString nome)
{
    // Traced for "_ConsultarSAT@4": the underscore goes first, leaving the '@' at index 12, and
    // the cut there gives "ConsultarSAT".
    if (nome.startsWith(QLatin1Char('_')))
        nome.remove(0, 1);
    const qsizetype arroba = nome.lastIndexOf(QLatin1Char('@'));
    // An '@' in first place is left alone, since cutting there would empty the name, and at least
    // one character must follow it, or the loop would accept an empty number. A suffix that is not
    // all digits keeps the name whole.
    if (arroba > 0 && arroba + 1 < nome.size()) {
        bool numero = true;
        for (qsizetype i = arroba + 1; i < nome.size(); ++i)
            numero = numero && nome[i].isDigit();
        if (numero)
            nome.truncate(arroba);
    }
    return nome;
}

int bitsDa(std::uint16_t maquina)
{
    switch (maquina) {
    case leitor_pe::kMaquinaX86:
        return 32;
    case leitor_pe::kMaquinaX64:
        return 64;
    default:
        return 0;
    }
}

QString arquitetura(const leitor_pe::Imagem& imagem, int bitsCaixa)
{
    const int bits = bitsDa(imagem.maquina);
    // Zero stands for a machine that is neither x86 nor x64. Having no width to compare, it is
    // reported by its code, padded to four hexadecimal digits: 0x1c4 shows as 0x01c4.
    if (bits == 0) {
        return QStringLiteral("A biblioteca é para outro tipo de processador (código 0x%1) e o programa de caixa é "
                              "de %2 bits")
            .arg(imagem.maquina, 4, 16, QLatin1Char('0'))
            .arg(bitsCaixa);
    }
    if (bits != bitsCaixa)
        return QStringLiteral("A biblioteca é de %1 bits e o programa de caixa é de %2 bits").arg(bits).arg(bitsCaixa);
    return QString();
}

QStringList funcoesFaltando(const QStringList& exportacoes)
{
    QStringList exportadas;
    // Both sides of the comparison are plain names this way, so decorated and undecorated exports
    // satisfy the same entry of funcoesSat. Letter case still has to match.
    for (const QString& nome : exportacoes)
        exportadas << semDecoracao(nome);
    QStringList faltando;
    for (const QString& funcao : funcoesSat()) {
        if (!exportadas.contains(funcao))
            faltando << funcao;
    }
    return faltando;
}

QStringList semFuncoes(const QStringList& exportacoes)
{
    // With nothing missing the result is an empty list, which adds no line to the caller's
    // problemas and so leaves the library approved.
    const QStringList faltando = funcoesFaltando(exportacoes);
    // Some other library entirely: one line says more than fifteen.
    if (faltando.size() == funcoesSat().size())
        return {QStringLiteral("A biblioteca não tem nenhuma das funções do SAT")};
    QStringList linhas;
    for (const QString& funcao : faltando)
        linhas << QStringLiteral("Falta a função %1").arg(funcao);
    return linhas;
}

// A library of this system is loaded by the device helper, a program of this
// machine, whatever the cash program is: its own class and machine decide.
// Its dependencies are the loader's to find, and the loader is asked next.
Verificacao verificaElf(const QString& caminho)
{
    Verificacao resultado;
    QString problema;
    const std::optional<leitor_elf::Biblioteca> elf = leitor_elf::le(caminho, problema);
    if (!elf) {
        resultado.problemas << QStringLiteral("O arquivo está danificado ou incompleto");
        return resultado;
    }
    if (!elf->compartilhada) {
        resultado.problemas << QStringLiteral("O arquivo é um programa, não uma biblioteca");
        return resultado;
    }
    // From here on problems add up: a library for the wrong machine still has its missing
    // functions listed.
    if (const QString arquitetura = arquiteturaElf(*elf); !arquitetura.isEmpty())
        resultado.problemas << arquitetura;
    resultado.problemas << semFuncoes(elf->exportadas);
    return resultado;
}

} // namespace

QString arquiteturaElf(const leitor_elf::Biblioteca& biblioteca)
{
    if (biblioteca.bits == leitor_elf::bitsDestePrograma() && biblioteca.maquina == leitor_elf::maquinaDestePrograma())
        return {};
    // "%2" occurs twice in the text, and the one call fills both places with this machine's name.
    return QStringLiteral("A biblioteca é para %1, e este computador usa %2: peça ao fabricante a versão para %2")
        .arg(leitor_elf::nomeDaMaquina(biblioteca.maquina), leitor_elf::nomeDaMaquina(leitor_elf::maquinaDestePrograma()));
}

const QStringList& funcoesSat()
{
    // A name added here becomes required of Windows and ELF libraries alike. The order is also the
    // order in which missing functions are reported, and the size decides when semFuncoes reports
    // that none was found.
    static const QStringList funcoes{
        QStringLiteral("AtivarSAT"),
        QStringLiteral("ComunicarCertificadoICPBRASIL"),
        QStringLiteral("EnviarDadosVenda"),
        QStringLiteral("CancelarUltimaVenda"),
        QStringLiteral("ConsultarSAT"),
        QStringLiteral("TesteFimAFim"),
        QStringLiteral("ConsultarStatusOperacional"),
        QStringLiteral("ConsultarNumeroSessao"),
        QStringLiteral("ConfigurarInterfaceDeRede"),
        QStringLiteral("AssociarAssinatura"),
        QStringLiteral("AtualizarSoftwareSAT"),
        QStringLiteral("ExtrairLogs"),
        QStringLiteral("BloquearSAT"),
        QStringLiteral("DesbloquearSAT"),
        QStringLiteral("TrocarCodigoDeAtivacao"),
    };
    return funcoes;
}

bool bibliotecaDoSistema(const QString& nome)
{
    static const QStringList sistema{
        QStringLiteral("advapi32.dll"), QStringLiteral("bcrypt.dll"),   QStringLiteral("cfgmgr32.dll"),
        QStringLiteral("comctl32.dll"), QStringLiteral("comdlg32.dll"), QStringLiteral("crypt32.dll"),
        QStringLiteral("dbghelp.dll"),  QStringLiteral("dnsapi.dll"),   QStringLiteral("gdi32.dll"),
        QStringLiteral("gdiplus.dll"),  QStringLiteral("hid.dll"),      QStringLiteral("imm32.dll"),
        QStringLiteral("iphlpapi.dll"), QStringLiteral("kernel32.dll"), QStringLiteral("kernelbase.dll"),
        QStringLiteral("mpr.dll"),      QStringLiteral("msvcrt.dll"),   QStringLiteral("ncrypt.dll"),
        QStringLiteral("netapi32.dll"), QStringLiteral("ntdll.dll"),    QStringLiteral("ole32.dll"),
        QStringLiteral("oleaut32.dll"), QStringLiteral("psapi.dll"),    QStringLiteral("rpcrt4.dll"),
        QStringLiteral("secur32.dll"),  QStringLiteral("setupapi.dll"), QStringLiteral("shell32.dll"),
        QStringLiteral("shlwapi.dll"),  QStringLiteral("ucrtbase.dll"), QStringLiteral("user32.dll"),
        QStringLiteral("userenv.dll"),  QStringLiteral("uxtheme.dll"),  QStringLiteral("version.dll"),
        QStringLiteral("winhttp.dll"),  QStringLiteral("wininet.dll"),  QStringLiteral("winmm.dll"),
        QStringLiteral("winspool.drv"), QStringLiteral("wintrust.dll"), QStringLiteral("winusb.dll"),
        QStringLiteral("ws2_32.dll"),   QStringLiteral("wsock32.dll"),
    };
    // The list is matched by whole name, ignoring case, so "KERNEL32.dll" is found. The two
    // prefixes cover API sets, names such as "api-ms-win-crt-runtime-l1-1-0.dll" that the Windows
    // loader maps to a real library and that need not exist as files.
    return sistema.contains(nome, Qt::CaseInsensitive) ||
           nome.startsWith(QStringLiteral("api-ms-win-"), Qt::CaseInsensitive) ||
           nome.startsWith(QStringLiteral("ext-ms-"), Qt::CaseInsensitive);
}

QStringList Verificacao::linhas() const
{
    return aprovada() ? QStringList{QStringLiteral("A biblioteca passou em todas as verificações")} : problemas;
}

Verificacao verifica(const QString& caminho, int bitsCaixa, const QString& pastaDasImportacoes)
{
    Verificacao resultado;
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        resultado.problemas << ui::fileFailureText(QStringLiteral("ler"), caminho, arquivo);
        return resultado;
    }
    // Tested before reading, so an oversized file is never brought into memory. Exactly 64 MB
    // still passes; one byte more is refused, and the whole division reports it as 64 MB.
    if (arquivo.size() > kTamanhoMaximo) {
        resultado.problemas << QStringLiteral("O arquivo tem %1 MB, grande demais para uma biblioteca do SAT")
                                   .arg(arquivo.size() / (1024 * 1024));
        return resultado;
    }
    // The cap holds even if the file grows after the size test. A byte count that differs from the
    // file's size, as after a read error, ends the check here, so that a partial image is not
    // reported as a damaged library.
    const QByteArray bytes = arquivo.read(kTamanhoMaximo + 1);
    if (bytes.size() != arquivo.size()) {
        resultado.problemas << ui::fileFailureText(QStringLiteral("ler"), caminho, arquivo);
        return resultado;
    }

    // Decided by content, not by file extension. bitsCaixa and pastaDasImportacoes play no part on
    // this path.
    if (leitor_elf::ehElf(bytes))
        return verificaElf(caminho);
    const leitor_pe::Imagem imagem = leitor_pe::le(bytes);
    switch (imagem.situacao) {
    case leitor_pe::Situacao::NaoEImagem:
        resultado.problemas << QStringLiteral("O arquivo não é uma biblioteca do Windows");
        return resultado;
    case leitor_pe::Situacao::Danificada:
        resultado.problemas << QStringLiteral("O arquivo está danificado ou incompleto");
        return resultado;
    case leitor_pe::Situacao::Lida:
        break;
    }
    if (!imagem.biblioteca) {
        resultado.problemas << QStringLiteral("O arquivo é um programa do Windows, não uma biblioteca");
        return resultado;
    }

    // The image is now known to be a readable library, so the remaining checks all run and one
    // call reports everything found.
    if (const QString problema = arquitetura(imagem, bitsCaixa); !problema.isEmpty())
        resultado.problemas << problema;
    resultado.problemas << semFuncoes(imagem.exportacoes);
    const QString pasta = pastaDasImportacoes.isEmpty() ? QFileInfo(caminho).absolutePath() : pastaDasImportacoes;
    QStringList ausentes;
    for (const QString& importada : imagem.importacoes) {
        // The name test comes first and spares system libraries the folder lookup. An import whose
        // name carries a folder part counts as absent, because arquivoNaPasta refuses it. Names
        // that differ only in case give one line. Files that are found are not opened, so their
        // own imports go unchecked.
        if (!bibliotecaDoSistema(importada) && !arquivoNaPasta(pasta, importada) &&
            !ausentes.contains(importada, Qt::CaseInsensitive))
            ausentes << importada;
    }
    for (const QString& ausente : ausentes)
        resultado.problemas << QStringLiteral("Falta o arquivo %1 na pasta do programa").arg(ausente);
    return resultado;
}

} // namespace biblioteca_sat
