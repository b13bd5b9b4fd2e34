/*
 * Checks the rules that keep an invoice's figures in step while it is edited and saved. Assigning
 * an item column runs rules that recompute the item's totals and taxes, depending on the global
 * switches gIpi, gIcms and gIcmsSubs, and the results are summed into the header; applying
 * cdsNotas stores header, items and auxiliary rows together. Single rules are checked against
 * figures worked out by hand, while the long tests edit invoices at random and compare the header
 * with a one-pass build or an SQL recount. The rest covers auxiliary rows, the substitution
 * statement, manifests and state rates.
 */
#include "business/DmNota.h"
#include "business/DmRegras.h"
#include "business/LibraryValues.h"
#include "connection/ConectaBD.h"
#include "connection/DmConexao.h"
#include "data/DbConnection.h"
#include "data/DbError.h"
#include "support/MessageRecorder.h"
#include "support/QStringPrinter.h"
#include "support/TempAppFolder.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

namespace {

using Values = std::vector<std::pair<QString, QVariant>>;

// A text that reads as a number becomes a Decimal, whatever column it is meant for, and other text
// stays text. Non-text variants are read as whole numbers, so a fraction has to be written as
// text, such as "1.25", to keep its decimals.
DbValue dbValue(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString) {
        const auto decimal = Decimal::parse(value.toString());
        return decimal ? DbValue(*decimal) : DbValue(value.toString());
    }
    return DbValue(value.toLongLong());
}

QString shown(const DbValue& value)
{
    return value.isNull() ? QStringLiteral("NULL") : value.toText();
}

// Holds an empty invoice table, two states, two products and a weight per volume, with the data
// modules connected to it. The switches and vTipoConex are globals, so the constructor sets them
// and the destructor puts them back for whatever test runs next.
class DmNotaTest : public ::testing::Test
{
protected:
    DmNotaTest()
    {
        // The zeros are there for the fallbacks: RJ has no internal rate and product 000002 no
        // rate of its own, so the substitution rule must take another one.
        db.runScript(QStringLiteral(
            "INSERT INTO ICMS (UF, ICMS_EMIS, ICMS_INT, FCP) VALUES ('SP', 7, 18, 2);\n"
            "INSERT INTO ICMS (UF, ICMS_EMIS, ICMS_INT, FCP) VALUES ('RJ', 12, 0, 0);\n"
            "INSERT INTO PRODUTO (ID, CODIGO, TIPO_PROD, PERC_ICMS, IMPOSTO) VALUES (1, '000001', 'PR', 12, 30);\n"
            "INSERT INTO PRODUTO (ID, CODIGO, TIPO_PROD, PERC_ICMS, IMPOSTO) VALUES (2, '000002', 'PR', 0, 10);\n"
            "INSERT INTO CONFIG (ID, SESSAO, CONTEUDO, VALOR) VALUES (1, 'NOTAS', 'PESO_VOLUME', '500');\n"));
        EXPECT_TRUE(conexao.ConectaLocal(db.path()));
        gIpi = gIcms = gIcmsSubs = false;
        vTipoConex = QStringLiteral("LOCAL");
    }
    ~DmNotaTest() override
    {
        gIpi = gIcms = gIcmsSubs = false;
        vTipoConex = tipoConex;
    }

    // A new invoice in editing, its items and auxiliary rows open.
    void novaNota(const QString& nrInteg, const Values& cabecalho = {})
    {
        nota.cdsNotas.close();
        nota.cdsNotas.setParam(QStringLiteral("NR_INTEG"), nrInteg);
        nota.cdsNotas.open();
        nota.cdsNotas.append();
        nota.cdsNotas.setValue(QStringLiteral("NR_INTEG"), nrInteg);
        for (const auto& [campo, valor] : cabecalho)
            nota.cdsNotas.setValue(campo, dbValue(valor));
        nota.cdsItensNF.open();
        nota.cdsItensNf_Aux.open();
    }

    // Leaves the item unposted, so the caller can go on assigning and choose between post and
    // cancel. The identifier comes from the caller, which lets a test repeat one on purpose. The
    // product code is set as text without dbValue, which would read 000001 as a number.
    void novoItem(int nrItensNf, const QString& codPro = QStringLiteral("000001"))
    {
        CachedDataSet& item = nota.cdsItensNF;
        item.append();
        item.setValue(QStringLiteral("NR_ITENSNF"), nrItensNf);
        item.setValue(QStringLiteral("NR_INTEG"), nota.cdsNotas.value(QStringLiteral("NR_INTEG")));
        item.setValue(QStringLiteral("ITEM"), item.recordCount());
        item.setValue(QStringLiteral("COD_PRO"), codPro);
    }

    // Assigns in list order, which matters: each setValue can run rules that use what was assigned
    // before, so rates usually stand ahead of quantity and price.
    void assign(CachedDataSet& set, const Values& values)
    {
        for (const auto& [campo, valor] : values)
            set.setValue(campo, dbValue(valor));
    }

    QString header(const char* campo) { return shown(nota.cdsNotas.value(QString::fromLatin1(campo))); }
    DbValue stored(const QString& sql) { return conexao.FBConnection.execute(sql).rows.at(0).at(0); }

    // Takes the global's value before the constructor body changes it, since members are
    // initialised first.
    const QString tipoConex = vTipoConex;
    TempAppFolder folder;
    TempDatabase db;
    MessageRecorder messages;
    TDmConexao conexao;
    TdmRegras regras;
    TdmNota nota;
};

// --- item rules -------------------------------------------------------------------

struct ItemCase
{
    const char* name;
    Values cabecalho;
    Values antes;     // assigned with every switch off
    bool ipi, icms, icmsSubs;
    Values atribuicao;
    std::map<QString, QString> esperado;  // every other item column stays as it was
};

