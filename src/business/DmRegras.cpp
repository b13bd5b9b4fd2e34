/*
 * Sets up a data module whose datasets share one connection and mostly carry a fixed SQL text with
 * a named parameter. The constructor publishes the module, writes the statements and hooks, then
 * hands each dataset to own(). Callers bind the parameter and open the dataset they need. The
 * stock view differs: AbrirEstoqueProducao writes its statement, binds the document and opens it
 * in one call.
 */
#include "business/DmRegras.h"

#include "business/DiaCreditoCobranca.h"

TdmRegras* dmRegras = nullptr;

TdmRegras::TdmRegras()
    : ConnectedModule("TdmRegras"),
      cdsConfig(QStringLiteral("cdsConfig"), &connection()),
      cdsFuncao(QStringLiteral("cdsFuncao"), &connection()),
      cdsAux(QStringLiteral("cdsAux"), &connection()),
      cdsAuxEstoque(QStringLiteral("cdsAuxEstoque"), &connection()),
      cdsCondiPgto(QStringLiteral("cdsCondiPgto"), &connection()),
      cdsIntegReceber(QStringLiteral("cdsIntegReceber"), &connection()),
      cdsNotasAux(QStringLiteral("cdsNotasAux"), &connection()),
      cdsPesqProduto(QStringLiteral("cdsPesqProduto"), &connection())
{
    publish();
    cdsConfig.setCommandText(
        QStringLiteral("select * from config where sessao = :sessao and conteudo = :conteudo"));
    cdsCondiPgto.setCommandText(QStringLiteral("select * from condi_pgto where nr_integ = :nr_integ"));
    // A refused instalment is neither shown nor acted on: the caller reads the
    // outcome of the save.
    cdsCondiPgto.onReconcileError = [](CachedDataSet&, const DbError&) {};
    cdsIntegReceber.setCommandText(QStringLiteral(
        "select doc, nr_integ, cod_cli, nome_cli, cod_vend, nom_vend, cod_plconta, data_emi, valor_vd,"
        " sigla_sis, status, nr_ordem, valor, valor_rec, data_ven, valor_ab, nr_intvd, cod_pgto, nr_cheque,"
        " obs, id_condi, codccusto, situacao, codempresa, percdesconto, desconto, ativo, vlr_funrural,"
        " data_desconto, cod_banco, data_lib, diascobranca from receber where nr_integ = :nr_integ"));
    instalaDataLiberacaoReceber(cdsIntegReceber);
    cdsNotasAux.setCommandText(QStringLiteral("select NR_NOTA, NR_PEDIDO, NR_INTEG from NOTASAUX where NR_NOTA = :NR_NOTA"));
    // Ordering by ID makes the first row predictable if several products share a CODIGO: the one
    // with the lowest ID comes first.
    cdsPesqProduto.setCommandText(QStringLiteral(
        "select CODIGO, ESTOQUE_MIM, COD_BARRA, COD_REDUZ, COD_GRUPO, DESCRICAO, PC_CUSTO, PRECO, SALDO, TIPO_PROD,"
        " UNIDADE, NCM, CFOP, ORIGEM, TRIB_ICMS, MARCA, MODELO, ENCOMENDA, APL_DESC, NR_INTEG, INTEGRA_ET,"
        " TIPO_ALIQ, PESO_BRUTO, PESO_LIQ, COMISSAO, MOD_PIS, MOD_COFINS, CODANP, COD_BENEFICIO, CEST"
        " from PRODUTO where CODIGO = :CODIGO order by ID"));
    // A dataset added to the class has to be added to this list as well, since own() is called
    // only for the ones named here.
    for (CachedDataSet* dataSet : {&cdsConfig, &cdsFuncao, &cdsAux, &cdsAuxEstoque, &cdsCondiPgto,
                                   &cdsIntegReceber, &cdsNotasAux, &cdsPesqProduto})
        own(*dataSet);
}

// Leaves the result open for the caller to read; a document without production movements gives an
// open, empty dataset. Each call replaces the rows of the previous document.
void TdmRegras::AbrirEstoqueProducao(const QString& vDocumento)
{
    // The view may still be open from an earlier call, so it is closed before its statement and
    // parameter change.
    cdsAuxEstoque.close();
    cdsAuxEstoque.setCommandText(QStringLiteral(
        "select TIPO_LAN, item, COD_SETOR, cod_func, cod_pro, desc_prod, qtde, qtde_e, qtde_s, data_emi,"
        " status, Unidade, PERIODO, NR_INTEG, E_S, DOCUMENTO, DT_PRODUCAO from ESTOQUE"
        " where documento = :documento and tipo_lan = 'PR'"));
    cdsAuxEstoque.setParam(QStringLiteral("documento"), vDocumento);
    cdsAuxEstoque.open();
}
