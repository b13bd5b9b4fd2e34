#pragma once

#include "business/CalculoNF.h"
#include "business/Currency.h"

#include <QDate>
#include <QString>

#include <functional>

class CachedDataSet;

// The suite's formulas for invoice and order values. Every money result is
// computed exactly and rounded once, R4 unless the operation names another
// rule; the operations on double do not round. Divisions by zero throw
// CurrencyError "Divisão por zero" to the caller.
class TCalculos
{
public:
    // Set by CCalcIcmsConsumFinal.
    Currency xVrFcp, xVrIcmsPartDest, xVrIcmsParRem;
    // Set by FLocalizaPercIcms (the sharing percentages also zeroed by
    // CCalcIcmsConsumFinal when a share comes out negative).
    Currency xIcms, xIcmsDest, xFCP, xPartPercDest, xPartPercRem;

    // Today's date for the sharing schedule of FLocalizaPercIcms.
    std::function<QDate()> hoje = [] { return QDate::currentDate(); };

    Currency CBaseIcms(Currency vTotalItem, Currency vAcrescimo, Currency vReducao, Currency vVlrIpi,
                       bool vIpiNaBase) const;
    Currency CBaseSubsIcms(Currency vTotalItem, Currency vAcrescimo, Currency vMva) const;
    Currency CCalcIcms(Currency vBase, Currency vAliquota) const;
    // The destination state's internal rate (or vAliquota when it has none)
    // on the ST base, less the own ICMS; may be negative.
    Currency CCalcSubsIcms(Currency vBase, Currency vAliquota, Currency vBaseSubs, const QString& vUfDestino) const;
    void CCalcIcmsConsumFinal(Currency vBase, Currency vAliqInternaDest, Currency vAliqInterestadual,
                              Currency vAliqFcp, Currency vPercPartDest);
    Currency CCalcIpi(Currency vBase, Currency vAliquota) const;
    Currency CCalcIRRF(Currency vBase, Currency vAliquota) const;
    Currency CCalcIss(Currency vValorServico, Currency vAliquota) const;
    double CCalcPrecoVenda(double vCusto, double vMargem) const;
    Currency CDescontoItem(Currency vBaseDesconto, Currency vDesconto, Currency vTotalItem) const;
    double CPerc(double vPercentual, double vTotal) const;
    // The discount's percentage of the total (R2E); above the configured limit
    // it needs an authorized user, and a refusal makes it 0.
    Currency CPercenualDesconto(Currency vTotal, Currency vDesconto) const;
    Currency CPercTotalImposto(Currency vTotalImpostos, Currency vTotalDocumento) const;
    // Shares the discount over the rows' VLR_DESC (cut to two decimals), the
    // last row taking what the cuts left over. vTabela names the items table,
    // read only when vTotalItens is 0; it must be a table of the database.
    void CRateitoDesconto(const QString& vTabela, const QString& vNrInteg, Currency vDesconto, CachedDataSet& vItens,
                          Currency vTotalItens) const;
    Currency CSaldoPgto(Currency vTotal, Currency vRecebido) const;
    Currency CTotalComissao(Currency vTotalItem, Currency vPercComissao) const;
    // The percentage of the base (R2E), subject to the limit like CPercenualDesconto.
    Currency CTotalDsconto(Currency vBaseDesconto, Currency vPercDesconto) const;
    Currency CTotalItem(Currency vQtde, Currency vPcUnit, Currency vDesconto) const;
    Currency CTotalNotaFiscal(Currency vProdutos, Currency vServicos, Currency vAcrescimo, Currency vIpi,
                              Currency vIcmsSubs, Currency vDesconto) const;
    Currency CTotalPedido(Currency vServicos, Currency vProdutos, Currency vDesconto, Currency vAcrescimo,
                          Currency vCredito, Currency vFrete) const;
    Currency CTotalServico(Currency vQtde, Currency vPcUnit) const;
    // Each row's VLR_DESC becomes its fraction of the row's PC_TOTAL.
    void fDescontoUnitario(CachedDataSet& vItens) const;
    // Runs TOTAL_PEDIDO for every order of the set, then closes it.
    void CAcertaValorPedido(CachedDataSet& vPedidos, bool vMostraProgresso) const;
    // Rates of the product and the destination state, read afresh.
    void FLocalizaPercIcms(const QString& vCodProduto, const QString& vUf);

private:
    // The configured discount limit (VENDAS/LIMITE_DESC); throws when it is not a number.
    static Currency limiteDesconto();
    // Asks for an authorized user when the percentage is above a positive limit.
    static bool descontoAutorizado(Currency vPercentual, Currency vLimite);
};

// The default ICMS tax situation of a CFOP, as stored; empty when the CFOP
// has none. Errors reach the caller.
QString fBuscaTRIBICMS(const QString& vCfop);