// Each case prepares an item, takes a copy of all its columns, sets the switches and makes one
// assignment. The other columns are then compared, so a rule that touches more than it should
// fails as surely as one that gives a wrong figure.
TEST_F(DmNotaTest, EachItemAssignmentRecalculatesWhatItsRuleSaysAndNothingElse)
{
    // The CFOP decides: 6.108 marks a sale out of the state and 5.102 one inside it, and with the
    // same rates only the first fills the three destination columns.
    const auto interestadual = [](const char* cfop) {
        return Values{{"INDFINAL", "S"}, {"CFOP", cfop}, {"UF", "SP"}};
    };
    // With price 100 the item is worth 1000. The rates differ by 18 - 12 = 6 %, which is 60; of
    // this 60 % (36) goes to VRICMSPARCDEST and the rest (24) to VRICMSPARCREM. The 2 % of
    // PERC_FCP gives 20.
    const Values difal{{"PERCICMSDEST", "18"}, {"PERC_ICMS", "12"}, {"PERC_FCP", "2"}, {"PERCICMSPART", "60"},
                       {"QTDE", "10"}};
    // Substitution tax is the new base at the internal rate less the tax on the own base. With
    // product 000001 that is 140 × 18 % - 100 × 12 % = 13.20. Product 000002 has rate 0, so the 7
    // % of ICMS_EMIS for SP is used: 25.20 - 7 = 18.20. For RJ 12 % serves both: 16.80 - 12 =
    // 4.80. A surcharge enters the ICMS base, 30 + 10 = 40, but not PC_TOTAL.
    const std::vector<ItemCase> cases = {
        {"quantidade sem chaves", {}, {{"PC_UNIT", "10"}, {"VLR_DESC", "0"}}, false, false, false,
         {{"QTDE", "3"}}, {{"PC_TOTAL", "30.0000"}}},
        {"desconto com icms", {},
         {{"VLR_ACRES", "0"}, {"REDUCAO", "100"}, {"PERC_ICMS", "18"}, {"PC_UNIT", "10"}, {"QTDE", "3"}}, false, true,
         false, {{"VLR_DESC", "0"}}, {{"PC_TOTAL", "30.0000"}, {"BASE_ICMS", "30.00"}, {"VLR_ICMS", "5.40"}}},
        {"redução vazia dá base zero", {}, {{"PERC_ICMS", "18"}, {"PC_UNIT", "10"}, {"QTDE", "3"}}, false, true, false,
         {{"VLR_DESC", "0"}}, {{"BASE_ICMS", "0.00"}, {"VLR_ICMS", "0.00"}}},
        {"desconto com ipi", {}, {{"PERC_IPI", "10"}, {"PC_UNIT", "10"}, {"QTDE", "3"}}, true, false, false,
         {{"VLR_DESC", "5"}}, {{"VLR_DESC", "5.0000"}, {"PC_TOTAL", "25.0000"}, {"VLR_IPI", "2.50"}}},
        {"preço interestadual a consumidor final", interestadual("6.108"), difal, false, false, false,
         {{"PC_UNIT", "100"}},
         {{"PC_UNIT", "100.0000"}, {"PC_TOTAL", "1000.0000"}, {"VRFCPDEST", "20.0000"},
          {"VRICMSPARCDEST", "36.0000"}, {"VRICMSPARCREM", "24.0000"}}},
        {"preço dentro do estado", interestadual("5.102"), difal, false, false, false, {{"PC_UNIT", "100"}},
         {{"PC_UNIT", "100.0000"}, {"PC_TOTAL", "1000.0000"}}},
        {"acréscimo sem chaves", {}, {{"REDUCAO", "100"}, {"PERC_ICMS", "18"}, {"PC_UNIT", "10"}, {"QTDE", "3"}}, false,
         false, false, {{"VLR_ACRES", "10"}}, {{"VLR_ACRES", "10.00"}, {"BASE_ICMS", "40.00"}, {"VLR_ICMS", "7.20"}}},
        {"alíquota de icms", {}, {{"BASE_ICMS", "50"}}, false, false, false, {{"PERC_ICMS", "12"}},
         {{"PERC_ICMS", "12.00"}, {"VLR_ICMS", "6.00"}}},
        // 10 × 1.25 % = 0.125: half away from zero gives 0.13, where cutting
        // or rounding to even would give 0.12.
        {"duas casas arredondadas", {}, {{"BASE_ICMS", "10"}}, false, false, false, {{"PERC_ICMS", "1.25"}},
         {{"PERC_ICMS", "1.25"}, {"VLR_ICMS", "0.13"}}},
        // No own base or rate: the base from the item total, the product's
        // rate 12; state SP's internal rate 18 on the new base 140.
        {"substituição com a alíquota do produto", {{"UF", "SP"}},
         {{"REDUCAO", "100"}, {"PC_UNIT", "100"}, {"QTDE", "1"}}, false, false, true, {{"PERC_SUBS", "40"}},
         {{"PERC_SUBS", "40.00"}, {"BASE_SUBS", "140.00"}, {"ICMS_SUBS", "13.20"}}},
        {"substituição com a alíquota do estado", {{"UF", "SP"}},
         {{"COD_PRO", "000002"}, {"REDUCAO", "100"}, {"PC_UNIT", "100"}, {"QTDE", "1"}}, false, false, true,
         {{"PERC_SUBS", "40"}}, {{"PERC_SUBS", "40.00"}, {"BASE_SUBS", "140.00"}, {"ICMS_SUBS", "18.20"}}},
        // RJ has no internal rate: the own rate serves for both.
        {"substituição num estado sem alíquota interna", {{"UF", "RJ"}},
         {{"BASE_ICMS", "100"}, {"PERC_ICMS", "12"}}, false, false, false, {{"BASE_SUBS", "140"}},
         {{"BASE_SUBS", "140.00"}, {"ICMS_SUBS", "4.80"}}},
    };
    // Serves as item identifier and, padded to ten digits, as invoice number, so every case has
    // its own.
    int nrItensNf = 1;
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Must be off before the invoice is built, or the switches of the last case would act on
        // the values in antes.
        gIpi = gIcms = gIcmsSubs = false;
        novaNota(QStringLiteral("%1").arg(nrItensNf, 10, 10, QLatin1Char('0')), c.cabecalho);
        novoItem(nrItensNf++);
        assign(nota.cdsItensNF, c.antes);
        std::vector<DbValue> before;
        for (const DataSetField& f : nota.cdsItensNF.fields())
            before.push_back(nota.cdsItensNF.value(f.name));
        gIpi = c.ipi;
        gIcms = c.icms;
        gIcmsSubs = c.icmsSubs;
        assign(nota.cdsItensNF, c.atribuicao);
        for (size_t i = 0; i < before.size(); ++i) {
            const QString campo = nota.cdsItensNF.fields()[i].name;
            // The assigned column is passed over; what counts here is what the rules did to the
            // others.
            if (std::any_of(c.atribuicao.begin(), c.atribuicao.end(), [&campo](const auto& a) { return a.first == campo; }))
                continue;
            const auto esperado = c.esperado.find(campo);
            EXPECT_EQ(shown(nota.cdsItensNF.value(campo)),
                      esperado == c.esperado.end() ? shown(before[i]) : esperado->second)
                << campo.toStdString();
        }
        // Discards the invoice with its items, so nothing of a case reaches the database.
        nota.cdsNotas.cancelUpdates();
    }
    EXPECT_TRUE(messages.messages().empty());
}

