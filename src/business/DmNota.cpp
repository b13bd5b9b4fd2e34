/*
 * Holds the views of an invoice and keeps its amounts in step while fields change. Rules on item
 * fields recompute the item's total, taxes and tax substitution; posting, cancelling or deleting
 * an item leads to RecalculaTotais, which rebuilds the header from the item sums and then adds the
 * services and withheld tax kept on the header. The same recount runs before the header is
 * applied. Header and items are shared state: the methods work on the current row of each view, so
 * the right row must be current before they are called.
 */
#include "business/DmNota.h"

#include "business/Cadastro.h"
#include "business/Calculos.h"
#include "business/GeraNumeros.h"
#include "business/GravaRegistros.h"
#include "business/LerConfig.h"
#include "business/LibraryValues.h"
#include "business/SharedMessages.h"
#include "data/DbError.h"

#include <QLocale>

#include <utility>

TdmNota* dmNota = nullptr;

namespace {

// A NULL field reads as zero, so the formulas treat an amount not filled in like a zero one. A
// value that cannot become money throws CurrencyError.
Currency money(const CachedDataSet& dataSet, const QString& field)
{
    return Currency::fromDbValue(dataSet.value(field));
}

// Stored as a decimal with the four places of Currency, so writing an amount and reading it back
// through money loses no digits.
void setMoney(CachedDataSet& dataSet, const QString& field, Currency value)
{
    dataSet.setValue(field, value.toDbValue());
}

// Item sums and the header column each one feeds, in the order they are copied.
struct SomaItens
{
    // Name under which the sum is registered on cdsItensNF and later asked for by TotalizaItens.
    const char* soma;
    // Item column that is added up.
    const char* campoItem;
    // Header column in NOTAS that receives the sum.
    const char* campoNota;
};
// One table drives both the registration in the constructor and the copy in TotalizaItens, so the
// two cannot drift apart. Item and header names are listed separately because they may differ:
// VR_COF feeds VR_COFINS, and VRFCPDEST feeds TOTALICMSFCP.
constexpr SomaItens somasItens[] = {
    {"totalProdutos", "BASE_PROD", "VLR_TOT_PR"},
    {"totalServicos", "BASE_SERV", "VLR_TOT_SE"},
    {"totalDesconto", "VLR_DESC", "TOT_DESC"},
    {"totalBaseIcms", "BASE_ICMS", "BASE_ICMS"},
    {"totalIcms", "VLR_ICMS", "VLR_ICMS"},
    {"totalIpi", "VLR_IPI", "VLR_IPI"},
    {"totalBaseIcmsSubs", "BASE_SUBS", "TBASE_SUBS"},
    {"totalIcmsSubs", "ICMS_SUBS", "TICMS_SUBS"},
    {"TotalPesoLiqu", "PESO_LIQ", "PESO_LIQ"},
    {"TotalPesoBrut", "PESO_BRU", "PESO_BRU"},
    {"TotalPis", "VR_PIS", "VR_PIS"},
    {"TotalCofins", "VR_COF", "VR_COFINS"},
    {"totalFCP", "VRFCPDEST", "TOTALICMSFCP"},
    {"totalIcmsDest", "VRICMSPARCDEST", "TOTALICMSDEST"},
    {"totalICMSRem", "VRICMSPARCREM", "TOTALICMSREMET"},
};

// A sum as a money value: 0 unless it is above zero.
Currency positiveSum(const DbValue& sum)
{
    // A NULL sum becomes 0 and so does a negative one: a sum of -5.00 reaches the header as 0, not
    // as -5.00.
    const Currency value = sum.isNull() ? Currency() : Currency::fromDbValue(sum);
    return value > Currency() ? value : Currency();
}

// The scale follows Currency::Scale so that a column made here can hold every decimal of a money
// value.
DataSetField moneyField(const char* name)
{
    DataSetField f;
    f.name = QString::fromLatin1(name);
    f.type = DbType::Decimal;
    f.scale = Currency::Scale;
    return f;
}

DataSetField textField(const char* name, int width)
{
    DataSetField f;
    f.name = QString::fromLatin1(name);
    f.type = DbType::Text;
    f.width = width;
    return f;
}

// For types described without a width or a scale; both keep the defaults of DataSetField.
DataSetField otherField(const char* name, DbType type)
{
    DataSetField f;
    f.name = QString::fromLatin1(name);
    f.type = type;
    return f;
}

} // namespace

