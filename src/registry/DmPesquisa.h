#pragma once

#include "connection/ConnectedModule.h"
#include "data/CachedDataSet.h"
#include "data/DataSetTableModel.h"

#include <QString>

class TdmPesquisa;
extern TdmPesquisa* dmPesquisa;

// The lookup lists the suite's search screens bind to, and the searches that
// fill them from what the user typed. Typed values always travel as statement
// parameters; column names from the search-field table or the configuration
// reach a statement only as the table's real, quoted column names. Every list
// starts closed.
class TdmPesquisa : public ConnectedModule<TdmPesquisa, dmPesquisa>
{
public:
    TdmPesquisa();

    // General registry search into cdsPesqCadastro. vCampo is the caption of
    // the searched field, vConteudo what was typed, vAtivo "S" to show inactive
    // parties too, vRegistro the kind name or "TODOS", vTipo "Q" (contains) or
    // "I" (starts with).
    void PesqCadGeral(const QString& vCampo, const QString& vConteudo, const QString& vAtivo,
                      const QString& vRegistro, const QString& vTipo);
    // Product search into cdsPesqCadPro: vIncremento "S" for the pattern search
    // (vTipo as above), anything else an exact match; vFabricante other than
    // "N" looks the content up as a manufacturer's part number.
    void PesqCadProduto(const QString& vCampo, const QString& vConteudo, const QString& vAtivo,
                        const QString& vIncremento, const QString& vTipo, const QString& vFabricante);
    // Active parties that use price table vTabela, into cdsLocCadastro.
    void PesqCadastro(int vTabela);
    // The credit balance of one party into cdsPesqSaldoCredito; a code that is
    // not an integer throws.
    void fCredito(const QString& vCodCli);
    // Credit movements into cdsPesqCredito, of one party when a code is given.
    void fPesquisarCredito(const QString& vCodCli);
    // The missing-items statement, for the caller to append its conditions.
    QString fPesqFatas() const;
    // Items of purchases not written off, for price labels, into
    // cdsSelecComprasEtiq: "Parcial" keeps those whose sale price changed;
    // vTipoQtde "Total" labels the purchased quantity, anything else vQtde.
    void SelecionaComprasEtiqueta(const QString& vSelecao, const QString& vTipoQtde, int vQtde);

    // Price operations (PrecosPesquisa.cpp); they store through the registry
    // module's lists. Database failures reach the caller unless said otherwise.
    // The items of the price table selected in cdsPesqProdPreco, into the
    // registry module's cdsTabPrecoProd.
    void AbrirTabela();
    // Store the current cdsPesqProdCliente row's PRECO_CLI into its
    // customer-price row. A price the database refuses is told and the row
    // shows the stored price again.
    void GravaProduto();
    void GravaPrecoProduto();
    // Rule for PC_CUSTO of cdsPesqCadPro, which a screen attaches after
    // opening it: the product's PC_CUSTO and ULT_PCCUSTO take the new cost.
    void cdsPesqCadProPC_CUSTOChange(CachedDataSet& Sender);

