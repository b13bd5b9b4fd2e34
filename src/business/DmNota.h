#pragma once

#include "business/AliquotasIcms.h"
#include "business/Currency.h"
#include "connection/ConnectedModule.h"
#include "data/CachedDataSet.h"

#include <QDate>
#include <QDateTime>

#include <optional>

class TdmNota;
extern TdmNota* dmNota;

// The invoice being edited: its header, items and the items' auxiliary rows,
// applied together, with the column rules that keep taxes and totals current
// as values are assigned.
//
// Item rules (cdsItensNF) and header rules (cdsNotas) run on assignment; a
// rule that assigns another ruled column runs that rule at once. The header
// totals are rebuilt whenever an item or auxiliary row is posted, given up or
// deleted, and once more when the invoice is applied, so that what is stored
// always equals a recount of the items stored with it. The rules catch
// nothing: a failing formula or statement aborts the assignment that started
// the chain.
class TdmNota : public ConnectedModule<TdmNota, dmNota>, public AliquotasIcms
{
public:
    TdmNota();
    ~TdmNota() override;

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
    Currency fBuscaIcmsIntUF(const QString& uf) override;
    DoEstado aliquotasDoEstado(const QString& uf) override;
    Currency icmsDoProduto(const QString& codigo) override;

    // Copies the item sums into the header (0 for a sum that is not above 0).
    // The FCP-ST total is left as it is while the auxiliary rows are not open.
    void TotalizaItens();
    // Rebuilds every header total from the items: their sums, plus the
    // services typed on the header (PC_TOTALS) in VLR_TOT_SE and the income
    // tax withheld (VLR_IR) in TOT_DESC, then VLR_TOT_NF and VLR_LIQ.
    void RecalculaTotais();
    // Sets the current item's total directly (a total that quantity times a
    // four-decimal unit price cannot give exactly) and recalculates what the
    // item's taxes take from it, as the quantity, price and discount rules
    // would.
    void DefineTotalItem(Currency vTotal);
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

    // --- orders invoiced by import (NotaPedido.cpp) ---------------------------
    CachedDataSet cdsAux{QStringLiteral("cdsAux"), &connection()};  // the module's auxiliary view
    // Orders of a customer issued in a date range (:COD_CLI, :DATA_INI,
    // :DATA_FIM) with the customer's trade name and route; IMPORTA reads "N"
    // and the host sets it to "S" in memory to choose the orders to invoice.
    CachedDataSet cdsPesqPedido{QStringLiteral("cdsPesqPedido"), &connection()};
    // Invoices issued in a date range (:DATA_INI, :DATA_FIM).
    CachedDataSet cdsPesqNotas{QStringLiteral("cdsPesqNotas"), &connection()};

    // The invoice type an invoice kind names: its first field before "-",
    // trimmed; "NF" gives "NF", anything else "NE".
    static QString TipoDaNota(const QString& vTipoNota);
    // Fills the defaults of the header row being inserted in cdsNotas: new
    // integration and invoice numbers, type, dates, freight. Throws when no
    // integration number can be had.
    void DadosNota(const QString& vTipoNota);
    // Marks an order as invoiced. Errors reach the caller.
    void InsereDadosNFPedido(const QString& vNrNota, const QString& vNrPedido, const QDate& vData,
                             Currency vAcrescimo);
    // Marks one order (by its integration number) as invoiced, with no
    // additions, only while it has no invoice number: false when another
    // workstation invoiced it first. Errors reach the caller.
    bool MarcaPedidoSemNota(const QString& vNrNota, const DbValue& vNrInteg, const QDate& vData);
    // True when an invoice already names the order. Errors reach the caller.
    bool fVericaPedidoImporta(const QString& vNrPedido);
    // True when the header's total agrees with the order's (or the check is
    // switched off); otherwise tells so in an information box.
    bool fVerificaTotalPedido(const QString& vNrPedido);

private:
    void instalaPedidos();
    void instalaRegrasItem();
    void instalaRegrasCabecalho();
    void diferencaInterestadual();
    void recalculaImpostos();
    void calculaSubstituicao();
    void recalculaSeHouverItens();
    // Giving up an item edit gives up what its rules posted to the auxiliary
    // row: the FCP-ST as it was before the edit.
    void restauraAuxiliar();

    struct AuxiliarAntesDaEdicao
    {
        DbValue id;
        DbValue baseFcpSt;
        DbValue valorFcpSt;
    };
    std::optional<AuxiliarAntesDaEdicao> m_auxiliarAntes;
};