// cdsDemSubsTrib is built without a connection because its columns come from DemonstSusbTrib and
// not from a query. The sums have to be registered here under the names TotalizaItens uses, or the
// recount would have nothing to copy.
TdmNota::TdmNota()
    : ConnectedModule("TdmNota"),
      cdsAux2(QStringLiteral("cdsAux2"), &connection()),
      cdsALIcms(QStringLiteral("cdsALIcms"), &connection()),
      cdsLocProduto(QStringLiteral("cdsLocProduto"), &connection()),
      cdsNotas(QStringLiteral("cdsNotas"), &connection()),
      cdsItensNF(QStringLiteral("cdsItensNF"), &connection()),
      cdsItensNf_Aux(QStringLiteral("cdsItensNf_Aux"), &connection()),
      cdsDemSubsTrib(QStringLiteral("cdsDemSubsTrib")),
      cdsCadMDF(QStringLiteral("cdsCadMDF"), &connection())
{
    publish();
    cdsALIcms.setCommandText(QStringLiteral("select uf, icms_emis, iva, ICMS_INT, fcp from icms where uf = :uf"));
    cdsLocProduto.setCommandText(QStringLiteral(
        "select codigo, descricao, trib_icms, perc_icms, ipi, ncm, origem, perc_subs, redu7, redu12, redu18,"
        " unidade, mod_pis, mod_cofins, cfop from produto where codigo = :codigo"));

    cdsNotas.setCommandText(QStringLiteral("select * from NOTAS where NR_INTEG = :NR_INTEG"));
    // Product codes repeat across product types, so the tax burden is read by
    // a subselect that cannot multiply the item rows.
    cdsItensNF.setCommandText(QStringLiteral(
        "select i.*, (select max(p.IMPOSTO) from PRODUTO p where p.CODIGO = i.COD_PRO) as IMPOSTO"
        " from ITENS_NF i where i.NR_INTEG = :NR_INTEG order by i.ITEM"));
    // IMPOSTO belongs to PRODUTO, not to ITENS_NF, so the table to update is named and the column
    // is marked as display only.
    cdsItensNF.setUpdateTable(QStringLiteral("ITENS_NF"));
    cdsItensNF.setDisplayOnly(QStringLiteral("IMPOSTO"));
    // The item query takes its NR_INTEG from the current invoice, as the auxiliary query below
    // does.
    cdsItensNF.setMaster(&cdsNotas);
    cdsItensNf_Aux.setCommandText(QStringLiteral("select * from ITENSNF_AUX where NR_INTEG = :NR_INTEG"));
    cdsItensNf_Aux.setMaster(&cdsNotas);
    cdsCadMDF.setCommandText(QStringLiteral("select * from MDF where NR_MDF = :NR_MDF"));

    for (const SomaItens& soma : somasItens)
        cdsItensNF.addSum(QString::fromLatin1(soma.soma), QString::fromLatin1(soma.campoItem));
    // Kept outside somasItens because TotalizaItens copies it to no header column.
    cdsItensNF.addSum(QStringLiteral("totalCredIcms"), QStringLiteral("CRED_ICMS"));
    // Tax burden of the items, with IMPOSTO as a percentage of PC_TOTAL. A row lacking either
    // value adds nothing instead of counting as an error.
    cdsItensNF.addSum(QStringLiteral("TotalImp"), [](const RecordView& row) -> DbValue {
        const DbValue imposto = row.value(QStringLiteral("IMPOSTO"));
        const DbValue total = row.value(QStringLiteral("PC_TOTAL"));
        if (imposto.isNull() || total.isNull())
            return {};
        // Multiplied and divided exactly, then rounded once: 33.33 at 13.45 gives 448.2885 / 100 =
        // 4.482885, stored as 4.4829.
        return R4(ExactNumber(Currency::fromDbValue(total)) * Currency::fromDbValue(imposto) / 100).toDbValue();
    });
    // Comes from the auxiliary rows, so it is copied apart from the item sums and only while that
    // view is open.
    cdsItensNf_Aux.addSum(QStringLiteral("totFcpSt"), QStringLiteral("VERFCP_ST"));

    instalaRegrasItem();
    instalaRegrasCabecalho();
    instalaPedidos();
    // Whatever path led to the save, the header stored is a recount of the
    // items stored with it; when the totals already hold, this changes nothing.
    cdsNotas.beforeApply = [this](CachedDataSet&) { recalculaSeHouverItens(); };
    // Makes this module the source of ICMS rates, which aliquotasDoEstado and icmsDoProduto
    // answer. The registration holds a plain pointer, so it must be withdrawn before the object
    // goes.
    setAliquotasIcms(this);

    for (CachedDataSet* dataSet : {&cdsAux2, &cdsALIcms, &cdsLocProduto, &cdsNotas, &cdsItensNF, &cdsItensNf_Aux,
                                   &cdsDemSubsTrib, &cdsCadMDF})
        own(*dataSet);
}