// The rate for FCP-ST sits in the auxiliary row, so that row has to be open on the right item
// before the base is assigned. Setting BASE_SUBS to 140 then reaches the item's ICMS_SUBS, the
// auxiliary row (140 × 2 % = 2.80) and the header totals, without a call to TotalizaItens.
TEST_F(DmNotaTest, TheSubstitutionRuleFillsTheFcpStOfTheCurrentAuxiliaryRowAndTheHeader)
{
    novaNota(QStringLiteral("0000000001"), {{"UF", "SP"}});
    novoItem(1);
    assign(nota.cdsItensNF, {{"BASE_ICMS", "100"}, {"PERC_ICMS", "12"}});
    nota.FAbreNotasAux(1);
    assign(nota.cdsItensNf_Aux, {{"PERFCP_ST", "2"}});
    nota.cdsItensNf_Aux.post();
    assign(nota.cdsItensNF, {{"BASE_SUBS", "140"}});
    EXPECT_EQ(shown(nota.cdsItensNf_Aux.value(QStringLiteral("BCFCP_ST"))), QStringLiteral("140.0000"));
    EXPECT_EQ(shown(nota.cdsItensNf_Aux.value(QStringLiteral("VERFCP_ST"))), QStringLiteral("2.8000"));
    EXPECT_EQ(header("TOTALFCP_ST"), QStringLiteral("2.8000"));
    EXPECT_EQ(header("TICMS_SUBS"), QStringLiteral("13.20"));
}

// --- header rules and totals ----------------------------------------------------------

