#pragma once

#include "business/Currency.h"
#include "connection/ConnectedModule.h"
#include "data/CachedDataSet.h"
#include "products/SqlCommand.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class TdmCadastro;
extern TdmCadastro* dmCadastro;

// Each list is named after its member and bound to the main connection.
#define REGISTRY_LIST(name) CachedDataSet name{QStringLiteral(#name), &connection()}

// The registry screens' editable lists, one per registry, each reading the
// rows of its table whose key column equals its single parameter, and the
// operations that create registry rows directly. A list finds a row it writes
// back by the values its columns had when read (a row changed meanwhile by
// another workstation is refused, not overwritten); only the joined lists,
// whose statement shows a column of another table, find it by ID.
class TdmCadastro : public ConnectedModule<TdmCadastro, dmCadastro>
{
public:
    TdmCadastro();

    REGISTRY_LIST(cdsCadGeral);
    REGISTRY_LIST(cdsUsuarios);
    REGISTRY_LIST(cdsBancos);
    REGISTRY_LIST(cdsParam);
    REGISTRY_LIST(cdsVeiculos);
    REGISTRY_LIST(cdsCidades);
    REGISTRY_LIST(cdsBairros);
    REGISTRY_LIST(cdsClassCliente);
    REGISTRY_LIST(cdsICMS);
    REGISTRY_LIST(cdsCFOP);
    REGISTRY_LIST(cdsGrupoProdutos);
    REGISTRY_LIST(cdsProduto);
    REGISTRY_LIST(cdsFabricante);  // statement may be replaced
    REGISTRY_LIST(cdsServico);
    REGISTRY_LIST(cdsGrupoServ);
    REGISTRY_LIST(cdsListaServ);
    REGISTRY_LIST(cdsMatPrima);  // products that are not of type 'PR'
    REGISTRY_LIST(cdsProdCliente);
    REGISTRY_LIST(cdsProdForn);
    REGISTRY_LIST(cdsObsPro);
    REGISTRY_LIST(cdsProdConj);
    REGISTRY_LIST(cdsMP_PROD);
    REGISTRY_LIST(cdsCadRota);
    REGISTRY_LIST(cdsContrato);
    REGISTRY_LIST(cdsFichaMatPrima);
    REGISTRY_LIST(cdsFichaCj);
    REGISTRY_LIST(cdsProdAux);
    REGISTRY_LIST(cdsCustoFixo);
    REGISTRY_LIST(cdsTabSubs);
    REGISTRY_LIST(cdsCadEmbalagem);
    REGISTRY_LIST(cdsCadProdEmbala);
    REGISTRY_LIST(cdsCodigoForn);  // joined: the product's description is shown only
    REGISTRY_LIST(cdsImagens);
    REGISTRY_LIST(cdsGrupoCad);
    REGISTRY_LIST(cdsCadSetor);
    REGISTRY_LIST(cdsConfigPesq);
    REGISTRY_LIST(cdsCadContato);
    REGISTRY_LIST(cdsFornecedor);  // joined: the supplier's name is shown only
    REGISTRY_LIST(cdsCredito);
    REGISTRY_LIST(cdsCadFaltas);
    REGISTRY_LIST(cdsCadUnVendas);
    REGISTRY_LIST(cdsFormaPgto);
    REGISTRY_LIST(cdsSegmentoCad);  // statement may be replaced
    REGISTRY_LIST(cdsCadAux);
    REGISTRY_LIST(cdsEnderecos);
    REGISTRY_LIST(cdsObsNF);
    REGISTRY_LIST(cdsCadMarcas);
    REGISTRY_LIST(cdsCadModelos);
    REGISTRY_LIST(cdsEmpresa);
    REGISTRY_LIST(cdsContato);

    // Every product's fiscal columns; statement may be replaced.
    REGISTRY_LIST(cdsAtuProduto);
    REGISTRY_LIST(cdsConfigMenu);

    // Replaceable lists with no statement of their own.
    REGISTRY_LIST(cdsAuxCadastro);
    REGISTRY_LIST(cdsAux);
    REGISTRY_LIST(cdsPesqcontrato);  // a party's contracts (SqlTabContrato)

    // The items of one price table (parameter ID_TABPRECO) whose product is
    // active, in the products' order; only PRECOPROD is written, each row found
    // by its ID. Statement may be replaced.
    REGISTRY_LIST(cdsTabPrecoProd);

#undef REGISTRY_LIST

    // Statements that return no rows.
    SqlCommand qryGravarCadastro{connection()};

