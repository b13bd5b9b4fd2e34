/*
 * Reads an answer file for the installation into a Respostas. A file that cannot be taken as text
 * at all raises RespostasIlegiveis, while faults in single lines are collected so that the user
 * sees them together: unusable lines in linhasRecusadas, bad flag values in problemas. The table
 * of keys decides both where each value is stored and which names the messages offer, so
 * supporting another key takes a row there and a matching member in Respostas.
 */
#include "app/Respostas.h"

#include "connection/IniFile.h"
#include "ui/FileFailureText.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

// Every key the file may hold and the answer it gives: a text, or a flag
// written SIM or NÃO.
struct Chave
{
    const char* secao;
    const char* nome;
    // Exactly one of these two member pointers is set in each row; leRespostas tests texto and
    // otherwise writes through sim without a check.
    QString Respostas::*texto;
    bool Respostas::*sim;
};

const Chave kChaves[] = {
    {"EMPRESA", "CNPJ", &Respostas::cnpj, nullptr},
    {"EMPRESA", "CODIGO", &Respostas::codigoEmpresa, nullptr},
    {"SAT", "CHAVE_ATIVACAO", &Respostas::chaveAtivacao, nullptr},
    {"SAT", "ASSINATURA_AC", &Respostas::assinaturaAC, nullptr},
    {"SAT", "PASTA_ARQUIVOS", &Respostas::pastaSat, nullptr},
    {"SAT", "BIBLIOTECA", &Respostas::biblioteca, nullptr},
    {"SAT", "ASSOCIAR_ASSINATURA", nullptr, &Respostas::associaAssinatura},
    {"SAT", "TESTE_FIM_A_FIM", nullptr, &Respostas::testeFimAFim},
    {"IMPRESSORA", "MODELO", &Respostas::modeloImpressora, nullptr},
    {"IMPRESSORA", "CAMINHO", &Respostas::caminhoImpressora, nullptr},
    {"PRODUTOS", "UNIDADE", &Respostas::unidade, nullptr},
    {"PRODUTOS", "NCM", &Respostas::ncm, nullptr},
    {"PRODUTOS", "CFOP_SAT", &Respostas::cfopSat, nullptr},
    {"PRODUTOS", "ICMS_SAT", &Respostas::icmsSat, nullptr},
    {"PRODUTOS", "CONVERTER_CFOP", nullptr, &Respostas::converteCfop},
    {"PRODUTOS", "CONVERTER_ICMS", nullptr, &Respostas::converteIcms},
};

// Section and key names match in any casing, so [sat] and [SAT] are the same section.
bool mesmoNome(const char* nome, const QString& escrito)
{
    return escrito.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0;
}

bool secaoConhecida(const QString& secao)
{
    for (const Chave& c : kChaves) {
        if (mesmoNome(c.secao, secao))
            return true;
    }
    return false;
}

const Chave* chaveDe(const QString& secao, const QString& nome)
{
    // Both names must match, because a key counts only inside its own section: CNPJ under [SAT] is
    // unknown.
    for (const Chave& c : kChaves) {
        if (mesmoNome(c.secao, secao) && mesmoNome(c.nome, nome))
            return &c;
    }
    return nullptr;
}

QString nomesDasSecoes()
{
    QStringList nomes;
    for (const Chave& c : kChaves) {
        const QString nome = QStringLiteral("[%1]").arg(QLatin1String(c.secao));
        // A section recurs for each of its keys in the table but is named once, in the order of
        // first appearance.
        if (!nomes.contains(nome))
            nomes << nome;
    }
    return nomes.join(QStringLiteral(", "));
}

QString chavesDaSecao(const QString& secao)
{
    QStringList nomes;
    for (const Chave& c : kChaves) {
        if (mesmoNome(c.secao, secao))
            nomes << QLatin1String(c.nome);
    }
    return nomes.join(QStringLiteral(", "));
}

// The file's bytes, refused when they cannot be an INI file a person wrote.
QByteArray leArquivo(const QString& arquivo)
{
    // Tested before opening so that a folder gets its own explanation instead of a general read
    // failure.
    if (QFileInfo(arquivo).isDir())
        throw RespostasIlegiveis(
            QStringLiteral("%1 é uma pasta, e não um arquivo de respostas: informe o arquivo .ini.").arg(arquivo).toStdString());
    // The INI reader takes a missing file for an empty one: that is no answer file.
    QFile file(arquivo);
    if (!file.open(QIODevice::ReadOnly))
        throw RespostasIlegiveis(ui::fileFailureText(QStringLiteral("ler"), arquivo, file).toStdString());
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it managed to read, so a failure halfway shows only in the file's
    // error state. Without this test a truncated file would pass as complete.
    if (file.error() != QFileDevice::NoError)
        throw RespostasIlegiveis(ui::fileFailureText(QStringLiteral("ler"), arquivo, file).toStdString());
    // Notepad's "Unicode": text, but in neither of the file's encodings.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        throw RespostasIlegiveis(QStringLiteral("O arquivo de respostas %1 está em UTF-16 (Unicode): salve-o em UTF-8 "
                                                "ou em ANSI (Windows-1252).")
                                     .arg(arquivo)
                                     .toStdString());
    // Has to follow the UTF-16 test: plain letters in that encoding contain zero bytes, and the
    // file would get this less helpful message.
    if (bytes.contains('\0'))
        throw RespostasIlegiveis(QStringLiteral("O arquivo %1 não é um arquivo de texto: o arquivo de respostas é um "
                                                "arquivo INI, em texto.")
                                     .arg(arquivo)
                                     .toStdString());
    return bytes;
}