TEST_F(DmNotaTest, HeaderAssignmentsFollowTheirRules)
{
    struct Case
    {
        const char* name;
        Values antes;
        Values atribuicao;
        std::map<QString, QString> esperado;
    };
    // IRRF: 1.5 % of 1000 is 15, which joins the discounts and lowers both totals to 985.
    // Services: the total is 200 and the net 200 - 10. Volumes: three of 500, taken as
    // thousandths, add 1.5 to the net weight of 10.
    const std::vector<Case> cases = {
        {"ISS", {{"PC_TOTALS", "1000"}}, {{"PERC_ISS", "5"}}, {{"VLR_ISS", "50.00"}}},
        {"IRRF retido", {{"PC_TOTALS", "1000"}}, {{"IRRF_RET", "1.5"}},
         {{"VLR_IR", "15.00"}, {"TOT_DESC", "15.00"}, {"VLR_TOT_NF", "985.00"}, {"VLR_LIQ", "985.00"}}},
        {"serviços", {{"VRDES_FIN", "10"}}, {{"PC_TOTALS", "200"}},
         {{"VLR_TOT_SE", "200.00"}, {"VLR_TOT_NF", "200.00"}, {"VLR_LIQ", "190.00"}}},
        {"volumes", {{"PESO_LIQ", "10"}}, {{"QTDE_VOL", "3"}}, {{"PESO_BRU", "11.5000"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        novaNota(QStringLiteral("0000000001"), c.antes);
        assign(nota.cdsNotas, c.atribuicao);
        for (const auto& [campo, valor] : c.esperado)
            EXPECT_EQ(shown(nota.cdsNotas.value(campo)), valor) << campo.toStdString();
        nota.cdsNotas.cancelUpdates();
    }
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(DmNotaTest, AMissingWeightPerVolumeWarnsAndLeavesTheVolumesAsTheyWere)
{
    novaNota(QStringLiteral("0000000001"), {{"PESO_LIQ", "10"}, {"QTDE_VOL", "1"}, {"PESO_BRU", "10.7"}});
    conexao.FBConnection.close();
    db.runScript(QStringLiteral("DELETE FROM CONFIG;"));
    // The rule throws when the weight cannot be read, and the assignment is undone as a whole: the
    // quantity returns to 1 and the weight stays.
    EXPECT_ANY_THROW(nota.cdsNotas.setValue(QStringLiteral("QTDE_VOL"), 3));
    EXPECT_EQ(header("QTDE_VOL"), QStringLiteral("1.0000"));
    EXPECT_EQ(header("PESO_BRU"), QStringLiteral("10.7000"));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].kind, ui::MessageKind::Warning);
}

// With no items the sums must be zero and not null, with each column's own number of decimals.
// Calling TotalizaItens before CalculoTotalNota gives the sums first and then the total built on
// them.
TEST_F(DmNotaTest, TotalsOfNoItemsAndOfNegativeDiscountsAreZero)
{
    novaNota(QStringLiteral("0000000001"));
    nota.TotalizaItens();
    nota.CalculoTotalNota();
    for (const char* campo : {"VLR_TOT_PR", "VLR_TOT_SE", "TOT_DESC", "BASE_ICMS", "VLR_ICMS", "TBASE_SUBS",
                              "TICMS_SUBS", "VLR_IPI", "VR_PIS", "VR_COFINS", "VLR_TOT_NF"})
        EXPECT_EQ(header(campo), QStringLiteral("0.00")) << campo;
    for (const char* campo : {"PESO_LIQ", "PESO_BRU", "TOTALICMSFCP", "TOTALICMSDEST", "TOTALICMSREMET", "TOTALFCP_ST"})
        EXPECT_EQ(header(campo), QStringLiteral("0.0000")) << campo;

    novoItem(1);
    // The discounts add up to -5 + 2 = -3. A negative sum counts as zero, so the total stays at 15
    // + 8 = 23 and does not rise to 26.
    assign(nota.cdsItensNF, {{"QTDE", "1"}, {"PC_UNIT", "10"}, {"VLR_DESC", "-5"}, {"BASE_PROD", "15"}});
    nota.cdsItensNF.post();
    novoItem(2, QStringLiteral("000002"));
    assign(nota.cdsItensNF, {{"QTDE", "1"}, {"PC_UNIT", "10"}, {"VLR_DESC", "2"}, {"BASE_PROD", "8"}});
    nota.cdsItensNF.post();
    EXPECT_EQ(header("TOT_DESC"), QStringLiteral("0.00"));
    EXPECT_EQ(header("VLR_TOT_PR"), QStringLiteral("23.00"));
    EXPECT_EQ(header("VLR_TOT_NF"), QStringLiteral("23.00"));
    // The tax burden, read with the items: 30 % of 15 and 10 % of 8.
    ASSERT_TRUE(nota.cdsNotas.applyUpdates().applied);
    nota.cdsNotas.close();
    // Another invoice is opened and given up in between, so the items of the first are read from
    // the database again.
    novaNota(QStringLiteral("0000000002"));
    nota.cdsNotas.cancelUpdates();
    nota.cdsNotas.close();
    nota.cdsNotas.setParam(QStringLiteral("NR_INTEG"), QStringLiteral("0000000001"));
    nota.cdsNotas.open();
    nota.cdsItensNF.open();
    EXPECT_EQ(shown(nota.cdsItensNF.sum(QStringLiteral("TotalImp"))), QStringLiteral("5.3000"));
}

// The header column keeps four decimals, but the total takes the amount at two. 1.125 lies exactly
// between 1.12 and 1.13 and goes to the even 1.12, where the item rules, which round half away
// from zero, would give 1.13.
TEST_F(DmNotaTest, AnFcpStOfThreeDecimalsEntersTheTotalRoundedToEven)
{
    novaNota(QStringLiteral("0000000001"));
    novoItem(1);
    nota.cdsItensNF.post();
    nota.FAbreNotasAux(1);
    assign(nota.cdsItensNf_Aux, {{"VERFCP_ST", "1.125"}});
    nota.cdsItensNf_Aux.post();
    nota.TotalizaItens();
    nota.CalculoTotalNota();
    EXPECT_EQ(header("TOTALFCP_ST"), QStringLiteral("1.1250"));
    EXPECT_EQ(header("VLR_TOT_NF"), QStringLiteral("1.12"));
}

// --- a whole invoice -------------------------------------------------------------------

struct ItemFinal
{
    const char* codPro;
    const char* qtde;
    const char* pcUnit;
    const char* desconto;
};
// The item totals have more than two decimals, 3 × 10.3333 - 1.5 = 29.4999 and 7.25 × 4.1 =
// 29.725, so rounding at a different point or in a different order could show in the sums.
const ItemFinal itensFinais[] = {
    {"000001", "3", "10.3333", "1.5"},
    {"000002", "7.25", "4.1", "0"},
    {"000001", "1", "999.99", "100.01"},
};
const char* totaisNota[] = {"VLR_TOT_PR", "TOT_DESC", "BASE_ICMS", "VLR_ICMS", "VLR_IPI", "TBASE_SUBS", "TICMS_SUBS",
                            "TOTALICMSFCP", "TOTALICMSDEST", "TOTALICMSREMET", "VLR_TOT_NF", "VLR_LIQ"};

// Compares two ways to the same invoice: entered once with its final values, and entered with
// other values, edited at random and only then brought to the final ones. Equal totals mean that
// no edit, posted or cancelled, leaves a remainder in the header.
TEST_F(DmNotaTest, TotalsAfterEditsInAnyOrderEqualThoseOfTheInvoiceBuiltInOnePass)
{
    gIpi = gIcms = gIcmsSubs = true;
    const Values cabecalho{{"UF", "SP"}, {"CFOP", "6.108"}, {"INDFINAL", "S"}, {"VRDES_FIN", "3"}};
    const Values taxas{{"PERC_IPI", "5"},       {"REDUCAO", "100"},    {"PERC_ICMS", "12"}, {"PERC_FCP", "2"},
                       {"PERCICMSDEST", "18"}, {"PERCICMSPART", "100"}, {"PERC_SUBS", "40"}};
    // As an item is entered: quantity, then price, then discount.
    const auto entra = [this](const char* qtde, const char* pcUnit, const char* desconto) {
        assign(nota.cdsItensNF, {{"QTDE", qtde}, {"PC_UNIT", pcUnit}, {"VLR_DESC", desconto}});
        // The item rules do not fill BASE_PROD, the column VLR_TOT_PR sums, so it is copied once
        // PC_TOTAL is final.
        nota.cdsItensNF.setValue(QStringLiteral("BASE_PROD"), nota.cdsItensNF.value(QStringLiteral("PC_TOTAL")));
    };

    novaNota(QStringLiteral("0000000001"), cabecalho);
    for (int i = 0; i < 3; ++i) {
        novoItem(i + 1, QString::fromLatin1(itensFinais[i].codPro));
        assign(nota.cdsItensNF, taxas);
        entra(itensFinais[i].qtde, itensFinais[i].pcUnit, itensFinais[i].desconto);
        nota.cdsItensNF.post();
    }
    std::map<QString, QString> umaPassada;
    for (const char* campo : totaisNota)
        umaPassada[QString::fromLatin1(campo)] = header(campo);
    // Without this the comparison could pass with both sides at zero.
    EXPECT_NE(umaPassada[QStringLiteral("VLR_TOT_NF")], QStringLiteral("0.00"));
    // Also frees the number: seed 1 gives invoice 0000000001 again, and that one is stored.
    nota.cdsNotas.cancelUpdates();

    for (unsigned seed : {1u, 20261215u, 77u, 4242u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        // Gives 0 to n - 1. The standard fixes the sequence of mt19937, so a seed yields the same
        // numbers on every platform.
        const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
        const QString nrInteg = QStringLiteral("%1").arg(seed, 10, 10, QLatin1Char('0'));
        novaNota(nrInteg, cabecalho);
        for (int i = 0; i < 3; ++i) {
            // Ten identifiers per seed keep the items apart from those stored by earlier seeds: 10
            // to 12 for seed 1, 770 to 772 for seed 77.
            novoItem(int(seed) * 10 + i, QString::fromLatin1(itensFinais[i].codPro));
            assign(nota.cdsItensNF, taxas);
            entra("1", itensFinais[i].pcUnit, "0");
            nota.cdsItensNF.post();
        }
        // Edits of random items with passing quantities and discounts, some
        // given up, then each item's last edit in a random order of items.
        for (int step = 0; step < 12; ++step) {
            nota.cdsItensNF.moveTo(pick(3));
            nota.cdsItensNF.edit();
            // recNo counts from 0 here and picks the price that belongs to the item. The temporary
            // byte arrays live until the call ends, so the pointers stay valid.
            entra(QByteArray::number(1 + pick(50)).constData(), itensFinais[nota.cdsItensNF.recNo()].pcUnit,
                  QByteArray::number(pick(20)).constData());
            if (pick(4) == 0)
                nota.cdsItensNF.cancel();
            else
                nota.cdsItensNF.post();
        }
        std::vector<int> ordem{0, 1, 2};
        std::shuffle(ordem.begin(), ordem.end(), random);
        // Every item gets its final values here, whatever the random steps left, so the invoice
        // must end like the one-pass build.
        for (int i : ordem) {
            nota.cdsItensNF.moveTo(i);
            nota.cdsItensNF.edit();
            entra(itensFinais[i].qtde, itensFinais[i].pcUnit, itensFinais[i].desconto);
            nota.cdsItensNF.post();
        }
        for (const char* campo : totaisNota)
            EXPECT_EQ(header(campo), umaPassada[QString::fromLatin1(campo)]) << campo;
        // Applied and read back: what is stored is the same.
        ASSERT_TRUE(nota.cdsNotas.applyUpdates().applied);
        for (const char* campo : totaisNota)
            EXPECT_EQ(shown(stored(QStringLiteral("SELECT %1 FROM NOTAS WHERE NR_INTEG = '%2'")
                                       .arg(QString::fromLatin1(campo), nrInteg))),
                      umaPassada[QString::fromLatin1(campo)])
                << campo;
        nota.cdsNotas.close();
    }
}

// Each header total and the item (or auxiliary) column it sums, with the
// header column's decimals.
struct Recontagem
{
    const char* cabecalho;
    const char* tabela;
    const char* coluna;
    int casas;
};
const Recontagem recontagens[] = {
    {"VLR_TOT_PR", "ITENS_NF", "BASE_PROD", 2},        {"VLR_TOT_SE", "ITENS_NF", "BASE_SERV", 2},
    {"TOT_DESC", "ITENS_NF", "VLR_DESC", 2},           {"BASE_ICMS", "ITENS_NF", "BASE_ICMS", 2},
    {"VLR_ICMS", "ITENS_NF", "VLR_ICMS", 2},           {"VLR_IPI", "ITENS_NF", "VLR_IPI", 2},
    {"TBASE_SUBS", "ITENS_NF", "BASE_SUBS", 2},        {"TICMS_SUBS", "ITENS_NF", "ICMS_SUBS", 2},
    {"PESO_LIQ", "ITENS_NF", "PESO_LIQ", 4},           {"PESO_BRU", "ITENS_NF", "PESO_BRU", 4},
    {"VR_PIS", "ITENS_NF", "VR_PIS", 2},               {"VR_COFINS", "ITENS_NF", "VR_COF", 2},
    {"TOTALICMSFCP", "ITENS_NF", "VRFCPDEST", 4},      {"TOTALICMSDEST", "ITENS_NF", "VRICMSPARCDEST", 4},
    {"TOTALICMSREMET", "ITENS_NF", "VRICMSPARCREM", 4}, {"TOTALFCP_ST", "ITENSNF_AUX", "VERFCP_ST", 4},
};

// Whatever was inserted, edited, given up or deleted on the way, under every
// combination of the recalculation switches, the header stored equals a
// recount of the items stored with it, made here by the database itself.
TEST_F(DmNotaTest, TheStoredHeaderIsARecountOfTheStoredItemsWhateverLedThere)
{
    // Amounts the rules compute, such as BASE_ICMS, are in the list too, so edits also overwrite
    // results by hand.
    const char* colunasEditadas[] = {"QTDE",     "PC_UNIT",   "VLR_DESC", "REDUCAO", "PERC_SUBS", "VLR_ACRES",
                                     "PERC_ICMS", "BASE_ICMS", "BASE_PROD", "BASE_SERV", "PESO_LIQ", "VR_PIS"};
    const DbConnection::KeepOpen umLogin(conexao.FBConnection);
    // Runs on over all sixteen invoices, since earlier items stay in the table and a repeated
    // identifier would be refused.
    int nrItensNf = 1;
    int nota_ = 0;
    for (int chaves = 0; chaves < 8; ++chaves) {
        for (unsigned seed : {7u, 20261215u}) {
            // One bit per switch: chaves 5 turns on gIpi and gIcmsSubs and leaves gIcms off.
            gIpi = chaves & 1;
            gIcms = chaves & 2;
            gIcmsSubs = chaves & 4;
            SCOPED_TRACE(QStringLiteral("chaves %1, semente %2").arg(chaves).arg(seed).toStdString());
            std::mt19937 random(seed + unsigned(chaves));
            const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
            // Builds a number as text, with the whole part below inteiro and exactly casas
            // decimals. The zero padding keeps the size right: a pick of 45 with three decimals
            // must become .045 and not .45.
            const auto numero = [&pick](int inteiro, int casas) {
                QString texto = QString::number(pick(inteiro));
                if (casas > 0)
                    texto += QLatin1Char('.') + QStringLiteral("%1").arg(pick(int(std::pow(10, casas))), casas, 10, QLatin1Char('0'));
                return texto;
            };
            const QString nrInteg = QStringLiteral("%1").arg(++nota_, 10, 10, QLatin1Char('0'));
            novaNota(nrInteg, {{"UF", "SP"}, {"CFOP", "6.108"}, {"INDFINAL", "S"}, {"VRDES_FIN", "3"}});
            // Ranges suit the column: prices and product or service bases up to 499.9999,
            // discounts below 30, the three rates named below 100. A quantity has either no
            // decimals or three.
            const auto valorPara = [&](const char* coluna) {
                const QByteArray c(coluna);
                if (c == "QTDE")
                    return numero(40, pick(2) * 3);
                if (c == "PC_UNIT" || c == "BASE_PROD" || c == "BASE_SERV")
                    return numero(500, 4);
                if (c == "VLR_DESC")
                    return numero(30, 4);
                if (c == "REDUCAO" || c == "PERC_ICMS" || c == "PERC_SUBS")
                    return numero(100, 2);
                return numero(50, 2);
            };
            // The current item, auxiliary row and header, every column.
            const auto linhasAtuais = [this] {
                QStringList linhas;
                for (const CachedDataSet* conjunto : {&nota.cdsItensNF, &nota.cdsItensNf_Aux, &nota.cdsNotas}) {
                    if (!conjunto->active() || conjunto->isEmpty())
                        continue;
                    for (const DataSetField& campo : conjunto->fields())
                        linhas << campo.name + QLatin1Char('=') + conjunto->value(campo.name).toText();
                }
                return linhas;
            };
            for (int passo = 0; passo < 30; ++passo) {
                CachedDataSet& itens = nota.cdsItensNF;
                // With no items left only an insertion is possible; pick(0) in the other branches
                // would divide by zero. Otherwise 0 and 1 insert, 2 and 3 edit, 4 deletes and 5
                // changes the auxiliary row.
                const int acao = itens.isEmpty() ? 0 : pick(6);
                if (acao <= 1) {  // a new item, kept or given up
                    novoItem(nrItensNf++, pick(2) ? QStringLiteral("000001") : QStringLiteral("000002"));
                    // Rates go in before quantity, price and discount, so those last assignments
                    // calculate with them.
                    for (const char* coluna : {"PERC_IPI", "REDUCAO", "PERC_ICMS", "PERC_FCP", "PERCICMSDEST",
                                               "PERCICMSPART", "PERC_SUBS", "QTDE", "PC_UNIT", "VLR_DESC"})
                        itens.setValue(QString::fromLatin1(coluna), dbValue(valorPara(coluna)));
                    itens.setValue(QStringLiteral("BASE_PROD"), itens.value(QStringLiteral("PC_TOTAL")));
                    if (pick(5) == 0)
                        itens.cancel();
                    else
                        itens.post();
                } else if (acao <= 3) {  // an edit, kept or given up
                    itens.moveTo(pick(itens.recordCount()));
                    // Given up, the edit leaves the item, the auxiliary row its
                    // rules reach and the header as they were.
                    const QStringList antes = linhasAtuais();
                    itens.edit();
                    for (int n = 1 + pick(3); n > 0; --n) {
                        const char* coluna = colunasEditadas[pick(int(std::size(colunasEditadas)))];
                        itens.setValue(QString::fromLatin1(coluna), dbValue(valorPara(coluna)));
                    }
                    if (pick(2) == 0) {
                        itens.cancel();
                        EXPECT_EQ(linhasAtuais(), antes) << "passo " << passo;
                    } else {
                        itens.post();
                    }
                } else if (acao == 4) {  // a deletion
                    itens.moveTo(pick(itens.recordCount()));
                    // The header has to give up the item's share, even when it was the last item.
                    itens.remove();
                } else {  // the FCP-ST of an item, kept or given up
                    itens.moveTo(pick(itens.recordCount()));
                    // FAbreNotasAux leaves the row in edit or insert state, so values can be set
                    // at once and the row then posted or cancelled.
                    nota.FAbreNotasAux(itens.value(QStringLiteral("NR_ITENSNF")).toInt());
                    nota.cdsItensNf_Aux.setValue(QStringLiteral("VERFCP_ST"), dbValue(numero(20, 4)));
                    // With a rate, the ICMS-ST rule recalculates it from the item's base.
                    if (pick(2) == 0)
                        nota.cdsItensNf_Aux.setValue(QStringLiteral("PERFCP_ST"), dbValue(numero(5, 2)));
                    if (pick(3) == 0)
                        nota.cdsItensNf_Aux.cancel();
                    else
                        nota.cdsItensNf_Aux.post();
                }
                // PC_TOTALS and IRRF_RET feed totals that no item column explains; the recount
                // adds their share from the header further down.
                if (pick(5) == 0) {
                    nota.cdsNotas.edit();
                    nota.cdsNotas.setValue(pick(2) ? QStringLiteral("PC_TOTALS") : QStringLiteral("IRRF_RET"),
                                           dbValue(numero(300, 2)));
                }
            }
            ASSERT_TRUE(nota.cdsNotas.applyUpdates().applied);
            nota.cdsNotas.close();

            // Fills the one placeholder still open in the statement with the invoice number.
            const auto lido = [&](const QString& sql) {
                return Currency::fromDbValue(stored(sql.arg(nrInteg)));
            };
            // arg replaces the lowest number first, so the column takes %1 and '%2' waits for
            // lido.
            const auto cabecalho = [&](const char* coluna) {
                return lido(QStringLiteral("SELECT %1 FROM NOTAS WHERE NR_INTEG = '%2'").arg(QString::fromLatin1(coluna)));
            };
            std::map<QByteArray, Currency> esperado;
            // The last arg puts a new %1 where %4 stood, which lido then fills. A sum that is
            // negative, or null for want of rows, becomes 0, as in the header.
            for (const Recontagem& r : recontagens) {
                // The database sums and rounds to the header's decimals.
                esperado[r.cabecalho] = lido(QStringLiteral("SELECT CAST(CASE WHEN SUM(%1) > 0 THEN SUM(%1) ELSE 0 END AS NUMERIC(18,%2))"
                                                            " FROM %3 WHERE NR_INTEG = '%4'")
                                                 .arg(QString::fromLatin1(r.coluna))
                                                 .arg(r.casas)
                                                 .arg(QString::fromLatin1(r.tabela))
                                                 .arg(QStringLiteral("%1")));
            }
            // These parts come from the header itself. They must be added before VLR_TOT_NF is
            // formed, which uses both sums.
            esperado["VLR_TOT_SE"] = esperado["VLR_TOT_SE"] + cabecalho("PC_TOTALS");
            esperado["TOT_DESC"] = esperado["TOT_DESC"] + cabecalho("VLR_IR");
            // The FCP-ST has four decimals and is brought to two first, half to even, before it
            // joins the other amounts.
            esperado["VLR_TOT_NF"] = R2E(ExactNumber(esperado["TOTALFCP_ST"])) + esperado["VLR_TOT_PR"]
                                     + esperado["VLR_TOT_SE"] + cabecalho("TOT_ACRES") + esperado["VLR_IPI"]
                                     + esperado["TICMS_SUBS"] - esperado["TOT_DESC"];
            esperado["VLR_LIQ"] = esperado["VLR_TOT_NF"] - cabecalho("VRDES_FIN");
            for (const auto& [coluna, valor] : esperado)
                EXPECT_EQ(cabecalho(coluna.constData()).toString(), valor.toString()) << coluna.constData();
        }
    }
}

// The second item repeats the identifier of the first. The refusal must take back the header, the
// first item and the auxiliary row as well, so all three tables are still empty.
TEST_F(DmNotaTest, AnInvoiceIsStoredWholeOrNotAtAll)
{
    novaNota(QStringLiteral("0000000001"), {{"UF", "SP"}});
    novoItem(1);
    assign(nota.cdsItensNF, {{"QTDE", "2"}, {"PC_UNIT", "5"}, {"BASE_PROD", "10"}});
    nota.cdsItensNF.post();
    nota.FAbreNotasAux(1);
    novoItem(1);  // the same identifier: the database refuses the second item
    assign(nota.cdsItensNF, {{"QTDE", "1"}, {"PC_UNIT", "5"}, {"BASE_PROD", "5"}});
    const CachedDataSet::ApplyResult refused = nota.cdsNotas.applyUpdates();
    EXPECT_FALSE(refused.applied);
    for (const char* tabela : {"NOTAS", "ITENS_NF", "ITENSNF_AUX"})
        EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(tabela))).toInt(), 0)
            << tabela;

    // The refused changes are still pending and the second item is still current, so a corrected
    // identifier is enough to apply again.
    nota.cdsItensNF.edit();
    nota.cdsItensNF.setValue(QStringLiteral("NR_ITENSNF"), 2);
    ASSERT_TRUE(nota.cdsNotas.applyUpdates().applied);
    EXPECT_EQ(stored(QStringLiteral("SELECT VLR_TOT_NF FROM NOTAS")).toText(), QStringLiteral("15.00"));
    nota.cdsNotas.close();
    nota.cdsNotas.open();
    nota.cdsItensNF.open();
    nota.cdsItensNf_Aux.open();
    EXPECT_EQ(nota.cdsItensNF.recordCount(), 2);
    EXPECT_EQ(nota.cdsItensNf_Aux.recordCount(), 1);
    EXPECT_EQ(shown(nota.cdsItensNF.sum(QStringLiteral("totalProdutos"))), QStringLiteral("15.0000"));
}