    CachedDataSet cdsPesqCadastro{QStringLiteral("cdsPesqCadastro"), &connection()};
    CachedDataSet cdsPesqCadGeral{QStringLiteral("cdsPesqCadGeral"), &connection()};
    CachedDataSet cdsLocCadastro{QStringLiteral("cdsLocCadastro"), &connection()};
    CachedDataSet cdsPesqContato{QStringLiteral("cdsPesqContato"), &connection()};
    CachedDataSet cdsPesqEnderecos{QStringLiteral("cdsPesqEnderecos"), &connection()};
    CachedDataSet cdsPesqUsuarios{QStringLiteral("cdsPesqUsuarios"), &connection()};
    CachedDataSet cdsPesqBancos{QStringLiteral("cdsPesqBancos"), &connection()};
    CachedDataSet cdsPesqParam{QStringLiteral("cdsPesqParam"), &connection()};
    CachedDataSet cdsPesqVeiculos{QStringLiteral("cdsPesqVeiculos"), &connection()};
    CachedDataSet cdsPesqCadVeiculo{QStringLiteral("cdsPesqCadVeiculo"), &connection()};
    CachedDataSet cdsLocVeiculo{QStringLiteral("cdsLocVeiculo"), &connection()};
    CachedDataSet cdsPesqCidade{QStringLiteral("cdsPesqCidade"), &connection()};
    CachedDataSet cdsPesqBairros{QStringLiteral("cdsPesqBairros"), &connection()};
    CachedDataSet cdsPesqClassCliente{QStringLiteral("cdsPesqClassCliente"), &connection()};
    CachedDataSet cdsPesqICMS{QStringLiteral("cdsPesqICMS"), &connection()};
    CachedDataSet cdsPesqCFOP{QStringLiteral("cdsPesqCFOP"), &connection()};
    CachedDataSet cdsPesqObsNF{QStringLiteral("cdsPesqObsNF"), &connection()};
    CachedDataSet cdsPesqFormaPgto{QStringLiteral("cdsPesqFormaPgto"), &connection()};
    CachedDataSet cdsPesqGrupoProdutos{QStringLiteral("cdsPesqGrupoProdutos"), &connection()};
    CachedDataSet cdsPesqGrupoServ{QStringLiteral("cdsPesqGrupoServ"), &connection()};
    CachedDataSet cdsPesqListaServ{QStringLiteral("cdsPesqListaServ"), &connection()};
    CachedDataSet cdsPesqServico{QStringLiteral("cdsPesqServico"), &connection()};
    CachedDataSet cdsPesqProduto{QStringLiteral("cdsPesqProduto"), &connection()};
    CachedDataSet cdsPesqFichaProd{QStringLiteral("cdsPesqFichaProd"), &connection()};
    CachedDataSet cdsPesqCadPro{QStringLiteral("cdsPesqCadPro"), &connection()};
    CachedDataSet cdsPesqTabProd{QStringLiteral("cdsPesqTabProd"), &connection()};
    CachedDataSet cdsPesqMatPrima{QStringLiteral("cdsPesqMatPrima"), &connection()};
    CachedDataSet cdsPesqFabricante{QStringLiteral("cdsPesqFabricante"), &connection()};
    CachedDataSet cdsBuscaFabProd{QStringLiteral("cdsBuscaFabProd"), &connection()};
    CachedDataSet cdsLocalizaFab{QStringLiteral("cdsLocalizaFab"), &connection()};
    CachedDataSet cdsPesqProdCliente{QStringLiteral("cdsPesqProdCliente"), &connection()};
    CachedDataSet cdsPesqProdPreco{QStringLiteral("cdsPesqProdPreco"), &connection()};
    CachedDataSet cdsPesqTabProduto{QStringLiteral("cdsPesqTabProduto"), &connection()};
    CachedDataSet cdsPesqObsPro{QStringLiteral("cdsPesqObsPro"), &connection()};
    CachedDataSet cdsPesqApli{QStringLiteral("cdsPesqApli"), &connection()};
    CachedDataSet cdsPesqConjugado{QStringLiteral("cdsPesqConjugado"), &connection()};
    CachedDataSet cdsPesqFichaMatPrima{QStringLiteral("cdsPesqFichaMatPrima"), &connection()};
    CachedDataSet cdsPesqFichaCj{QStringLiteral("cdsPesqFichaCj"), &connection()};
    CachedDataSet cdsPesqTabSubs{QStringLiteral("cdsPesqTabSubs"), &connection()};
    CachedDataSet cdsPesqProdEmbala{QStringLiteral("cdsPesqProdEmbala"), &connection()};
    CachedDataSet cdsPesqEmbalagens{QStringLiteral("cdsPesqEmbalagens"), &connection()};
    CachedDataSet cdsLocEmbalagens{QStringLiteral("cdsLocEmbalagens"), &connection()};
    CachedDataSet cdsPesqCustoFixo{QStringLiteral("cdsPesqCustoFixo"), &connection()};
    CachedDataSet cdsPesqRotas{QStringLiteral("cdsPesqRotas"), &connection()};
    CachedDataSet cdsPesqPD{QStringLiteral("cdsPesqPD"), &connection()};
    CachedDataSet cdsPesqPDCli{QStringLiteral("cdsPesqPDCli"), &connection()};
    CachedDataSet cdsPedidoCp{QStringLiteral("cdsPedidoCp"), &connection()};
    CachedDataSet cdsPesqPDAberto{QStringLiteral("cdsPesqPDAberto"), &connection()};
    CachedDataSet cdsHistProd{QStringLiteral("cdsHistProd"), &connection()};
    CachedDataSet cdsPesqImagensP{QStringLiteral("cdsPesqImagensP"), &connection()};
    CachedDataSet cdsPesqGrupoCad{QStringLiteral("cdsPesqGrupoCad"), &connection()};
    CachedDataSet cdsPesqSegmentoCad{QStringLiteral("cdsPesqSegmentoCad"), &connection()};
    CachedDataSet cdsPesqMarcas{QStringLiteral("cdsPesqMarcas"), &connection()};
    CachedDataSet cdsPesqSetor{QStringLiteral("cdsPesqSetor"), &connection()};
    CachedDataSet cdsPesqLog{QStringLiteral("cdsPesqLog"), &connection()};
    CachedDataSet cdsPesqConfig{QStringLiteral("cdsPesqConfig"), &connection()};
    CachedDataSet cdsPesqEmpresa{QStringLiteral("cdsPesqEmpresa"), &connection()};
    CachedDataSet cdsPesqAux{QStringLiteral("cdsPesqAux"), &connection()};
    CachedDataSet cdsPesqCredito{QStringLiteral("cdsPesqCredito"), &connection()};
    CachedDataSet cdsPesqSaldoCredito{QStringLiteral("cdsPesqSaldoCredito"), &connection()};
    CachedDataSet cdsPesqCadFaltas{QStringLiteral("cdsPesqCadFaltas"), &connection()};
    CachedDataSet cdsProdFalta{QStringLiteral("cdsProdFalta"), &connection()};
    CachedDataSet cdsSelecComprasEtiq{QStringLiteral("cdsSelecComprasEtiq"), &connection()};
    // One customer's price of one product (parameters cod_cliente, cod_prod).
    CachedDataSet qryPesqPrecoEspec{QStringLiteral("qryPesqPrecoEspec"), &connection()};

    // The two lists whose long texts a grid shows in full.
    DataSetTableModel dtsPesqObsNF{&cdsPesqObsNF};
    DataSetTableModel dtsPesqLog{&cdsPesqLog};

private:
    // Shows the parties and the items of the price table under the cursor.
    void mostraTabela();
    // Stores the customer price; false, having told the user, when refused.
    bool gravaPrecoCliente(const DbValue& vPreco);
    // The row being edited takes the stored customer price.
    void mostraPrecoGravado();
    void ligaPrecoCliente();
    bool m_mostrandoPrecoGravado = false;
    bool m_precoRecusado = false;
};
