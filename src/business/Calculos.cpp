/*
 * Computes taxes, discounts, commissions and totals for invoices and orders. The plain formulas
 * widen Currency to ExactNumber, work in fractions and round at the end. Others reach outside:
 * rates come from aliquotasIcms(), the discount limit from the configuration, and the row walks
 * edit the caller's data set in place. Final-consumer results stay in the object's fields, so
 * FLocalizaPercIcms has to run before CCalcIcmsConsumFinal, which may zero the sharing percentages
 * it left.
 */
#include "business/Calculos.h"

#include "business/AliquotasIcms.h"
#include "business/DmRegras.h"
#include "business/LerConfig.h"
#include "business/SenhaADM.h"
#include "business/TextFunctions.h"
#include "connection/DmConexao.h"
#include "data/CachedDataSet.h"
#include "data/DbConnection.h"
#include "data/DbError.h"
#include "data/TableColumns.h"
#include "ui/StatusWindow.h"

#include <optional>

namespace {

const ExactNumber Cem(100);

// A null field counts as 0; text that is not a money value throws CurrencyError.
Currency moneyOf(const CachedDataSet& dataSet, const QString& field)
{
    return Currency::fromDbValue(dataSet.value(field));
}

// The items table as the catalogue names it, quoted: the caller's text only
// picks a table that exists, it never becomes part of the statement.
QString itemsTable(DbConnection& connection, const QString& vTabela)
{
    const TableColumns& table = TableColumns::of(connection, vTabela);
    if (!table.exists())
        throw DbError(QStringLiteral("a tabela %1 não existe").arg(vTabela));
    return connection.dialect().quoted(table.table());
}

} // namespace

Currency TCalculos::CBaseIcms(Currency vTotalItem, Currency vAcrescimo, Currency vReducao, Currency vVlrIpi,
                              bool vIpiNaBase) const
{
    // Starting from an ExactNumber makes the whole chain exact, so R4 is the only rounding.
    // vReducao is the percentage of the value that is kept, not the part taken off: 200 + 10 at 60
    // gives 126, and 100 leaves the value whole.
    const ExactNumber valor = ExactNumber(vTotalItem) + vAcrescimo + (vIpiNaBase ? vVlrIpi : Currency());
    return R4(valor * vReducao / Cem);
}

Currency TCalculos::CBaseSubsIcms(Currency vTotalItem, Currency vAcrescimo, Currency vMva) const
{
    // The margin is added on top of the value: (100 + 10) with a vMva of 40 gives 154.
    return R4((ExactNumber(vTotalItem) + vAcrescimo) * (Cem + vMva) / Cem);
}

Currency TCalculos::CCalcIcms(Currency vBase, Currency vAliquota) const
{
    return R4(ExactNumber(vBase) * vAliquota / Cem);
}

Currency TCalculos::CCalcSubsIcms(Currency vBase, Currency vAliquota, Currency vBaseSubs,
                                  const QString& vUfDestino) const
{
    Currency aliquotaDestino = aliquotasIcms().fBuscaIcmsIntUF(vUfDestino);
    // A rate of 0 also stands for a failed read, so the fallback covers both cases.
    if (aliquotaDestino <= Currency())
        aliquotaDestino = vAliquota;
    // Each tax is rounded to four decimals before the subtraction. With base 100 at 12, ST base
    // 140 and a destination rate of 18, the result is 25.20 - 12.00 = 13.20.
    const Currency icmsProprio = R4(ExactNumber(vAliquota) * vBase / Cem);
    const Currency icmsSubsBruto = R4(ExactNumber(aliquotaDestino) * vBaseSubs / Cem);
    return icmsSubsBruto - icmsProprio;
}

