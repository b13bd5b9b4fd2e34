#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

// The answers of an installation run without the window, read from an answer
// file in the workstation's INI format (UTF-8 when its bytes are valid UTF-8,
// with or without the mark, else Windows-1252):
//
//   [EMPRESA]    CNPJ, or CODIGO: the issuer (one of the two)
//   [SAT]        CHAVE_ATIVACAO, ASSINATURA_AC, PASTA_ARQUIVOS, BIBLIOTECA;
//                ASSOCIAR_ASSINATURA, TESTE_FIM_A_FIM: SIM or NÃO
//   [IMPRESSORA] MODELO, CAMINHO
//   [PRODUTOS]   UNIDADE, NCM, CFOP_SAT, ICMS_SAT: values for the products
//                lacking them; CONVERTER_CFOP, CONVERTER_ICMS: SIM or NÃO
//
// A missing key reads as empty; which ones may be empty is the run's business.
// Any other section or key is refused, so a misspelt one is never taken for
// an answer left out.
struct Respostas
{
    QString cnpj;
    QString codigoEmpresa;
    QString chaveAtivacao;
    QString assinaturaAC;
    QString pastaSat;
    QString biblioteca;
    QString modeloImpressora;
    QString caminhoImpressora;
    QString unidade;
    QString ncm;
    QString cfopSat;
    QString icmsSat;
    bool converteCfop = false;
    bool converteIcms = false;
    // Asked of the device after the installation, on request only.
    bool associaAssinatura = false;
    bool testeFimAFim = false;
    // Lines the file must not hold (unknown sections and keys, a key given
    // twice, a line that is no INI line), one sentence each naming its line.
    QStringList linhasRecusadas;
    // Values the file holds that mean nothing, one sentence each.
    QStringList problemas;
};

// The answer file could not be read; the text says which and why.
class RespostasIlegiveis : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

Respostas leRespostas(const QString& arquivo);
