#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

// The answers of an installation run without the window, read from an answer
// file in the workstation's INI format (Windows-1252, or UTF-8 with its mark):
//
//   [EMPRESA]    CNPJ, or CODIGO: the issuer (one of the two)
//   [SAT]        CHAVE_ATIVACAO, ASSINATURA_AC, PASTA_ARQUIVOS, BIBLIOTECA
//   [IMPRESSORA] MODELO, CAMINHO
//   [PRODUTOS]   UNIDADE, NCM, CFOP_SAT, ICMS_SAT: values for the products
//                lacking them; CONVERTER_CFOP, CONVERTER_ICMS: SIM or NÃO
//
// A missing key reads as empty; which ones may be empty is the run's business.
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