void TCalculos::CCalcIcmsConsumFinal(Currency vBase, Currency vAliqInternaDest, Currency vAliqInterestadual,
                                     Currency vAliqFcp, Currency vPercPartDest)
{
    xVrFcp = R4(ExactNumber(vBase) * vAliqFcp / Cem);
    // Left unrounded so that both shares are cut from the exact difference: base 1000 with rates
    // 18 and 12 gives 60, which at 40 percent splits into 24 and 36.
    const ExactNumber diferenca = ExactNumber(vBase) * (ExactNumber(vAliqInternaDest) - vAliqInterestadual) / Cem;
    xVrIcmsPartDest = R4(diferenca * vPercPartDest / Cem);
    xVrIcmsParRem = R4(diferenca * (Cem - vPercPartDest) / Cem);
    // An internal rate below the interstate one makes the difference negative. The share and its
    // percentage are then zeroed together, so that the two fields still agree.
    if (xVrIcmsPartDest < Currency()) {
        xVrIcmsPartDest = Currency();
        xPartPercDest = Currency();
    }
    if (xVrIcmsParRem < Currency()) {
        xVrIcmsParRem = Currency();
        xPartPercRem = Currency();
    }
}

Currency TCalculos::CCalcIpi(Currency vBase, Currency vAliquota) const
{
    return R4(ExactNumber(vBase) * vAliquota / Cem);
}

Currency TCalculos::CCalcIRRF(Currency vBase, Currency vAliquota) const
{
    // Unlike CCalcIcms, a negative base or rate yields 0 here instead of a negative tax.
    if (vBase <= Currency() || vAliquota <= Currency())
        return {};
    return R4(ExactNumber(vBase) * vAliquota / Cem);
}

Currency TCalculos::CCalcIss(Currency vValorServico, Currency vAliquota) const
{
    if (vValorServico <= Currency() || vAliquota <= Currency())
        return {};
    return R4(ExactNumber(vValorServico) * vAliquota / Cem);
}

double TCalculos::CCalcPrecoVenda(double vCusto, double vMargem) const
{
    // The margin is a part of the selling price, not of the cost: cost 80 at margin 20 gives 80 /
    // 0.8 = 100. A margin of 100 has no price and throws.
    const double divisor = 1 - vMargem / 100;
    if (divisor == 0)
        throwDivisionByZero();
    return vCusto / divisor;
}

Currency TCalculos::CDescontoItem(Currency vBaseDesconto, Currency vDesconto, Currency vTotalItem) const
{
    // The ratio is rounded to four decimals before it is applied: 10 off 300 is 0.0333, so an item
    // of 100 gets 3.33, not 3.3333. A zero base throws.
    const Currency razao = Currency::divide(vDesconto, vBaseDesconto, Rounding::R4);
    return Currency::multiply(vTotalItem, razao, Rounding::R4);
}

double TCalculos::CPerc(double vPercentual, double vTotal) const
{
    return vPercentual / 100 * vTotal;
}

Currency TCalculos::CPercenualDesconto(Currency vTotal, Currency vDesconto) const
{
    // Read first, so an invalid limit setting throws even when there is no discount.
    const Currency limite = limiteDesconto();
    Currency percentual;
    // Without a discount the division is skipped, so a zero total is accepted; with one, a zero
    // total throws.
    if (!vDesconto.isZero())
        percentual = R2E(ExactNumber(vDesconto) * Cem / vTotal);
    // The limit is compared with the rounded percentage: 100.04 off 1000 is 10.004, becomes 10.00
    // and passes a limit of 10.
    return descontoAutorizado(percentual, limite) ? percentual : Currency();
}

Currency TCalculos::CPercTotalImposto(Currency vTotalImpostos, Currency vTotalDocumento) const
{
    // A zero document total throws.
    return R4(ExactNumber(vTotalImpostos) * Cem / vTotalDocumento);
}