TdmNota::~TdmNota()
{
    // The body of a destructor runs before the members are destroyed, so the rate source is
    // withdrawn while its views still exist. Without this, a later rate lookup would reach a
    // destroyed object.
    setAliquotasIcms(nullptr);
}

AliquotasIcms::DoEstado TdmNota::aliquotasDoEstado(const QString& uf)
{
    // Closed before the parameter changes so that opening it runs the query for the new state
    // instead of keeping the previous row.
    cdsALIcms.close();
    cdsALIcms.setParam(QStringLiteral("uf"), uf);
    cdsALIcms.open();
    if (cdsALIcms.isEmpty())
        return {};
    // The values are matched to the members of DoEstado by position, so this order must follow the
    // order of declaration there. A state without a row has already returned the empty result.
    return {money(cdsALIcms, QStringLiteral("icms_emis")), money(cdsALIcms, QStringLiteral("ICMS_INT")),
            money(cdsALIcms, QStringLiteral("fcp"))};
}

// A product without a row gives a rate of 0, as does one whose perc_icms is NULL, so the caller
// cannot tell them apart. The view stays open on the product found.
Currency TdmNota::icmsDoProduto(const QString& codigo)
{
    cdsLocProduto.close();
    cdsLocProduto.setParam(QStringLiteral("codigo"), codigo);
    cdsLocProduto.open();
    return cdsLocProduto.isEmpty() ? Currency() : money(cdsLocProduto, QStringLiteral("perc_icms"));
}

// A failing lookup is shown to the user and gives 0, the same value as a state without a row.
// Callers therefore go on with a zero rate and get no exception.
Currency TdmNota::fBuscaIcmsIntUF(const QString& uf)
{
    try {
        cdsAux2.close();
        cdsAux2.setCommandText(QStringLiteral("select ICMS_INT from ICMS where UF = :uf"));
        cdsAux2.setParam(QStringLiteral("uf"), uf);
        cdsAux2.open();
        const Currency rate = cdsAux2.isEmpty() ? Currency() : Currency::fromDbValue(cdsAux2.value(QStringLiteral("ICMS_INT")));
        cdsAux2.close();
        return rate;
    } catch (const std::exception&) {
        // The failure may come after the open, so the shared view is closed here too and not left
        // on a half-finished lookup.
        cdsAux2.close();
        sharedMessages().information(QStringLiteral("Erro na função de buscar o ICMS. Verifique"));
        return {};
    }
}

// --- item rules -----------------------------------------------------------------

