/*
 * Ties each assistant page to its required fields, its check and what it writes, in one table. The
 * small functions above the table adapt the controller's checks, which take different values, to
 * the one signature it stores.
 */
#include "app/PassosInstalacao.h"

#include <algorithm>

namespace passos_instalacao {

namespace {

ProblemasPasso verificaEmissor(TInstalacao& instalacao, const ValoresInstalacao& v)
{
    return {instalacao.VerificaEmissor(v.razaoSocial, v.cnpj, v.ie), {}};
}

// A value too long for its column is refused here, before anything is written.
ProblemasPasso verificaDadosSat(TInstalacao& instalacao, const ValoresInstalacao& v)
{
    // VerificaDadosSat must run first: ExcedemColunas takes no values, so it judges those the
    // controller already holds.
    ProblemasPasso problemas{
        instalacao.VerificaDadosSat(v.chaveAtivacao, v.pastaSat, v.assinaturaAC, v.ultimaFalhaAssinatura), {}};
    problemas.recusados = instalacao.ExcedemColunas();
    return problemas;
}

ProblemasPasso verificaImpressora(TInstalacao& instalacao, const ValoresInstalacao& v)
{
    return {instalacao.VerificaImpressora(v.modeloImpressora, v.caminhoImpressora), {}};
}

} // namespace

const QList<PassoInstalacao>& todos()
{
    using C = CampoObrigatorio;
    // Built once, on the first call, and constant from then on, so the pointers daPagina gives
    // into it stay valid.
    static const QList<PassoInstalacao> passos{
        {pgEmissor, {C::RazaoSocial, C::CNPJ, C::IE}, verificaEmissor, Gravacao::Nada},
        {pgDadosSat, {C::ChaveAtivacao, C::AssinaturaAC, C::CaminhoSAT}, verificaDadosSat, Gravacao::Nada},
        {pgImpressora, {C::ModeloImpressora, C::CaminhoImpressora}, verificaImpressora, Gravacao::Biblioteca},
        {pgProdutos, {}, nullptr, Gravacao::Produtos},
        {pgConcluido, {}, nullptr, Gravacao::Configuracao},
    };
    return passos;
}

const PassoInstalacao* daPagina(int pagina)
{
    const QList<PassoInstalacao>& passos = todos();
    const auto it = std::find_if(passos.begin(), passos.end(),
                                 [pagina](const PassoInstalacao& passo) { return passo.pagina == pagina; });
    return it == passos.end() ? nullptr : &*it;
}

} // namespace passos_instalacao