// SIM or NÃO, whatever the case; empty is NÃO.
bool simOuNao(const Chave& chave, const QString& texto, Respostas& r)
{
    // Upper-casing covers the accented letter too, so "não" matches; the unaccented spelling is
    // accepted as well.
    const QString valor = texto.trimmed().toUpper();
    if (valor.isEmpty() || valor == QStringLiteral("NÃO") || valor == QStringLiteral("NAO"))
        return false;
    if (valor == QStringLiteral("SIM"))
        return true;
    // Anything else is reported with the text as written, and the flag stays off rather than being
    // guessed.
    r.problemas.append(QStringLiteral("[%1] %2 deve ser SIM ou NÃO, e não \"%3\".")
                           .arg(QLatin1String(chave.secao), QLatin1String(chave.nome), texto));
    return false;
}

} // namespace

Respostas leRespostas(const QString& arquivo)
{
    using Linha = ini_file::ParsedLine;
    Respostas r;
    // Maps each table row to the line that first gave it. Keying by row rather than by the written
    // name makes "cnpj" and "CNPJ" count as the same key.
    QHash<const Chave*, int> linhaDa;
    // Throws before any line is looked at when the file itself is unreadable.
    const std::vector<Linha> linhas = ini_file::parseLines(leArquivo(arquivo), ini_file::Encoding::Utf8WhenValid);
    for (const Linha& linha : linhas) {
        const QString onde = QStringLiteral("Linha %1 do arquivo de respostas: ").arg(linha.number);
        switch (linha.kind) {
        case Linha::Kind::Blank:
        case Linha::Kind::Comment:
            break;
        case Linha::Kind::Section:
            if (!secaoConhecida(linha.section))
                r.linhasRecusadas << onde + QStringLiteral("a seção [%1] não existe (as seções são %2).")
                                                .arg(linha.section, nomesDasSecoes());
            break;
        case Linha::Kind::Other:
            r.linhasRecusadas << onde + QStringLiteral("\"%1\" não é uma seção ([SEÇÃO]), uma resposta (CHAVE=valor) "
                                                       "nem um comentário (; ou #).")
                                            .arg(linha.text.trimmed());
            break;
        case Linha::Kind::Entry: {
            // Tested before secaoConhecida, which would also reject a null section and drop the
            // entry without a message, as no header was refused for it.
            if (linha.section.isNull()) {
                r.linhasRecusadas << onde + QStringLiteral("a chave %1 está antes de qualquer seção.").arg(linha.key);
                break;
            }
            // Its section's header was refused already.
            if (!secaoConhecida(linha.section))
                break;
            const Chave* chave = chaveDe(linha.section, linha.key);
            if (!chave) {
                r.linhasRecusadas << onde + QStringLiteral("a chave %1 não existe na seção [%2] (as chaves dessa "
                                                           "seção são %3).")
                                                .arg(linha.key, linha.section, chavesDaSecao(linha.section));
                break;
            }
            // The first value stands and the repeat is refused with the earlier line's number.
            if (linhaDa.contains(chave)) {
                r.linhasRecusadas << onde + QStringLiteral("a chave %1 da seção [%2] já foi informada na linha %3.")
                                                .arg(linha.key, linha.section)
                                                .arg(linhaDa.value(chave));
                break;
            }
            // Recorded before the value is judged, so a repeat is refused even when the first
            // value was not a valid SIM or NÃO.
            linhaDa.insert(chave, linha.number);
            if (chave->texto)
                r.*chave->texto = linha.value;
            else
                r.*chave->sim = simOuNao(*chave, linha.value, r);
            // Leaves only the switch; the loop goes on to the next line.
            break;
        }
        }
    }
    // The issuer's key is compared, never shown back with stray blanks.
    r.cnpj = r.cnpj.trimmed();
    // These two are the only texts trimmed here; the others keep the value the INI reader
    // delivered.
    r.codigoEmpresa = r.codigoEmpresa.trimmed();
    return r;
}