void TdmNota::instalaRegrasItem()
{
    // Captures nothing and takes the item as an argument, so the rules below can hold their own
    // copy after this method has returned.
    const auto totalItem = [](CachedDataSet& item) {
        setMoney(item, QStringLiteral("PC_TOTAL"),
                 TCalculos().CTotalItem(money(item, QStringLiteral("QTDE")), money(item, QStringLiteral("PC_UNIT")),
                                        money(item, QStringLiteral("VLR_DESC"))));
    };
    // The order matters: diferencaInterestadual takes its base from PC_TOTAL, which totalItem has
    // just rewritten.
    const auto quantidadeOuPreco = [this, totalItem](CachedDataSet& item) {
        totalItem(item);
        diferencaInterestadual();
    };
    cdsItensNF.setRule(QStringLiteral("QTDE"), quantidadeOuPreco);
    cdsItensNF.setRule(QStringLiteral("PC_UNIT"), quantidadeOuPreco);
    // The new total must be in place first, since recalculaImpostos takes the tax bases from
    // PC_TOTAL.
    cdsItensNF.setRule(QStringLiteral("VLR_DESC"), [this, totalItem](CachedDataSet& item) {
        totalItem(item);
        recalculaImpostos();
    });
    // The reduction, like the substitution percentage below, leaves PC_TOTAL as it is, so going
    // through the taxes is enough.
    cdsItensNF.setRule(QStringLiteral("REDUCAO"), [this](CachedDataSet&) { recalculaImpostos(); });
    cdsItensNF.setRule(QStringLiteral("PERC_SUBS"), [this](CachedDataSet&) { recalculaImpostos(); });
    // The closing false is the argument that CalculaImpostosNota calls vIpiNaBase: on this path
    // the IPI is passed along but not asked for in the base.
    cdsItensNF.setRule(QStringLiteral("VLR_ACRES"), [](CachedDataSet& item) {
        setMoney(item, QStringLiteral("BASE_ICMS"),
                 TCalculos().CBaseIcms(money(item, QStringLiteral("PC_TOTAL")), money(item, QStringLiteral("VLR_ACRES")),
                                       money(item, QStringLiteral("REDUCAO")), money(item, QStringLiteral("VLR_IPI")),
                                       false));
    });
    // A new rate leaves the base untouched, so just the tax value is worked out again.
    cdsItensNF.setRule(QStringLiteral("PERC_ICMS"), [](CachedDataSet& item) {
        setMoney(item, QStringLiteral("VLR_ICMS"),
                 TCalculos().CCalcIcms(money(item, QStringLiteral("BASE_ICMS")), money(item, QStringLiteral("PERC_ICMS"))));
    });
    // Covers a base typed by hand as well: the tax follows the new base at the item's current
    // rate, then the interstate shares are refreshed.
    cdsItensNF.setRule(QStringLiteral("BASE_ICMS"), [this](CachedDataSet& item) {
        setMoney(item, QStringLiteral("VLR_ICMS"),
                 TCalculos().CCalcIcms(money(item, QStringLiteral("BASE_ICMS")), money(item, QStringLiteral("PERC_ICMS"))));
        diferencaInterestadual();
    });
    // The substituted tax depends on this base, and calculaSubstituicao ends by rebuilding the
    // header totals.
    cdsItensNF.setRule(QStringLiteral("BASE_SUBS"), [this](CachedDataSet&) { calculaSubstituicao(); });
    // The sums count an edited row with its new values, so giving up an edit
    // rebuilds the totals just as posting one does; so does a deletion.
    const auto recalcula = [this](CachedDataSet&) { recalculaSeHouverItens(); };
    cdsItensNf_Aux.afterPost = recalcula;
    cdsItensNf_Aux.afterCancel = recalcula;
    cdsItensNf_Aux.afterDelete = recalcula;
    cdsItensNF.afterPost = [this](CachedDataSet&) {
        // Once the item is posted, the auxiliary values written during its edit are final, so the
        // saved ones are dropped. Keeping them would let a later cancel bring back values from an
        // older edit.
        m_auxiliarAntes.reset();
        recalculaSeHouverItens();
    };
    cdsItensNF.afterCancel = [this](CachedDataSet&) {
        // Restored before the recount, because TOTALFCP_ST is summed from the auxiliary rows and
        // would otherwise still hold the abandoned values.
        restauraAuxiliar();
        recalculaSeHouverItens();
    };
    cdsItensNF.afterDelete = [this](CachedDataSet&) {
        // With the item gone there is no edit left to undo.
        m_auxiliarAntes.reset();
        recalculaSeHouverItens();
    };
}

// Undoes what calculaSubstituicao posted to the auxiliary row during an item edit that was then
// cancelled. Does nothing when no values were saved.
void TdmNota::restauraAuxiliar()
{
    if (!m_auxiliarAntes)
        return;
    // The member is emptied before anything else, so the saved values are used at most once, even
    // when the check below gives up or the post fails.
    const AuxiliarAntesDaEdicao antes = *std::exchange(m_auxiliarAntes, std::nullopt);
    CachedDataSet& aux = cdsItensNf_Aux;
    // The row is found again by ID because the view may have moved since. If the view is closed,
    // in the middle of another edit or no longer has the row, the saved values are discarded.
    if (!aux.active() || aux.state() != CachedDataSet::State::Browse || !aux.locate({QStringLiteral("ID")}, {antes.id}))
        return;
    aux.edit();
    aux.setValue(QStringLiteral("BCFCP_ST"), antes.baseFcpSt);
    aux.setValue(QStringLiteral("VERFCP_ST"), antes.valorFcpSt);
    // Posting reaches the afterPost handler of this view, which recounts the totals with the
    // restored values.
    aux.post();
}

// For a total that is given and not worked out from quantity, price and discount. It is stored
// first, as both calls after it read PC_TOTAL from the item.
void TdmNota::DefineTotalItem(Currency vTotal)
{
    setMoney(cdsItensNF, QStringLiteral("PC_TOTAL"), vTotal);
    diferencaInterestadual();
    recalculaImpostos();
}

// Fills the item's shares of the interstate ICMS difference. It reads the header as well as the
// item, so both must be on the right row.
void TdmNota::diferencaInterestadual()
{
    CachedDataSet& item = cdsItensNF;
    // Applies when INDFINAL is S and the CFOP starts with 6, the group of outgoing operations to
    // another state. On other invoices the three share fields keep what they hold.
    if (cdsNotas.text(QStringLiteral("INDFINAL")).trimmed() != QLatin1String("S")
        || !cdsNotas.text(QStringLiteral("CFOP")).startsWith(QLatin1Char('6')))
        return;
    const Currency base = money(item, QStringLiteral("PC_TOTAL")) + money(item, QStringLiteral("VLR_FRETE"))
                          + money(item, QStringLiteral("VLR_ACRES")) - money(item, QStringLiteral("VLR_DESC"));
    TCalculos calculos;
    // The results are left in members of calculos and not returned, so the three values below must
    // be read from this same object after the call.
    calculos.CCalcIcmsConsumFinal(base, money(item, QStringLiteral("PERCICMSDEST")),
                                  money(item, QStringLiteral("PERC_ICMS")), money(item, QStringLiteral("PERC_FCP")),
                                  money(item, QStringLiteral("PERCICMSPART")));
    setMoney(item, QStringLiteral("VRFCPDEST"), calculos.xVrFcp);
    setMoney(item, QStringLiteral("VRICMSPARCDEST"), calculos.xVrIcmsPartDest);
    setMoney(item, QStringLiteral("VRICMSPARCREM"), calculos.xVrIcmsParRem);
}