// The recount at the save never touches what it cannot count: a header saved
// without its items keeps its stored totals, and a deleted invoice is deleted.
TEST_F(DmNotaTest, TheRecountAtTheSaveLeavesAloneWhatItCannotCount)
{
    novaNota(QStringLiteral("0000000001"));
    novoItem(1);
    assign(nota.cdsItensNF, {{"QTDE", "2"}, {"PC_UNIT", "5"}, {"BASE_PROD", "10"}});
    nota.cdsItensNF.post();
    ASSERT_TRUE(nota.cdsNotas.applyUpdates().applied);
    nota.cdsNotas.close();

    nota.cdsNotas.open();  // the header alone
    nota.cdsNotas.edit();
    nota.cdsNotas.setValue(QStringLiteral("OBS"), QStringLiteral("conferida"));
    ASSERT_TRUE(nota.cdsNotas.applyUpdates().applied);
    // Had the recount run over the unopened items, both totals would now be 0.00.
    EXPECT_EQ(stored(QStringLiteral("SELECT VLR_TOT_PR || ' ' || VLR_TOT_NF || ' ' || OBS FROM NOTAS")).toText(),
              QStringLiteral("10.00 10.00 conferida"));

    // Here the items are open, so a recount would be possible, but the header it would write to is
    // being deleted.
    nota.cdsItensNF.open();
    nota.cdsNotas.remove();
    ASSERT_TRUE(nota.cdsNotas.applyUpdates().applied);
    for (const char* tabela : {"NOTAS", "ITENS_NF"})
        EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(tabela))).toInt(), 0)
            << tabela;
}