void TCalculos::CRateitoDesconto(const QString& vTabela, const QString& vNrInteg, Currency vDesconto,
                                 CachedDataSet& vItens, Currency vTotalItens) const
{
    Currency total = vTotalItens;
    // The caller's total saves the query. The sum read here takes only the rows with APL_DESC "S",
    // while the walk below gives a discount to every row of vItens.
    if (total.isZero()) {
        DbConnection& connection = mainConnection();
        const DbResult soma = connection.execute(
            QStringLiteral("select sum(pc_total) as total from %1 where Nr_integ = ? and APL_DESC = ?")
                .arg(itemsTable(connection, vTabela)),
            {vNrInteg, QStringLiteral("S")});
        total = Currency::fromDbValue(soma.value(0, QStringLiteral("total")));
    }
    // Avoids a division by zero, and the closing adjustment needs a row to land on.
    if (total.isZero() || vItens.isEmpty())
        return;
    // Sharing 10 over three rows of 10 gives a ratio of 0.3333 and 3.33 per row. The sum is 9.99,
    // so the last row ends with 3.34.
    const Currency razao = Currency::divide(vDesconto, total, Rounding::R4);
    const QString campo = QStringLiteral("VLR_DESC");
    Currency soma;
    for (vItens.first(); !vItens.eof(); vItens.next()) {
        vItens.edit();
        vItens.setValue(campo, T2(ExactNumber(moneyOf(vItens, QStringLiteral("qtde")))
                                  * moneyOf(vItens, QStringLiteral("pc_unit")) * razao)
                                   .toDbValue());
        vItens.post();
        soma += moneyOf(vItens, campo);
    }
    // The cuts leave the sum short (or over) by a few cents: the last row,
    // where the walk ended, takes the difference.
    if (soma != vDesconto) {
        vItens.edit();
        vItens.setValue(campo, (moneyOf(vItens, campo) + (vDesconto - soma)).toDbValue());
        vItens.post();
    }
}

Currency TCalculos::CSaldoPgto(Currency vTotal, Currency vRecebido) const
{
    return vTotal - vRecebido;
}

Currency TCalculos::CTotalComissao(Currency vTotalItem, Currency vPercComissao) const
{
    return R4(ExactNumber(vPercComissao) / Cem * vTotalItem);
}

Currency TCalculos::CTotalDsconto(Currency vBaseDesconto, Currency vPercDesconto) const
{
    // The amount is rounded to cents, but the limit is tested against the percentage as given. A
    // refusal drops the whole discount rather than lowering it to the limit.
    const Currency desconto = R2E(ExactNumber(vPercDesconto) * vBaseDesconto / Cem);
    return descontoAutorizado(vPercDesconto, limiteDesconto()) ? desconto : Currency();
}

Currency TCalculos::CTotalItem(Currency vQtde, Currency vPcUnit, Currency vDesconto) const
{
    // vDesconto is an amount for the whole line, taken off once: 3 at 10 less 5 gives 25. R2T
    // sends an exact half cent to the even cent, so 0.485 becomes 0.48.
    return R2T(ExactNumber(vQtde) * vPcUnit - vDesconto);
}

Currency TCalculos::CTotalNotaFiscal(Currency vProdutos, Currency vServicos, Currency vAcrescimo, Currency vIpi,
                                     Currency vIcmsSubs, Currency vDesconto) const
{
    // Plain sums of Currency need no rounding; a sum beyond its range throws.
    return vProdutos + vServicos + vAcrescimo + vIpi + vIcmsSubs - vDesconto;
}

Currency TCalculos::CTotalPedido(Currency vServicos, Currency vProdutos, Currency vDesconto, Currency vAcrescimo,
                                 Currency vCredito, Currency vFrete) const
{
    // Rounded to cents once, after the discount and the credit are taken off.
    return R2T(ExactNumber(vServicos) + vProdutos + vAcrescimo + vFrete - vDesconto - vCredito);
}

Currency TCalculos::CTotalServico(Currency vQtde, Currency vPcUnit) const
{
    // Keeps four decimals, where CTotalItem rounds to cents.
    return Currency::multiply(vQtde, vPcUnit, Rounding::R4);
}

void TCalculos::fDescontoUnitario(CachedDataSet& vItens) const
{
    for (vItens.first(); !vItens.eof(); vItens.next()) {
        const Currency total = moneyOf(vItens, QStringLiteral("PC_TOTAL"));
        // A row without a positive total is skipped and keeps its VLR_DESC as an amount.
        if (total <= Currency())
            continue;
        vItens.edit();
        // An amount of 5 on a total of 50 becomes 0.1. The field is overwritten, so a second run
        // over the same rows would divide the fraction again.
        vItens.setValue(QStringLiteral("VLR_DESC"),
                        Currency::divide(moneyOf(vItens, QStringLiteral("VLR_DESC")), total, Rounding::R4).toDbValue());
        vItens.post();
    }
}

