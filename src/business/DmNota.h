#pragma once

#include "business/Currency.h"
#include "connection/ConnectedModule.h"
#include "data/CachedDataSet.h"

#include <QDate>
#include <QDateTime>

class TdmNota;
extern TdmNota* dmNota;

// The invoice being edited: its header, items and the items' auxiliary rows,
// applied together, with the column rules that keep taxes and totals current
// as values are assigned.
//
// Item rules (cdsItensNF) and header rules (cdsNotas) run on assignment; a
// rule that assigns another ruled column runs that rule at once. After an item
// is posted the header totals are rebuilt. The rules catch nothing: a failing
// formula or statement aborts the assignment that started the chain.
class TdmNota : public ConnectedModule<TdmNota, dmNota>
{
public:
    TdmNota();

    CachedDataSet cdsAux2;        // the module's second auxiliary view (state rate lookup)
    CachedDataSet cdsALIcms;      // rates of one state
    CachedDataSet cdsLocProduto;  // tax data of one product

    CachedDataSet cdsNotas;        // one NOTAS row by :NR_INTEG
    CachedDataSet cdsItensNF;      // its items, ordered by ITEM, with the product's IMPOSTO
    CachedDataSet cdsItensNf_Aux;  // its items' auxiliary rows
    CachedDataSet cdsDemSubsTrib;  // tax-substitution statement, in memory only
    CachedDataSet cdsCadMDF;       // one MDF row by :NR_MDF

    // Internal ICMS rate of a state (ICMS_INT), 0 when the state has no row;
    // a failing lookup is told in an information box and gives 0.
    Currency fBuscaIcmsIntUF(const QString& uf);

    // Copies the item sums into the header (0 for a sum that is not above 0).
    void TotalizaItens();
    // VLR_TOT_NF from the header totals.
    void CalculoTotalNota();
    // VLR_LIQ = VLR_TOT_NF - VRDES_FIN.
    void CalculaLiquido();
    // IPI, ICMS base and ICMS of the current item from the given figures.
    void CalculaImpostosNota(Currency vTotal, Currency vAcrescimo, Currency vReducao, Currency vPercIcms,
                             Currency vPercIpi, bool vIpiNaBase);
    // Replaces the statement record with one row of these figures.
    void DemonstSusbTrib(const QString& vNrInteg, const QString& vNome, const QString& vNrNota,
                         const QString& vNrPedido, int vCodCli, Currency vBaseIcms, Currency vVlrIcms,
                         Currency vVlrProdutos, Currency vVlrNota, Currency vBaseSubs, Currency vIcmsSubs,
                         Currency vFecap, const QDateTime& vDataEmi);
    // Puts the auxiliary row of an item in editing, appending it (with a new
    // ID) when the item has none.
    void FAbreNotasAux(std::int64_t vNrItensNF);
    // Registers an open MDF-e.
    void CadastrarMDF(int vNrMdf, const QString& vChave, const QDate& vData, int vCuf, int vCmun,
                      const QString& vProtocolo);
    // Changes an MDF-e's status and stamps its write-off date (DATA is kept).
    void BaixaCancMDF(const QString& vStatus, const QString& vNrMdf, const QDate& vDataBaixa);

private:
    void instalaRegrasItem();
    void instalaRegrasCabecalho();
    void diferencaInterestadual();
    void recalculaImpostos();
    void calculaSubstituicao();
};