// Each tax is guarded by its own global switch; with a switch off, the field keeps its stored
// value, which the later steps still read.
void TdmNota::recalculaImpostos()
{
    CachedDataSet& item = cdsItensNF;
    TCalculos calculos;
    if (gIpi)
        setMoney(item, QStringLiteral("VLR_IPI"),
                 calculos.CCalcIpi(money(item, QStringLiteral("PC_TOTAL")), money(item, QStringLiteral("PERC_IPI"))));
    // Comes after the IPI because VLR_IPI is one of its inputs; in the opposite order the base
    // would be worked out with the previous IPI.
    if (gIcms)
        setMoney(item, QStringLiteral("BASE_ICMS"),
                 calculos.CBaseIcms(money(item, QStringLiteral("PC_TOTAL")), money(item, QStringLiteral("VLR_ACRES")),
                                    money(item, QStringLiteral("REDUCAO")), money(item, QStringLiteral("VLR_IPI")), false));
    if (gIcmsSubs)
        setMoney(item, QStringLiteral("BASE_SUBS"),
                 calculos.CBaseSubsIcms(money(item, QStringLiteral("PC_TOTAL")), money(item, QStringLiteral("VLR_ACRES")),
                                        money(item, QStringLiteral("PERC_SUBS"))));
}

// Works out the item's substituted ICMS and the FCP of its auxiliary row, then rebuilds the
// header. The item's own base and rate are used when above zero; otherwise substitutes are found
// without being written to the item.
void TdmNota::calculaSubstituicao()
{
    CachedDataSet& item = cdsItensNF;
    const QString uf = cdsNotas.text(QStringLiteral("UF"));
    TCalculos calculos;
    // Must run before xIcms is read: the rate it leaves there stands in when the item has none.
    calculos.FLocalizaPercIcms(item.text(QStringLiteral("COD_PRO")), uf);
    Currency basePropria = money(item, QStringLiteral("BASE_ICMS"));
    // A base of zero or less counts as not filled in and is worked out from the total, surcharge,
    // reduction and IPI. It stays in a local, so BASE_ICMS on the item does not change.
    if (basePropria <= Currency())
        basePropria = calculos.CBaseIcms(money(item, QStringLiteral("PC_TOTAL")), money(item, QStringLiteral("VLR_ACRES")),
                                         money(item, QStringLiteral("REDUCAO")), money(item, QStringLiteral("VLR_IPI")),
                                         false);
    Currency aliquotaPropria = money(item, QStringLiteral("PERC_ICMS"));
    if (aliquotaPropria <= Currency())
        aliquotaPropria = calculos.xIcms;

    CachedDataSet& aux = cdsItensNf_Aux;
    // True when there is a row to work on: one being typed, or the current row of a view that is
    // not empty. With neither, the FCP step is skipped.
    const bool auxAtual = aux.active() && (aux.state() != CachedDataSet::State::Browse || !aux.isEmpty());
    if (auxAtual && money(aux, QStringLiteral("PERFCP_ST")) > Currency()) {
        // Tells whether the edit is opened here. A row already being edited, as FAbreNotasAux
        // leaves it, just receives the values, and posting it remains with whoever opened it.
        const bool editado = aux.state() == CachedDataSet::State::Browse;
        // Posted at once below, so an item edit given up later must put it back.
        if (editado && item.state() != CachedDataSet::State::Browse && !m_auxiliarAntes)
            m_auxiliarAntes = AuxiliarAntesDaEdicao{aux.value(QStringLiteral("ID")), aux.value(QStringLiteral("BCFCP_ST")),
                                                    aux.value(QStringLiteral("VERFCP_ST"))};
        if (editado)
            aux.edit();
        // Written first because the next statement reads BCFCP_ST back from the row. A base of
        // 250.00 with PERFCP_ST at 2 gives 250 × 2 / 100 = 5.00.
        aux.setValue(QStringLiteral("BCFCP_ST"), item.value(QStringLiteral("BASE_SUBS")));
        setMoney(aux, QStringLiteral("VERFCP_ST"),
                 R4(ExactNumber(money(aux, QStringLiteral("BCFCP_ST"))) * money(aux, QStringLiteral("PERFCP_ST")) / 100));
        if (editado)
            aux.post();
    }
    // Stored before the recount, since ICMS_SUBS feeds TICMS_SUBS and through it the invoice
    // total.
    setMoney(item, QStringLiteral("ICMS_SUBS"),
             calculos.CCalcSubsIcms(basePropria, aliquotaPropria, money(item, QStringLiteral("BASE_SUBS")), uf));
    RecalculaTotais();
}