void TCalculos::CAcertaValorPedido(CachedDataSet& vPedidos, bool vMostraProgresso) const
{
    DbConnection& connection = mainConnection();
    const QString statement = connection.dialect().procedureStatement(
        QStringLiteral("TOTAL_PEDIDO"), 1, {{QStringLiteral("VPCTOTAL"), QStringLiteral("numeric(18,2)")}});
    // Stays empty unless progress is wanted; being a local, it also takes the window away when a
    // statement throws.
    std::optional<ui::StatusWindow> status;
    if (vMostraProgresso) {
        status.emplace(QStringLiteral("Aguarde... Calculando Totais do Pedido."));
        status->setMaximum(vPedidos.recordCount());
    }
    qint64 feitos = 0;
    for (vPedidos.first(); !vPedidos.eof(); vPedidos.next()) {
        connection.execute(statement, {vPedidos.text(QStringLiteral("nrinteg"))});
        if (status)
            status->setPosition(++feitos);
    }
    status.reset();
    // The caller has to open the set again before reading it.
    vPedidos.close();
}

void TCalculos::FLocalizaPercIcms(const QString& vCodProduto, const QString& vUf)
{
    AliquotasIcms& fonte = aliquotasIcms();
    const AliquotasIcms::DoEstado estado = fonte.aliquotasDoEstado(vUf);
    const Currency percProduto = fonte.icmsDoProduto(vCodProduto);
    // The product's own rate wins over the state's when it is positive.
    xIcms = percProduto > Currency() ? percProduto : estado.icmsEmissao;
    xIcmsDest = estado.icmsInterno;
    xFCP = estado.fcp;

    // The interstate difference moved to the destination state year by year.
    struct Partilha
    {
        int ano;
        int destino;
        int remetente;
    };
    static constexpr Partilha Transicao[] = {{2016, 40, 60}, {2017, 60, 40}, {2018, 80, 20}};
    // Default for a year outside the table: everything goes to the destination. In 2017 the loop
    // replaces it with 60 and 40.
    xPartPercDest = Currency::fromWhole(100);
    xPartPercRem = Currency();
    const int ano = hoje().year();
    for (const Partilha& p : Transicao) {
        if (p.ano == ano) {
            xPartPercDest = Currency::fromWhole(p.destino);
            xPartPercRem = Currency::fromWhole(p.remetente);
        }
    }
}

Currency TCalculos::limiteDesconto()
{
    const QString texto = fLerConfig(QStringLiteral("VENDAS"), QStringLiteral("LIMITE_DESC")).trimmed();
    // Only the workstation's own decimal separator makes a number.
    const QChar separador = workstationDecimalSeparator();
    const QChar outro = separador == u',' ? u'.' : u',';
    // With a comma as the separator, "7.5" is refused instead of being read as some other limit.
    const auto limite = texto.contains(outro) ? std::nullopt : Currency::tryParse(texto);
    if (!limite)
        throw CurrencyError(QStringLiteral("'%1' não é um valor monetário válido").arg(texto).toStdString());
    return *limite;
}

bool TCalculos::descontoAutorizado(Currency vPercentual, Currency vLimite)
{
    // A limit of 0 or less means no limit, and a percentage equal to the limit passes: with 10,
    // only 10.01 and above ask for the password.
    if (vLimite <= Currency() || vPercentual <= vLimite)
        return true;
    return fSenhaADM(QStringLiteral("ADM"));
}

QString fBuscaTRIBICMS(const QString& vCfop)
{
    // This auxiliary set is shared through dmRegras: its previous statement and rows are lost, and
    // it stays open on return.
    CachedDataSet& aux = dmRegras->cdsAux;
    aux.close();
    aux.setCommandText(QStringLiteral("select * from CFOP where codigo = :codigo"));
    aux.setParam(QStringLiteral("codigo"), vCfop.trimmed());
    aux.open();
    // Trimming serves only to detect a blank value; the field is returned with its spaces.
    if (aux.isEmpty() || aux.text(QStringLiteral("TRIB_ICMS")).trimmed().isEmpty())
        return {};
    return aux.text(QStringLiteral("TRIB_ICMS"));
}
