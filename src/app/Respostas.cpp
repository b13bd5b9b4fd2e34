#include "app/Respostas.h"

#include "connection/IniFile.h"
#include "ui/FileFailureText.h"

#include <QFile>
#include <QFileInfo>

namespace {

struct Leitor
{
    const QString& arquivo;
    Respostas& respostas;

    QString texto(const char* secao, const char* chave) const
    {
        return ini_file::read(arquivo, QString::fromLatin1(secao), QString::fromLatin1(chave));
    }

    bool simOuNao(const char* secao, const char* chave) const
    {
        const QString valor = texto(secao, chave).trimmed().toUpper();
        if (valor.isEmpty() || valor == QStringLiteral("NÃO") || valor == QStringLiteral("NAO"))
            return false;
        if (valor == QStringLiteral("SIM"))
            return true;
        respostas.problemas.append(QStringLiteral("[%1] %2 deve ser SIM ou NÃO, e não \"%3\".")
                                       .arg(QString::fromLatin1(secao), QString::fromLatin1(chave),
                                            texto(secao, chave)));
        return false;
    }
};

} // namespace

Respostas leRespostas(const QString& arquivo)
{
    // The INI reader takes a missing file for an empty one: that is no answer file.
    QFile file(arquivo);
    if (QFileInfo(arquivo).isDir() || !file.open(QIODevice::ReadOnly))
        throw RespostasIlegiveis(ui::fileFailureText(QStringLiteral("ler"), arquivo, file).toStdString());
    file.close();

    Respostas r;
    const Leitor l{arquivo, r};
    const struct
    {
        QString Respostas::*campo;
        const char* secao;
        const char* chave;
    } textos[] = {
        {&Respostas::cnpj, "EMPRESA", "CNPJ"},
        {&Respostas::codigoEmpresa, "EMPRESA", "CODIGO"},
        {&Respostas::chaveAtivacao, "SAT", "CHAVE_ATIVACAO"},
        {&Respostas::assinaturaAC, "SAT", "ASSINATURA_AC"},
        {&Respostas::pastaSat, "SAT", "PASTA_ARQUIVOS"},
        {&Respostas::biblioteca, "SAT", "BIBLIOTECA"},
        {&Respostas::modeloImpressora, "IMPRESSORA", "MODELO"},
        {&Respostas::caminhoImpressora, "IMPRESSORA", "CAMINHO"},
        {&Respostas::unidade, "PRODUTOS", "UNIDADE"},
        {&Respostas::ncm, "PRODUTOS", "NCM"},
        {&Respostas::cfopSat, "PRODUTOS", "CFOP_SAT"},
        {&Respostas::icmsSat, "PRODUTOS", "ICMS_SAT"},
    };
    for (const auto& t : textos)
        r.*t.campo = l.texto(t.secao, t.chave);
    // The issuer's key is compared, never shown back with stray blanks.
    r.cnpj = r.cnpj.trimmed();
    r.codigoEmpresa = r.codigoEmpresa.trimmed();
    r.converteCfop = l.simOuNao("PRODUTOS", "CONVERTER_CFOP");
    r.converteIcms = l.simOuNao("PRODUTOS", "CONVERTER_ICMS");
    return r;
}