// --- header rules -----------------------------------------------------------------

void TdmNota::instalaRegrasCabecalho()
{
    // The services typed on the header and the tax withheld are part of the
    // totals for good: rebuilding them from scratch keeps them there when an
    // item changes later, and assigning one twice counts it once.
    cdsNotas.setRule(QStringLiteral("PC_TOTALS"), [this](CachedDataSet&) { RecalculaTotais(); });
    // VLR_ISS enters neither the invoice total nor the net value, so no recount follows.
    cdsNotas.setRule(QStringLiteral("PERC_ISS"), [](CachedDataSet& nota) {
        setMoney(nota, QStringLiteral("VLR_ISS"),
                 TCalculos().CCalcIss(money(nota, QStringLiteral("PC_TOTALS")), money(nota, QStringLiteral("PERC_ISS"))));
    });
    // The withheld tax is taken on the services typed on the header, PC_TOTALS, not on the service
    // sum of the items. RecalculaTotais then counts VLR_IR among the discounts.
    cdsNotas.setRule(QStringLiteral("IRRF_RET"), [](CachedDataSet& nota) {
        setMoney(nota, QStringLiteral("VLR_IR"),
                 TCalculos().CCalcIRRF(money(nota, QStringLiteral("PC_TOTALS")), money(nota, QStringLiteral("IRRF_RET"))));
    });
    cdsNotas.setRule(QStringLiteral("VLR_IR"), [this](CachedDataSet&) { RecalculaTotais(); });
    // The weight of a volume is read before the quantity is stored, so that
    // a missing or unreadable setting leaves the quantity as it was.
    auto pesoVolume = std::make_shared<double>(0);
    // The validator and the rule below share one holder for the weight; both keep it alive after
    // this method returns, and the rule relies on the validator having filled it.
    cdsNotas.setValidator(QStringLiteral("QTDE_VOL"), [pesoVolume](CachedDataSet&, const DbValue&) {
        const QString texto = fLerConfig(QStringLiteral("NOTAS"), QStringLiteral("PESO_VOLUME"));
        bool ok = false;
        // Read by the application's default locale, so the decimal separator expected in the
        // setting depends on it: under Brazilian Portuguese, 1,5 is one and a half.
        const double peso = QLocale().toDouble(texto.trimmed(), &ok);
        if (!ok)
            throw CurrencyError(QStringLiteral("'%1' não é um número válido").arg(texto).toStdString());
        *pesoVolume = peso;
    });
    cdsNotas.setRule(QStringLiteral("QTDE_VOL"), [pesoVolume](CachedDataSet& nota) {
        nota.setValue(QStringLiteral("PESO_BRU"),
                      TCalculoNF().CalculaPesoBruto(money(nota, QStringLiteral("PESO_LIQ")).toDouble(), *pesoVolume,
                                                    money(nota, QStringLiteral("QTDE_VOL")).toDouble()));
    });
}

// Overwrites the header columns with the item sums, which is what makes a recount repeatable. The
// header is left in edit state, so posting it is up to the caller.
void TdmNota::TotalizaItens()
{
    cdsNotas.edit();
    for (const SomaItens& soma : somasItens)
        setMoney(cdsNotas, QString::fromLatin1(soma.campoNota),
                 positiveSum(cdsItensNF.sum(QString::fromLatin1(soma.soma))));
    // Rows not read are not rows missing: the stored total stands.
    if (cdsItensNf_Aux.active())
        setMoney(cdsNotas, QStringLiteral("TOTALFCP_ST"), positiveSum(cdsItensNf_Aux.sum(QStringLiteral("totFcpSt"))));
}

void TdmNota::recalculaSeHouverItens()
{
    // Items not read cannot be counted, and counting none would zero the
    // stored totals of an invoice whose header alone was changed; with no
    // header row (deleted), editing would start a new one.
    if (cdsNotas.active() && !cdsNotas.isEmpty() && cdsItensNF.active())
        RecalculaTotais();
}