// --- records ------------------------------------------------------------------------------

TEST_F(DmNotaTest, AuxiliaryRowsAreFoundOrAppendedWithAFreshIdentifier)
{
    novaNota(QStringLiteral("0000000001"));
    novoItem(41);
    nota.cdsItensNF.post();
    // No row exists yet for item 41, so one is appended, already tied to the item and with an ID
    // drawn for it.
    nota.FAbreNotasAux(41);
    EXPECT_EQ(nota.cdsItensNf_Aux.state(), CachedDataSet::State::Insert);
    EXPECT_EQ(nota.cdsItensNf_Aux.value(QStringLiteral("NR_ITENSNF")).toInt(), 41);
    const std::int64_t id = nota.cdsItensNf_Aux.value(QStringLiteral("ID")).toInt();
    nota.cdsItensNf_Aux.post();

    novoItem(42);
    nota.cdsItensNF.post();
    nota.FAbreNotasAux(42);
    const std::int64_t outro = nota.cdsItensNf_Aux.value(QStringLiteral("ID")).toInt();
    EXPECT_NE(outro, id);
    nota.cdsItensNf_Aux.post();

    // The second call for item 41 moves back to its row and opens it for editing; the ID stays and
    // no third row appears.
    nota.FAbreNotasAux(41);
    EXPECT_EQ(nota.cdsItensNf_Aux.state(), CachedDataSet::State::Edit);
    EXPECT_EQ(nota.cdsItensNf_Aux.value(QStringLiteral("ID")).toInt(), id);
    EXPECT_EQ(nota.cdsItensNf_Aux.recordCount(), 2);
    ASSERT_TRUE(nota.cdsNotas.applyUpdates().applied);
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM ITENSNF_AUX WHERE NR_INTEG = '0000000001'")).toInt(), 2);
}

