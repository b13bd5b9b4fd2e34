/*
 * Runs two lookups on lists of the shared search module: a party by code, copied into the object's
 * fields, and a product's notes, left in the list for the caller to read. Both replace what those
 * lists held before.
 */
#include "registry/BuscaCadastro.h"

#include "registry/DmPesquisa.h"

#include <stdexcept>

namespace {

TdmPesquisa& pesquisa()
{
    if (!dmPesquisa)
        throw std::logic_error("o módulo de pesquisa não foi criado");
    return *dmPesquisa;
}

} // namespace

bool TBuscaCadastro::FBuscaCadastro(int vCodigo)
{
    CachedDataSet& cadastro = pesquisa().cdsPesqCadGeral;
    cadastro.close();
    cadastro.setCommandText(QStringLiteral("select * from CADASTRO where CODCAD = :CODCAD"));
    cadastro.setParam(QStringLiteral("CODCAD"), vCodigo);
    cadastro.open();
    if (cadastro.isEmpty())
        return false;
    gCodCad = int(cadastro.value(QStringLiteral("CODCAD")).toInt());
    gCod_PlConta = cadastro.text(QStringLiteral("CODPLCONTA"));
    gCodCcusto = cadastro.text(QStringLiteral("CODCENTROCUST"));
    gNome = cadastro.text(QStringLiteral("NOME"));
    return true;
}

void TBuscaCadastro::FBuscaAplicProd(const QString& vCodPro)
{
    // Only the parameter is set here; the statement must already be in cdsPesqApli.
    CachedDataSet& notas = pesquisa().cdsPesqApli;
    notas.close();
    notas.setParam(QStringLiteral("COD_PRO"), vCodPro);
    notas.open();
}