// The steps build on each other: item sums first, then the header's own amounts, then the total,
// then the net value. With item services of 50 and PC_TOTALS of 200, VLR_TOT_SE becomes 250; a
// second run starts again from 50 and gives 250, not 450.
void TdmNota::RecalculaTotais()
{
    TotalizaItens();
    // Reads the header when called, so the two lines below see the sums TotalizaItens has just
    // stored.
    const auto valor = [this](const char* campo) { return money(cdsNotas, QString::fromLatin1(campo)); };
    setMoney(cdsNotas, QStringLiteral("VLR_TOT_SE"), valor("VLR_TOT_SE") + valor("PC_TOTALS"));
    // The withheld tax joins the discounts and so lowers the invoice total: discounts of 10 and
    // VLR_IR of 3 give TOT_DESC 13.
    setMoney(cdsNotas, QStringLiteral("TOT_DESC"), valor("TOT_DESC") + valor("VLR_IR"));
    CalculoTotalNota();
    CalculaLiquido();
}

// Expects the totals on the header to be complete already. The FCP alone is brought to two
// decimals, half to even, and the others enter with all four: 5.005 counts as 5.00, and with
// products 1000, services 250, IPI 50, substitution 80 and discounts 13 the total is 1372.
void TdmNota::CalculoTotalNota()
{
    const auto valor = [this](const char* campo) { return money(cdsNotas, QString::fromLatin1(campo)); };
    setMoney(cdsNotas, QStringLiteral("VLR_TOT_NF"),
             R2E(valor("TOTALFCP_ST")) + valor("VLR_TOT_PR") + valor("VLR_TOT_SE") + valor("TOT_ACRES")
                 + valor("VLR_IPI") + valor("TICMS_SUBS") - valor("TOT_DESC"));
}

// Starts from the stored VLR_TOT_NF, so it must follow CalculoTotalNota. A total of 1372 with
// VRDES_FIN of 22 leaves 1350; that discount is not part of TOT_DESC.
void TdmNota::CalculaLiquido()
{
    setMoney(cdsNotas, QStringLiteral("VLR_LIQ"),
             money(cdsNotas, QStringLiteral("VLR_TOT_NF")) - money(cdsNotas, QStringLiteral("VRDES_FIN")));
}

// Works from its arguments and not from the item's fields, and does not look at the global tax
// switches. The IPI and the base are carried in locals from one step to the next, so the item is
// written but never read back.
void TdmNota::CalculaImpostosNota(Currency vTotal, Currency vAcrescimo, Currency vReducao, Currency vPercIcms,
                                  Currency vPercIpi, bool vIpiNaBase)
{
    TCalculos calculos;
    const Currency ipi = calculos.CCalcIpi(vTotal, vPercIpi);
    setMoney(cdsItensNF, QStringLiteral("VLR_IPI"), ipi);
    const Currency base = calculos.CBaseIcms(vTotal, vAcrescimo, vReducao, ipi, vIpiNaBase);
    setMoney(cdsItensNF, QStringLiteral("BASE_ICMS"), base);
    // Written after BASE_ICMS on purpose: the rule of that field sets VLR_ICMS from the item's own
    // PERC_ICMS, and the value at vPercIcms has to be the one that remains.
    setMoney(cdsItensNF, QStringLiteral("VLR_ICMS"), calculos.CCalcIcms(base, vPercIcms));
}

// --- records ------------------------------------------------------------------------