TEST_F(DmNotaTest, TheSubstitutionStatementHoldsOnlyTheLastFigures)
{
    const QDateTime emissao(QDate(2026, 12, 15), QTime(9, 30));
    for (int vez = 1; vez <= 2; ++vez)
        nota.DemonstSusbTrib(QStringLiteral("000000000%1").arg(vez), QStringLiteral("Padaria São João"),
                             QStringLiteral("00012%1").arg(vez), QStringLiteral("000777"), 10 + vez,
                             Currency::parse(QStringLiteral("100")), Currency::parse(QStringLiteral("18")),
                             Currency::parse(QStringLiteral("100.5")), Currency::parse(QStringLiteral("120.25")),
                             Currency::parse(QStringLiteral("140")), Currency::parse(QStringLiteral("7.2")),
                             Currency::parse(QString::number(vez)), emissao);
    CachedDataSet& d = nota.cdsDemSubsTrib;
    ASSERT_EQ(d.recordCount(), 1);
    EXPECT_EQ(d.text(QStringLiteral("NR_INTEG")), QStringLiteral("0000000002"));
    EXPECT_EQ(d.text(QStringLiteral("NOME")), QStringLiteral("Padaria São João"));
    EXPECT_EQ(d.text(QStringLiteral("NR_NOTA")), QStringLiteral("000122"));
    EXPECT_EQ(d.value(QStringLiteral("COD_CLI")).toInt(), 12);
    EXPECT_EQ(d.value(QStringLiteral("DATA_EMI")).toDateTime(), emissao);
    EXPECT_EQ(shown(d.value(QStringLiteral("VLR_TOT_NF"))), QStringLiteral("120.2500"));
    EXPECT_EQ(shown(d.value(QStringLiteral("FECAP"))), QStringLiteral("2.0000"));
    // The statement exists only in memory: applying the set throws.
    EXPECT_THROW(d.applyUpdates(), DbError);
}