    // Quick product registration in vCds, a PRODUTO list: the next 'PR' code
    // with PRODUTOS / DIGITOS digits and the next ID. Returns the code, also
    // when storing failed; vGravado (when given) tells whether the row was
    // stored. A DIGITOS that is not an integer throws before anything is
    // stored; a code or ID the generators could not produce (they reported
    // it) stores nothing and gives the empty code.
    QString fCadastrar(CachedDataSet& vCds, const QString& vDescricao, const QString& vUnid, const QString& vOrigem,
                       const QString& vIcms, const QString& vCfop, const QString& vNcm, const QString& vCodBarra,
                       Currency vPreco, bool* vGravado = nullptr);
    // Links a supplier's code of a product to the own product code; true when
    // stored. An existing link of the same supplier code is not looked for.
    bool CadastraProdutoFornecedor(const QString& CodPro, const QString& CodProForn, const QString& CodFornecedor,
                                   const QString& CodBarra);
    // Adds a supplier to a product through cdsFornecedor, which the screen has
    // opened; a refused row is dropped silently; the list is read again.
    void CadProdFornecedor(int vCod_forn, const QString& vcod_pro);
    // Inserts one raw material of a product, every value a parameter; QTDE is
    // rounded to six decimals, ties to even. Errors reach the caller.
    void GravarMatPrimaProd(int vID, const QString& vCodPro, const QString& vUnid, const QString& vTipo_pro,
                            const QString& vDesc_mp, const QString& vTipo, const QString& vInt_Entr,
                            const QString& vCOD_MP, double vQtde, Currency vDivisor, Currency vCusto);
    // Adds a sales unit through cdsCadUnVendas, which the screen has opened; a
    // refused row is dropped silently; the list is read again.
    void pCadUnVendas(const QString& vCodPro, const QString& vSigla, const QString& vNome, Currency vQtde);
    // Appends a search-field row to a PESQUISAS list and posts it in memory;
    // storing is the caller's.
    void fCadConfigPesq(CachedDataSet& vCds, int vID, const QString& vNomePesq, const QString& vTabela,
                        const QString& vCampo, const QString& vNomeCampo, const QString& vChaveP,
                        const QString& vChaveE, const QString& vCampoChaveE, const QString& vTabelaChaveE,
                        const QString& vTela, const QString& vPesq, const QString& vTipoPesq);
    // Whether PARAMETROS has a row of that key and code, read into cdsAux.
    // Errors reach the caller.
    bool FVerificaParamentro(const QString& vChave, const QString& vSigla);
    // Puts the current row of cdsCadAux into editing.
    void AbreCadAux();

    // Reference tables from a spreadsheet the user picks (TabelasReferencia.cpp).
    // CEST: columns A to C from row 4 up to the first empty A, appended to
    // TAB_CEST. Municipalities: UF, IBGE code and name from row 3 up to the
    // first empty B; codes not yet in CIDADES are added with the next IDs and
    // the name without accents in upper case. All rows or none are stored.
    // A file that cannot be read stores nothing and throws PlanilhaError for
    // the caller's general handler to show.
    void AtualizarTabelaCest();
    void AtualizarTabelaIbge();
    // The address of a postal code, in upper case, into the four fields
    // below; all empty when the code is unknown or the lookup failed (which
    // is reported).
    void BuscarCep(const QString& vCEP);
    QString xEndereco;
    QString xBairro;
    QString xCidade;
    QString xUf;

    // Price tables and price changes (PrecosTabela.cpp). Database failures
    // reach the caller unless said otherwise.
    // Items of the open price table and how many of them have an offer price.
    int xQtdeProd = 0;
    int xQtdeOferta = 0;
    // Recounts both counters; the list is left at its end.
    void FTotaisTabPreco();
    // An offer price validated on an item: one more offer when it is above
    // zero, one fewer otherwise (zero, negative or empty).
    void FTotOfertas(const DbValue& vOferta);
    // ATIVO of every item 'S' or 'N', posted in memory only; the list is left
    // at its end.
    void FMarcarTabelaPreco(bool vAtivo);
    // Stores the current item's price into its PRECOPROD row.
    void Salvar();
    // Raises by vPercAumen % the price of every manufacturer row of every
    // product of the group, all in one transaction, under the wait window.
    // A row refused or any failure stores nothing and says which product
    // stopped it; "Rotina Concluída com sucesso" only when all was stored.
    // Loading the group's products is not caught.
    void fAumentarPreco(const QString& vCodGrupo, Currency vPercAumen);

};

// QTDE of a raw material: the value's shortest decimal form (15 significant
// digits) rounded to six decimals, ties to even.
Decimal quantidadeSeisCasas(double value);