void TdmNota::DemonstSusbTrib(const QString& vNrInteg, const QString& vNome, const QString& vNrNota,
                              const QString& vNrPedido, int vCodCli, Currency vBaseIcms, Currency vVlrIcms,
                              Currency vVlrProdutos, Currency vVlrNota, Currency vBaseSubs, Currency vIcmsSubs,
                              Currency vFecap, const QDateTime& vDataEmi)
{
    // The columns are declared here and filled from the arguments, so the invoice on screen is
    // neither read nor changed. The amounts take the header's column names, and FECAP has a column
    // of its own.
    cdsDemSubsTrib.createDataSet({textField("NR_INTEG", 10), otherField("COD_CLI", DbType::Integer),
                                  textField("NOME", 50), textField("NR_NOTA", 6), textField("NR_PEDIDO", 6),
                                  otherField("DATA_EMI", DbType::Timestamp), moneyField("BASE_ICMS"),
                                  moneyField("VLR_ICMS"), moneyField("VLR_TOT_PR"), moneyField("VLR_TOT_NF"),
                                  moneyField("TBASE_SUBS"), moneyField("TICMS_SUBS"), moneyField("FECAP")});
    cdsDemSubsTrib.append();
    cdsDemSubsTrib.setValue(QStringLiteral("NR_INTEG"), vNrInteg);
    cdsDemSubsTrib.setValue(QStringLiteral("NOME"), vNome);
    cdsDemSubsTrib.setValue(QStringLiteral("NR_NOTA"), vNrNota);
    cdsDemSubsTrib.setValue(QStringLiteral("NR_PEDIDO"), vNrPedido);
    cdsDemSubsTrib.setValue(QStringLiteral("COD_CLI"), vCodCli);
    cdsDemSubsTrib.setValue(QStringLiteral("DATA_EMI"), vDataEmi);
    setMoney(cdsDemSubsTrib, QStringLiteral("BASE_ICMS"), vBaseIcms);
    setMoney(cdsDemSubsTrib, QStringLiteral("VLR_ICMS"), vVlrIcms);
    setMoney(cdsDemSubsTrib, QStringLiteral("VLR_TOT_PR"), vVlrProdutos);
    setMoney(cdsDemSubsTrib, QStringLiteral("VLR_TOT_NF"), vVlrNota);
    setMoney(cdsDemSubsTrib, QStringLiteral("TBASE_SUBS"), vBaseSubs);
    setMoney(cdsDemSubsTrib, QStringLiteral("TICMS_SUBS"), vIcmsSubs);
    setMoney(cdsDemSubsTrib, QStringLiteral("FECAP"), vFecap);
    cdsDemSubsTrib.post();
}

// Leaves the auxiliary row of an item open for editing, found or newly started; nothing is posted
// here, so the caller fills in the rest and posts it.
void TdmNota::FAbreNotasAux(std::int64_t vNrItensNF)
{
    if (!cdsItensNf_Aux.active())
        cdsItensNf_Aux.open();
    // An existing row is reused so that the item does not get a second one, whose FCP would be
    // added to the total as well.
    if (cdsItensNf_Aux.locate({QStringLiteral("NR_ITENSNF")}, {DbValue(vNrItensNF)})) {
        cdsItensNf_Aux.edit();
        return;
    }
    cdsItensNf_Aux.append();
    cdsItensNf_Aux.setValue(QStringLiteral("NR_ITENSNF"), cdsItensNF.value(QStringLiteral("NR_ITENSNF")));
    // This ID is also the key by which restauraAuxiliar finds the row again.
    cdsItensNf_Aux.setValue(QStringLiteral("ID"), DbValue(fCriaNr_Itens_NF()));
    // Without the invoice's number the row would not be read back with it.
    cdsItensNf_Aux.setValue(QStringLiteral("NR_INTEG"), cdsNotas.value(QStringLiteral("NR_INTEG")));
}

void TdmNota::CadastrarMDF(int vNrMdf, const QString& vChave, const QDate& vData, int vCuf, int vCmun,
                           const QString& vProtocolo)
{
    TCadastro().pAbrirCadastro(cdsCadMDF, QStringLiteral("I"), QStringLiteral("-1"), QStringLiteral("I"));
    cdsCadMDF.setValue(QStringLiteral("NR_MDF"), vNrMdf);
    // A new manifest starts with status AB; BaixaCancMDF replaces it later.
    cdsCadMDF.setValue(QStringLiteral("STATUS"), QStringLiteral("AB"));
    cdsCadMDF.setValue(QStringLiteral("DATA"), vData);
    cdsCadMDF.setValue(QStringLiteral("CHAVE"), vChave);
    cdsCadMDF.setValue(QStringLiteral("CUF"), vCuf);
    cdsCadMDF.setValue(QStringLiteral("CMUN"), vCmun);
    cdsCadMDF.setValue(QStringLiteral("PROTOCOLO"), vProtocolo);
    fGravaRegistros(cdsCadMDF);
}

// The caller chooses the status, so one method serves each way of ending a manifest, and the given
// date goes to DATA_BX in every case.
void TdmNota::BaixaCancMDF(const QString& vStatus, const QString& vNrMdf, const QDate& vDataBaixa)
{
    TCadastro().pAbrirCadastro(cdsCadMDF, QStringLiteral("E"), vNrMdf, QStringLiteral("I"));
    // Closing before the throw discards the row just started, so no blank manifest is left waiting
    // in the view to be saved by a later call.
    if (cdsCadMDF.state() == CachedDataSet::State::Insert) {
        // Editing an empty set starts a new row: there is no such manifest.
        cdsCadMDF.close();
        throw DbError(QStringLiteral("MDF-e %1 não cadastrado").arg(vNrMdf.trimmed()));
    }
    cdsCadMDF.setValue(QStringLiteral("STATUS"), vStatus);
    cdsCadMDF.setValue(QStringLiteral("DATA_BX"), vDataBaixa);
    fGravaRegistros(cdsCadMDF);
}