TEST_F(DmNotaTest, AManifestKeepsItsRegistrationDateAndStampsTheWriteOffDate)
{
    const QDate registro(2026, 12, 1);
    const QDate baixa(2026, 12, 10);
    nota.CadastrarMDF(12, QStringLiteral("3526"), registro, 35, 3550308, QStringLiteral("135"));
    // The number is given here as text with a leading space and still finds manifest 12. The
    // write-off sets STATUS and DATA_BX and leaves DATA at the registration date.
    nota.BaixaCancMDF(QStringLiteral("CA"), QStringLiteral(" 12"), baixa);
    const auto row = conexao.FBConnection.execute(
        QStringLiteral("SELECT STATUS, DATA, DATA_BX, CHAVE, CUF, CMUN, PROTOCOLO FROM MDF")).rows;
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0][0].toText(), QStringLiteral("CA"));
    EXPECT_EQ(row[0][1].toDate(), registro);
    EXPECT_EQ(row[0][2].toDate(), baixa);
    EXPECT_EQ(row[0][3].toText(), QStringLiteral("3526"));
    EXPECT_EQ(row[0][4].toInt(), 35);
    EXPECT_EQ(row[0][5].toInt(), 3550308);
    EXPECT_EQ(row[0][6].toText(), QStringLiteral("135"));

    // A second manifest of the same number is refused and changes nothing.
    nota.CadastrarMDF(12, QStringLiteral("9999"), baixa, 33, 1, QStringLiteral("1"));
    // The refusal raises no exception, so the stored key and status are what shows it.
    EXPECT_EQ(stored(QStringLiteral("SELECT CHAVE || STATUS FROM MDF")).toText(), QStringLiteral("3526CA"));
    // A write-off of an unknown number does throw, and adds no row.
    EXPECT_THROW(nota.BaixaCancMDF(QStringLiteral("CA"), QStringLiteral("13"), baixa), DbError);
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM MDF")).toInt(), 1);
}

// Zero stands for two things: a state that is not registered, without any message, and a rate that
// could not be read, with an information message and no exception.
TEST_F(DmNotaTest, AStatesInternalRateIsZeroWhenMissingOrUnreadable)
{
    EXPECT_EQ(nota.fBuscaIcmsIntUF(QStringLiteral("SP")), Currency::fromWhole(18));
    EXPECT_EQ(nota.fBuscaIcmsIntUF(QStringLiteral("AM")), Currency());
    EXPECT_TRUE(messages.messages().empty());
    conexao.FBConnection.close();
    db.runScript(QStringLiteral("DROP TABLE ICMS;"));
    EXPECT_EQ(nota.fBuscaIcmsIntUF(QStringLiteral("SP")), Currency());
    EXPECT_EQ(messages.messages(), (std::vector<MessageRecorder::Message>{
                                       {ui::MessageKind::Information, QStringLiteral("Erro na função de buscar o ICMS. Verifique")}}));
}

} // namespace
