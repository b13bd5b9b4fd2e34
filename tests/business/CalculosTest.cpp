/*
 * Checks the sales arithmetic in two parts: formulas on exact amounts and in-memory item sets, and
 * then the methods that read rates, limits and totals from a temporary database. Amounts enter
 * through money() and are compared as text through shown(), so that the expected strings fix the
 * last decimal and with it the rounding rule. The fixture of the second part fills the tables,
 * connects to them and answers the authorization dialog with a value each case sets. Discount
 * apportionment appears in both parts, because the total passed to it decides whether the database
 * is read.
 */
#include "business/Calculos.h"
#include "business/DmNota.h"
#include "business/DmRegras.h"
#include "business/SenhaADM.h"
#include "connection/DmConexao.h"
#include "data/CachedDataSet.h"
#include "data/DbError.h"
#include "support/DefaultLocale.h"
#include "support/MessageRecorder.h"
#include "support/QStringPrinter.h"
#include "support/StatusRecorder.h"
#include "support/TempAppFolder.h"
#include "support/TempDatabase.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

// Amounts are given as text because a double cannot hold 1.235 exactly, and the cases that end in
// a tie depend on the exact value.
Currency money(const char* text)
{
    return Currency::parse(QString::fromLatin1(text));
}

std::string shown(Currency value)
{
    return value.toString().toStdString();
}

// The error's own text, or a marker when nothing was thrown.
std::string errorOf(const std::function<void()>& action)
{
    // A marker is returned instead of an empty text, so a call that wrongly succeeds cannot be
    // confused with an error that says nothing. What is not a std::exception passes through to the
    // test framework.
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "(nenhum erro)";
}

const std::string DivisionByZero = "Divisão por zero";

// ---- formulas without the database -------------------------------------------

TEST(CalculosFormulasTest, EveryFormulaRoundsOnceByItsRule)
{
    const TCalculos c;
    // The call is kept as a function so that it runs inside the loop, and its text is printed when
    // the result differs.
    struct Case
    {
        const char* call;
        std::function<Currency()> result;
        // Ties go to the even digit. With four decimals, 50 % of 0.0001 is 0.00005 and becomes
        // 0.0000, while 50 % of 0.0003 is 0.00015 and becomes 0.0002. CTotalItem keeps two
        // decimals: 1.225 gives 1.22 and 1.235 gives 1.24. Its case 0.0245 × 50.002 is 1.225049
        // and still gives 1.22, so what lies beyond the fourth decimal does not break the tie.
        const char* expected;
    };
    // The signs and flags are fixed by the sums. CBaseIcms with true is 1000 + 50 + 100 = 1150,
    // and with false the 100 stays out. CTotalPedido is 0 + 100 - 10 + 5 - 20 + 7.5 = 82.5, and
    // CTotalNotaFiscal is 100 + 50 + 10 + 5 + 3 - 20 = 148. CCalcIRRF and CCalcIss give zero for a
    // negative base, while CBaseIcms and CDescontoItem let a negative value through.
    const Case cases[] = {
        {"CBaseIcms(1000, 50, 100, 100, true)", [&] { return c.CBaseIcms(money("1000"), money("50"), money("100"), money("100"), true); }, "1150.0000"},
        {"CBaseIcms(1000, 50, 100, 100, false)", [&] { return c.CBaseIcms(money("1000"), money("50"), money("100"), money("100"), false); }, "1050.0000"},
        {"CBaseIcms(1000, 50, 61.11, 100, false)", [&] { return c.CBaseIcms(money("1000"), money("50"), money("61.11"), money("100"), false); }, "641.6550"},
        {"CBaseIcms(1000, 50, 0, 100, true)", [&] { return c.CBaseIcms(money("1000"), money("50"), money("0"), money("100"), true); }, "0.0000"},
        {"CBaseIcms(0.0001, 0, 50, 0, false)", [&] { return c.CBaseIcms(money("0.0001"), money("0"), money("50"), money("0"), false); }, "0.0000"},
        {"CBaseIcms(0.0003, 0, 50, 0, false)", [&] { return c.CBaseIcms(money("0.0003"), money("0"), money("50"), money("0"), false); }, "0.0002"},
        {"CBaseIcms(-100, 0, 50, 0, false)", [&] { return c.CBaseIcms(money("-100"), money("0"), money("50"), money("0"), false); }, "-50.0000"},
        {"CBaseSubsIcms(100, 0, 40)", [&] { return c.CBaseSubsIcms(money("100"), money("0"), money("40")); }, "140.0000"},
        {"CBaseSubsIcms(33.33, 0.01, 33.33)", [&] { return c.CBaseSubsIcms(money("33.33"), money("0.01"), money("33.33")); }, "44.4522"},
        {"CCalcIcms(140, 18)", [&] { return c.CCalcIcms(money("140"), money("18")); }, "25.2000"},
        {"CCalcIcms(0.0125, 1)", [&] { return c.CCalcIcms(money("0.0125"), money("1")); }, "0.0001"},
        {"CCalcIcms(0.0175, 1)", [&] { return c.CCalcIcms(money("0.0175"), money("1")); }, "0.0002"},
        {"CCalcIpi(1000, 5.5)", [&] { return c.CCalcIpi(money("1000"), money("5.5")); }, "55.0000"},
        {"CCalcIRRF(0, 1.5)", [&] { return c.CCalcIRRF(money("0"), money("1.5")); }, "0.0000"},
        {"CCalcIRRF(-1000, 1.5)", [&] { return c.CCalcIRRF(money("-1000"), money("1.5")); }, "0.0000"},
        {"CCalcIRRF(1000, -1.5)", [&] { return c.CCalcIRRF(money("1000"), money("-1.5")); }, "0.0000"},
        {"CCalcIRRF(1000, 1.5)", [&] { return c.CCalcIRRF(money("1000"), money("1.5")); }, "15.0000"},
        {"CCalcIss(1000, 0)", [&] { return c.CCalcIss(money("1000"), money("0")); }, "0.0000"},
        {"CCalcIss(-1000, 5)", [&] { return c.CCalcIss(money("-1000"), money("5")); }, "0.0000"},
        {"CCalcIss(1000, 5)", [&] { return c.CCalcIss(money("1000"), money("5")); }, "50.0000"},
        {"CDescontoItem(300, 10, 100)", [&] { return c.CDescontoItem(money("300"), money("10"), money("100")); }, "3.3300"},
        {"CDescontoItem(300, -10, 100)", [&] { return c.CDescontoItem(money("300"), money("-10"), money("100")); }, "-3.3300"},
        {"CPercTotalImposto(25, 300)", [&] { return c.CPercTotalImposto(money("25"), money("300")); }, "8.3333"},
        {"CPercTotalImposto(-25, 300)", [&] { return c.CPercTotalImposto(money("-25"), money("300")); }, "-8.3333"},
        {"CSaldoPgto(100, 120.5)", [&] { return c.CSaldoPgto(money("100"), money("120.5")); }, "-20.5000"},
        {"CTotalComissao(1000, 2.5)", [&] { return c.CTotalComissao(money("1000"), money("2.5")); }, "25.0000"},
        {"CTotalComissao(0.0050, 1)", [&] { return c.CTotalComissao(money("0.005"), money("1")); }, "0.0000"},
        {"CTotalItem(3, 0.3333, 0)", [&] { return c.CTotalItem(money("3"), money("0.3333"), money("0")); }, "1.0000"},
        {"CTotalItem(1, 1.225, 0)", [&] { return c.CTotalItem(money("1"), money("1.225"), money("0")); }, "1.2200"},
        {"CTotalItem(1, 1.235, 0)", [&] { return c.CTotalItem(money("1"), money("1.235"), money("0")); }, "1.2400"},
        {"CTotalItem(2, 0.6125, 0)", [&] { return c.CTotalItem(money("2"), money("0.6125"), money("0")); }, "1.2200"},
        {"CTotalItem(0.0245, 50.002, 0)", [&] { return c.CTotalItem(money("0.0245"), money("50.002"), money("0")); }, "1.2200"},
        {"CTotalItem(1, 1.235, 2)", [&] { return c.CTotalItem(money("1"), money("1.235"), money("2")); }, "-0.7600"},
        {"CTotalItem(1, 1.2251, 2.45)", [&] { return c.CTotalItem(money("1"), money("1.2251"), money("2.45")); }, "-1.2200"},
        {"CTotalNotaFiscal(100, 50, 10, 5, 3, 20)", [&] { return c.CTotalNotaFiscal(money("100"), money("50"), money("10"), money("5"), money("3"), money("20")); }, "148.0000"},
        {"CTotalPedido(0, 100, 10, 5, 20, 7.5)", [&] { return c.CTotalPedido(money("0"), money("100"), money("10"), money("5"), money("20"), money("7.5")); }, "82.5000"},
        {"CTotalPedido(0, 1.2250, 0, 0, 0, 0)", [&] { return c.CTotalPedido(money("0"), money("1.225"), money("0"), money("0"), money("0"), money("0")); }, "1.2200"},
        {"CTotalPedido(0, 0, 1.235, 0, 0, 0)", [&] { return c.CTotalPedido(money("0"), money("0"), money("1.235"), money("0"), money("0"), money("0")); }, "-1.2400"},
        {"CTotalServico(3, 0.3333)", [&] { return c.CTotalServico(money("3"), money("0.3333")); }, "0.9999"},
        {"CTotalServico(0.5, 0.0003)", [&] { return c.CTotalServico(money("0.5"), money("0.0003")); }, "0.0002"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(shown(k.result()), k.expected) << k.call;
}

TEST(CalculosFormulasTest, FloatingPointOperationsDoNotRound)
{
    // The sale price divides the cost by what the margin leaves: 10 at 30 % is 10 / 0.7, and a
    // margin of -25 % gives 10 / 1.25 = 8. The gross weight adds the package weight in thousandths
    // for each package: 10 + 500 × 4 / 1000 = 12.
    const TCalculos c;
    EXPECT_DOUBLE_EQ(c.CCalcPrecoVenda(50, 50), 100);
    EXPECT_DOUBLE_EQ(c.CCalcPrecoVenda(10, 30), 10 / 0.7);
    EXPECT_DOUBLE_EQ(c.CCalcPrecoVenda(10, -25), 8);
    EXPECT_DOUBLE_EQ(c.CPerc(10, 250), 25);
    EXPECT_DOUBLE_EQ(c.CPerc(33.3333, 1), 0.333333);
    EXPECT_DOUBLE_EQ(TCalculoNF().CalculaPesoBruto(10, 500, 4), 12);
    EXPECT_DOUBLE_EQ(TCalculoNF().CalculaPesoBruto(0.125, 12.5, 3), 0.1625);
}

TEST(CalculosFormulasTest, DividingByAZeroTotalReachesTheCaller)
{
    const TCalculos c;
    // The first two divide by a total of zero. CCalcPrecoVenda gets there with a margin of 100 %,
    // which leaves 1 - 1 = 0 as the divisor. None of them turns the error into a result of zero,
    // so a caller has to be ready for it.
    const std::pair<const char*, std::function<void()>> divisions[] = {
        {"CDescontoItem", [&] { c.CDescontoItem(Currency(), money("10"), money("100")); }},
        {"CPercTotalImposto", [&] { c.CPercTotalImposto(money("25"), Currency()); }},
        {"CCalcPrecoVenda", [&] { c.CCalcPrecoVenda(50, 100); }},
    };
    for (const auto& [name, call] : divisions)
        EXPECT_EQ(errorOf(call), DivisionByZero) << name;
}

TEST(CalculosFormulasTest, TheInterstateDifferenceIsSharedAndNegativeSharesBecomeZero)
{
    TCalculos c;
    c.xPartPercDest = money("60");
    c.xPartPercRem = money("40");
    c.CCalcIcmsConsumFinal(money("1000"), money("18"), money("12"), money("2"), money("60"));
    // The difference of rates is 18 - 12 = 6 %, so 1000 gives 60 to share: 60 % is 36 for the
    // destination, and the remaining 40 % is 24 for the sender. The 2 % of the FCP is taken on the
    // whole 1000 and is not part of the shared amount.
    EXPECT_EQ(shown(c.xVrFcp), "20.0000");
    EXPECT_EQ(shown(c.xVrIcmsPartDest), "36.0000");
    EXPECT_EQ(shown(c.xVrIcmsParRem), "24.0000");
    EXPECT_EQ(shown(c.xPartPercDest), "60.0000");
    EXPECT_EQ(shown(c.xPartPercRem), "40.0000");

    // 333.33 × 5 % is 16.6665: each half is a tie, settled to the even digit.
    c.CCalcIcmsConsumFinal(money("333.33"), money("17"), money("12"), money("0"), money("50"));
    // The members still hold 60 and 40 from before, yet the two halves are equal: the split
    // follows the last argument, here 50, and not the percentages stored in the object.
    EXPECT_EQ(shown(c.xVrIcmsPartDest), "8.3332");
    EXPECT_EQ(shown(c.xVrIcmsParRem), "8.3332");

    // The rate charged is above the internal one, so the difference is -2 % and both shares come
    // out negative, -12 and -8. Each is set to zero along with its percentage; the FCP does not
    // depend on the difference and stays at 20.
    c.CCalcIcmsConsumFinal(money("1000"), money("18"), money("20"), money("2"), money("60"));
    EXPECT_EQ(shown(c.xVrFcp), "20.0000");
    EXPECT_EQ(shown(c.xVrIcmsPartDest), "0.0000");
    EXPECT_EQ(shown(c.xVrIcmsParRem), "0.0000");
    EXPECT_EQ(shown(c.xPartPercDest), "0.0000");
    EXPECT_EQ(shown(c.xPartPercRem), "0.0000");

    // Only the negative share is cleared.
    TCalculos d;
    // A share of 120 % gives the destination 60 × 1.2 = 72 and leaves the sender 100 - 120 = -20
    // %, which would be -12 and is cleared. The stored 20 would have given +12, so this also shows
    // that the sender's part is worked out from the argument.
    d.xPartPercDest = money("100");
    d.xPartPercRem = money("20");
    d.CCalcIcmsConsumFinal(money("1000"), money("18"), money("12"), money("0"), money("120"));
    EXPECT_EQ(shown(d.xVrIcmsPartDest), "72.0000");
    EXPECT_EQ(shown(d.xPartPercDest), "100.0000");
    EXPECT_EQ(shown(d.xVrIcmsParRem), "0.0000");
    EXPECT_EQ(shown(d.xPartPercRem), "0.0000");
}

// fDescontoUnitario and the apportionment walk an in-memory items set.
std::vector<DataSetField> itemFields()
{
    const auto decimal = [](const char* name, int scale) {
        DataSetField f;
        f.name = f.origin = QString::fromLatin1(name);
        f.type = DbType::Decimal;
        f.scale = scale;
        f.width = 18;
        return f;
    };
    // The total has two decimals and the others four, so a discount cut to cents can be told from
    // one that kept more digits.
    return {decimal("QTDE", 4), decimal("PC_UNIT", 4), decimal("PC_TOTAL", 2), decimal("VLR_DESC", 4)};
}

// The values belong between append and post, which ends the row; the next call then starts
// another.
void addItem(CachedDataSet& items, const char* qtde, const char* pcUnit, const char* pcTotal, const char* vlrDesc)
{
    items.append();
    items.setValue(QStringLiteral("QTDE"), money(qtde).toDbValue());
    items.setValue(QStringLiteral("PC_UNIT"), money(pcUnit).toDbValue());
    items.setValue(QStringLiteral("PC_TOTAL"), money(pcTotal).toDbValue());
    items.setValue(QStringLiteral("VLR_DESC"), money(vlrDesc).toDbValue());
    items.post();
}

std::vector<std::string> discounts(CachedDataSet& items)
{
    std::vector<std::string> result;
    // Reading moves the cursor to the end of the set, so call this after the method under test and
    // not before it.
    for (items.first(); !items.eof(); items.next())
        result.push_back(shown(Currency::fromDbValue(items.value(QStringLiteral("VLR_DESC")))));
    return result;
}

TEST(CalculosFormulasTest, UnitDiscountIsTheFractionOfEachPositiveItemTotal)
{
    // The given discount is divided by the item's total, but only where that total is above zero:
    // 10 / 100 is 0.1, 1 / 3 is 0.3333 and -1 / 2 is -0.5. The rows with totals 0 and -5 keep
    // their 5 and 2 as they were, which also avoids a division by zero.
    CachedDataSet items;
    items.createDataSet(itemFields());
    addItem(items, "1", "100", "100", "10");
    addItem(items, "1", "0", "0", "5");
    addItem(items, "3", "1", "3", "1");
    addItem(items, "1", "-5", "-5", "2");
    addItem(items, "2", "1", "2", "-1");
    TCalculos().fDescontoUnitario(items);
    EXPECT_EQ(discounts(items), (std::vector<std::string>{"0.1000", "5.0000", "0.3333", "2.0000", "-0.5000"}));
}

TEST(CalculosFormulasTest, ApportionmentOfAGivenTotalGivesTheLastRowWhatTheCutsLeft)
{
    struct Case
    {
        const char* discount;
        const char* total;
        std::vector<std::string> expected;
    };
    // In the first case the ratio is 10 / 100 = 0.1, and 33.3333 × 0.1 is cut to 3.33. Two rows
    // take 6.66, and the last gets 10 - 6.66 = 3.34. Cutting instead of rounding is done toward
    // zero, as the case with -10 shows. The last row is a remainder, so it can even be negative
    // when the total does not match the items.
    const Case cases[] = {
        {"10", "100", {"3.3300", "3.3300", "3.3400"}},
        {"10", "0.01", {"33333.3000", "33333.3000", "-66656.6000"}},  // the ratio is 1000: the last row pays back
        {"0", "100", {"0.0000", "0.0000", "0.0000"}},
        {"-10", "100", {"-3.3300", "-3.3300", "-3.3400"}},
    };
    for (const Case& k : cases) {
        CachedDataSet items;
        items.createDataSet(itemFields());
        // Each row starts with a discount of 99, so a row the walk skipped would show in the
        // result.
        for (int i = 0; i < 3; ++i)
            addItem(items, "1", "33.3333", "33.33", "99");
        // A total other than zero is used as it is, so the table and document number are not
        // looked up and this works without a connection.
        TCalculos().CRateitoDesconto(QStringLiteral("ITENS_PD"), QStringLiteral("1"), money(k.discount), items,
                                     money(k.total));
        EXPECT_EQ(discounts(items), k.expected) << k.discount << " over " << k.total;
    }

    // With no rows there is no last one to receive the remainder; the call must return without
    // adding any.
    CachedDataSet empty;
    empty.createDataSet(itemFields());
    TCalculos().CRateitoDesconto(QStringLiteral("ITENS_PD"), QStringLiteral("1"), money("10"), empty, money("100"));
    EXPECT_TRUE(empty.isEmpty());
}

// Whatever the items and the discount, the shares add up to it exactly.
TEST(CalculosFormulasTest, ApportionedSharesAlwaysAddUpToTheDiscount)
{
    // The fixed seed makes a failing round come back on the next run with the same standard
    // library.
    std::mt19937 random(20161);
    std::uniform_int_distribution<int> itemCount(1, 12);
    std::uniform_int_distribution<std::int64_t> quantity(1, 500000);      // 0.0001 to 50
    std::uniform_int_distribution<std::int64_t> unitPrice(1, 100000000);  // 0.0001 to 10000
    for (int round = 0; round < 300; ++round) {
        CachedDataSet items;
        items.createDataSet(itemFields());
        // The products are added without rounding and the sum is rounded once, to cents, just
        // below. Rounding each row first could give another total.
        ExactNumber total(0);
        const int n = itemCount(random);
        for (int i = 0; i < n; ++i) {
            const Currency q = Currency::fromScaled(quantity(random));
            const Currency p = Currency::fromScaled(unitPrice(random));
            items.append();
            items.setValue(QStringLiteral("QTDE"), q.toDbValue());
            items.setValue(QStringLiteral("PC_UNIT"), p.toDbValue());
            items.post();
            total = total + ExactNumber(q) * p;
        }
        const Currency itemsTotal = R2T(total);
        // Tiny amounts such as 0.0001 × 0.0001 round to a total of zero. Passing zero would mean
        // reading the total from the database, which these sets do not have, so such a round is
        // left out.
        if (itemsTotal.isZero())
            continue;
        // A discount in cents up to the whole total.
        const std::int64_t cents = std::uniform_int_distribution<std::int64_t>(0, itemsTotal.scaled() / 100)(random);
        // Scaled amounts count ten-thousandths, so a cent is 100 of them. A total of 12.34 is
        // 123400, which allows up to 1234 cents; a draw of 500 becomes 50000, or 5.00. The
        // discount must be whole cents because the shares are cut to cents.
        const Currency discount = Currency::fromScaled(cents * 100);
        TCalculos().CRateitoDesconto(QStringLiteral("ITENS_PD"), QStringLiteral("1"), discount, items, itemsTotal);
        Currency sum;
        for (items.first(); !items.eof(); items.next())
            sum += Currency::fromDbValue(items.value(QStringLiteral("VLR_DESC")));
        // An ASSERT ends the test at the first round that differs, and the text gives the round
        // and its item count and total.
        ASSERT_EQ(shown(sum), shown(discount)) << "round " << round << ", " << n << " items, total "
                                                << shown(itemsTotal);
    }
}

// ---- with the database -----------------------------------------------------

class CalculosTest : public ::testing::Test
{
protected:
    CalculosTest()
    {
        // The rows are chosen for their gaps: state RR has no internal rate, product 000002 has no
        // rate of its own, and the CFOP rows cover a code, a padded blank and a null. MARIA is the
        // user whose name and password the discount tests give.
        db.runScript(QStringLiteral(
            "INSERT INTO ICMS (UF, NOME, ICMS_EMIS, ICMS_INT, FCP) VALUES ('SP', 'SAO PAULO', 12, 18, 2);\n"
            "INSERT INTO ICMS (UF, NOME, ICMS_EMIS, ICMS_INT, FCP) VALUES ('RR', 'RORAIMA', 7, 0, 0);\n"
            "INSERT INTO PRODUTO (ID, CODIGO, TIPO_PROD, PERC_ICMS) VALUES (1, '000001', 'PR', 7);\n"
            "INSERT INTO PRODUTO (ID, CODIGO, TIPO_PROD, PERC_ICMS) VALUES (2, '000002', 'PR', 0);\n"
            "INSERT INTO CFOP (CODIGO, DESCRICAO, TRIB_ICMS) VALUES ('5.102', 'VENDA', '00');\n"
            "INSERT INTO CFOP (CODIGO, DESCRICAO, TRIB_ICMS) VALUES ('5.405', 'VENDA ST', '060');\n"
            "INSERT INTO CFOP (CODIGO, DESCRICAO, TRIB_ICMS) VALUES ('5.949', 'OUTRA', '   ');\n"
            "INSERT INTO CFOP (CODIGO, DESCRICAO) VALUES ('6.949', 'OUTRA');\n"
            "INSERT INTO USUARIO (CODUSUARIO, NOME, SENHA, ADM) VALUES (1, 'MARIA', 'SEGREDO', 'S');\n"));
        EXPECT_TRUE(conexao.ConectaLocal(db.path()));
        // Replaces the dialog that asks for an authorized user. Each request is counted and gets
        // whatever answer holds at that moment, and an empty answer means that the dialog was
        // refused.
        setUserAutorizadoOpener([this]() -> std::optional<UsuarioInformado> {
            ++prompts;
            return answer;
        });
    }
    // The opener is global and keeps a pointer to this fixture, so it must be cleared before the
    // object goes away.
    ~CalculosTest() override { setUserAutorizadoOpener({}); }

    // The old row is deleted first, so the limit just set is the only configuration there is and
    // the fixed ID cannot collide.
    void setLimit(const QString& value)
    {
        conexao.FBConnection.execute(QStringLiteral("DELETE FROM CONFIG"));
        conexao.FBConnection.execute(
            QStringLiteral("INSERT INTO CONFIG (ID, SESSAO, CONTEUDO, VALOR) VALUES (1, 'VENDAS', 'LIMITE_DESC', ?)"),
            {value});
    }

    void execute(const QString& sql) { conexao.FBConnection.execute(sql); }
    DbResult select(const QString& sql) { return conexao.FBConnection.execute(sql); }

    // The workstation writes numbers the Brazilian way while the test runs.
    const DefaultLocale locale{DefaultLocale::brazilian()};
    // The order of these members matters: the folder and the database come before the connection,
    // so they are ready when it opens and are still there when it is destroyed.
    TempAppFolder folder;
    TempDatabase db;
    MessageRecorder messages;
    TDmConexao conexao;
    TdmRegras regras;
    TdmNota nota;
    // Counts the requests made to the opener. A test that loops over cases has to set it back to
    // zero itself.
    int prompts = 0;
    std::optional<UsuarioInformado> answer;  // what the authorized-user dialog gives back
};

TEST_F(CalculosTest, SubstitutionUsesTheDestinationsInternalRateOrFallsBackToTheItemsRate)
{
    const TCalculos c;
    // The tax is the internal rate on the substitution base less the item's rate on its own base:
    // 25.20 - 12.00 = 13.20 for SP. Without a rate for the state, the item's 12 % applies to both:
    // 16.80 - 12.00 = 4.80.
    const std::pair<const char*, const char*> cases[] = {
        {"SP", "13.2000"},  // 18 % of 140 less 12 % of 100
        {"RR", "4.8000"},   // internal rate 0: the item's 12 % on both
        {"XX", "4.8000"},   // no row
    };
    for (const auto& [uf, expected] : cases)
        EXPECT_EQ(shown(c.CCalcSubsIcms(money("100"), money("12"), money("140"), QString::fromLatin1(uf))), expected)
            << uf;
    // Not limited below.
    EXPECT_EQ(shown(c.CCalcSubsIcms(money("100"), money("20"), money("50"), QStringLiteral("SP"))), "-11.0000");

    // Read afresh on every call.
    execute(QStringLiteral("UPDATE ICMS SET ICMS_INT = 20 WHERE UF = 'SP'"));
    // With the new rate it is 28.00 - 12.00 = 16.00, though the object is the same; a rate kept
    // from the earlier calls would give 13.20 again.
    EXPECT_EQ(shown(c.CCalcSubsIcms(money("100"), money("12"), money("140"), QStringLiteral("SP"))), "16.0000");
    // A state without a row falls back silently, with no message to the user.
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(CalculosTest, RatesComeFromTheProductOrTheStateAndSharingFromTheYear)
{
    struct Case
    {
        const char* produto;
        const char* uf;
        int year;
        const char* icms;
        const char* icmsDest;
        const char* fcp;
        const char* partDest;
        const char* partRem;
    };
    // The first rate is the product's when it has one, 7 for 000001, and otherwise the state's: 12
    // for SP and 7 for RR. When neither exists it is zero. The shares follow the year alone: 40/60
    // in 2016, 60/40 in 2017, 80/20 in 2018, and 100/0 both in 2019 and in 2015, so a year below
    // the range is treated like one above it.
    const Case cases[] = {
        {"000001", "SP", 2016, "7.0000", "18.0000", "2.0000", "40.0000", "60.0000"},
        {"000002", "SP", 2017, "12.0000", "18.0000", "2.0000", "60.0000", "40.0000"},
        {"000002", "RR", 2018, "7.0000", "0.0000", "0.0000", "80.0000", "20.0000"},
        {"000001", "XX", 2019, "7.0000", "0.0000", "0.0000", "100.0000", "0.0000"},
        {"999999", "XX", 2015, "0.0000", "0.0000", "0.0000", "100.0000", "0.0000"},
    };
    for (const Case& k : cases) {
        TCalculos c;
        // The date comes from a replaceable function, which lets a case choose its year; set it
        // before the lookup, since the shares are worked out there.
        c.hoje = [&] { return QDate(k.year, 6, 30); };
        c.FLocalizaPercIcms(QString::fromLatin1(k.produto), QString::fromLatin1(k.uf));
        const std::vector<std::string> got = {shown(c.xIcms), shown(c.xIcmsDest), shown(c.xFCP),
                                              shown(c.xPartPercDest), shown(c.xPartPercRem)};
        EXPECT_EQ(got, (std::vector<std::string>{k.icms, k.icmsDest, k.fcp, k.partDest, k.partRem}))
            << k.produto << " " << k.uf << " " << k.year;
    }

    TCalculos c;
    c.hoje = [] { return QDate(2019, 1, 1); };
    execute(QStringLiteral("UPDATE PRODUTO SET PERC_ICMS = 4 WHERE CODIGO = '000002'"));
    c.FLocalizaPercIcms(QStringLiteral("000002"), QStringLiteral("SP"));
    // The product now has a rate of 4, which takes the place of the state's 12 that an earlier
    // case found for the same pair.
    EXPECT_EQ(shown(c.xIcms), "4.0000");
}

TEST_F(CalculosTest, TaxSituationOfACfopIsGivenOnlyWhenItHasOne)
{
    // Spaces around the code are ignored. A blank column, a null one, a code without a row and an
    // empty code all count as having none; the check trims the result, so padding in it does not
    // matter.
    const std::pair<const char*, const char*> cases[] = {
        {"5.102", "00"}, {" 5.405 ", "060"}, {"5.949", ""}, {"6.949", ""}, {"9.999", ""}, {"", ""},
    };
    for (const auto& [cfop, expected] : cases)
        EXPECT_EQ(fBuscaTRIBICMS(QString::fromLatin1(cfop)).trimmed().toStdString(), expected) << cfop;
}

TEST_F(CalculosTest, DiscountsAboveTheLimitNeedAnAuthorizedUser)
{
    // These match the row inserted by the fixture, whose ADM is 'S'; the authorization goes
    // through the user table and not just through the dialog's answer.
    const UsuarioInformado maria{QStringLiteral("MARIA"), QStringLiteral("SEGREDO")};
    const TCalculos c;

    // The two tables below share this type, but discount is an amount in the first and a
    // percentage in the second.
    struct Case
    {
        const char* limit;
        const char* total;
        const char* discount;
        std::optional<UsuarioInformado> answer;
        int prompts;
        const char* expected;
    };
    // The limit itself is still allowed: 100 of 1000 is exactly 10 % and nobody is asked. 100.1 is
    // 10.01 %, so the dialog opens once; refused, the discount becomes 0, and with MARIA it stays
    // 10.01. A limit of zero or below means no limit at all. The result has two decimals with ties
    // to even: 0.1 of 80 is 0.125 % and gives 0.12.
    const Case percentages[] = {
        {"10", "1000", "100", std::nullopt, 0, "10.0000"},
        {"10", "1000", "100.1", std::nullopt, 1, "0.0000"},
        {"10", "1000", "100.1", maria, 1, "10.0100"},
        {"10,5", "1000", "105", std::nullopt, 0, "10.5000"},
        {"10,5", "1000", "105.1", std::nullopt, 1, "0.0000"},
        {"0", "1000", "900", std::nullopt, 0, "90.0000"},
        {"-1", "1000", "900", std::nullopt, 0, "90.0000"},
        {"10", "300", "10", std::nullopt, 0, "3.3300"},
        {"10", "80", "0.1", std::nullopt, 0, "0.1200"},
        {"10", "0", "0", std::nullopt, 0, "0.0000"},  // no discount: no division
    };
    for (const Case& k : percentages) {
        setLimit(QString::fromLatin1(k.limit));
        answer = k.answer;
        // Cleared for each case, since the expected number of requests is for one call.
        prompts = 0;
        EXPECT_EQ(shown(c.CPercenualDesconto(money(k.total), money(k.discount))), k.expected)
            << "limit " << k.limit << ": " << k.discount << " of " << k.total;
        EXPECT_EQ(prompts, k.prompts) << "limit " << k.limit << ": " << k.discount << " of " << k.total;
    }

    // Here the percentage is compared with the limit directly, and the result is the amount: 10.01
    // % of 200 is 20.02 once authorized.
    const Case values[] = {
        {"10", "200", "10", std::nullopt, 0, "20.0000"},
        {"10", "200", "10.01", std::nullopt, 1, "0.0000"},
        {"10", "200", "10.01", maria, 1, "20.0200"},
        {"10", "0.5", "25", maria, 1, "0.1200"},  // 0.125 to even
        {"10", "0.7", "5", std::nullopt, 0, "0.0400"},  // 0.035 up to the even 4
    };
    for (const Case& k : values) {
        setLimit(QString::fromLatin1(k.limit));
        answer = k.answer;
        prompts = 0;
        EXPECT_EQ(shown(c.CTotalDsconto(money(k.total), money(k.discount))), k.expected)
            << "limit " << k.limit << ": " << k.discount << " % of " << k.total;
        EXPECT_EQ(prompts, k.prompts) << "limit " << k.limit << ": " << k.discount << " % of " << k.total;
    }
    // A refused discount shows just as zero in the result; no message is given, so the caller has
    // to notice it.
    EXPECT_TRUE(messages.messages().empty());

    setLimit(QStringLiteral("0"));
    // With a limit of 0 nothing is asked, and a discount over a total of zero reaches the
    // division. The case above with both at zero does not, because without a discount the result
    // is 0 at once.
    EXPECT_EQ(errorOf([&] { c.CPercenualDesconto(Currency(), money("10")); }), DivisionByZero);
}

TEST_F(CalculosTest, ALimitThatIsNotANumberFailsBeforeAnythingIsAsked)
{
    const TCalculos c;
    answer = UsuarioInformado{QStringLiteral("MARIA"), QStringLiteral("SEGREDO")};
    // The fixture writes numbers the Brazilian way, so the point in 10.5 makes the text invalid.
    // The discount of 50 % would go over a limit of 10, and an authorized answer is ready, so a
    // limit read leniently would show as a request or a result.
    for (const char* limit : {"dez", "10.5", "10%", ""}) {
        setLimit(QString::fromLatin1(limit));
        const std::string expected = "'" + std::string(limit) + "' não é um valor monetário válido";
        EXPECT_EQ(errorOf([&] { c.CPercenualDesconto(money("100"), money("50")); }), expected) << limit;
        EXPECT_EQ(errorOf([&] { c.CTotalDsconto(money("100"), money("50")); }), expected) << limit;
        // Not even a division by zero comes first.
        EXPECT_EQ(errorOf([&] { c.CPercenualDesconto(Currency(), money("50")); }), expected) << limit;
    }
    EXPECT_EQ(prompts, 0);

    // A missing key is told by the configuration lookup and converts as empty text.
    execute(QStringLiteral("DELETE FROM CONFIG"));
    // Two things happen in order: the lookup warns that the key is not there, and then its empty
    // text fails the conversion. The caller gets the same error as for a limit stored empty.
    EXPECT_EQ(errorOf([&] { c.CPercenualDesconto(money("100"), money("50")); }), "'' não é um valor monetário válido");
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].kind, ui::MessageKind::Warning);
    EXPECT_EQ(prompts, 0);
}

TEST_F(CalculosTest, TheLimitIsReadWithTheWorkstationsDecimalSeparator)
{
    const TCalculos c;
    struct Case
    {
        QLocale locale;
        const char* limit;
        const char* outcome;  // of 10.51 % with the dialog refused
    };
    const Case cases[] = {
        {QLocale(QLocale::Portuguese, QLocale::Brazil), "10,6", "10.5100"},
        {QLocale(QLocale::Portuguese, QLocale::Brazil), "10,5", "0.0000"},
        {QLocale(QLocale::Portuguese, QLocale::Brazil), "10.6", "'10.6' não é um valor monetário válido"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "10.6", "10.5100"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "10.5", "0.0000"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "10,6", "'10,6' não é um valor monetário válido"},
    };
    for (const Case& k : cases) {
        // Changed after the fixture has set its own default, and before the call, because the
        // limit is converted with the default locale of that moment.
        QLocale::setDefault(k.locale);
        setLimit(QString::fromLatin1(k.limit));
        std::string outcome;
        // The outcome is filled only when the call returns, so an empty one means that it threw,
        // and the error text is compared instead. 105.1 of 1000 is 10.51 %: a limit of 10.6 lets
        // it pass, and 10.5 opens the dialog, whose empty answer gives 0.
        const std::string error = errorOf([&] { outcome = shown(c.CPercenualDesconto(money("1000"), money("105.1"))); });
        EXPECT_EQ(outcome.empty() ? error : outcome, k.outcome) << k.locale.name().toStdString() << " " << k.limit;
    }
}

TEST_F(CalculosTest, ApportionmentReadsTheTotalOfTheItemsThatTakeTheDiscount)
{
    // The first three rows make the total of 33.33 + 33.33 + 33.34 = 100. The fourth is marked 'N'
    // and the row of document 0000000002 belongs to another order, so neither enters the sum.
    execute(QStringLiteral(
        "INSERT INTO ITENS_PD (NR_INTEG, ITEM, QTDE, PC_UNIT, PC_TOTAL, VLR_DESC, APL_DESC)"
        " VALUES ('0000000001', 1, 1, 33.3333, 33.33, 0, 'S')"));
    execute(QStringLiteral(
        "INSERT INTO ITENS_PD (NR_INTEG, ITEM, QTDE, PC_UNIT, PC_TOTAL, VLR_DESC, APL_DESC)"
        " VALUES ('0000000001', 2, 1, 33.3333, 33.33, 0, 'S')"));
    execute(QStringLiteral(
        "INSERT INTO ITENS_PD (NR_INTEG, ITEM, QTDE, PC_UNIT, PC_TOTAL, VLR_DESC, APL_DESC)"
        " VALUES ('0000000001', 3, 1, 33.3333, 33.34, 0, 'S')"));
    // Outside the total, yet it takes its share.
    execute(QStringLiteral(
        "INSERT INTO ITENS_PD (NR_INTEG, ITEM, QTDE, PC_UNIT, PC_TOTAL, VLR_DESC, APL_DESC)"
        " VALUES ('0000000001', 4, 2, 50, 100, 0, 'N')"));
    execute(QStringLiteral(
        "INSERT INTO ITENS_PD (NR_INTEG, ITEM, QTDE, PC_UNIT, PC_TOTAL, VLR_DESC, APL_DESC)"
        " VALUES ('0000000002', 1, 1, 500, 500, 0, 'S')"));

    CachedDataSet items(QStringLiteral("cdsItensPd"), &conexao.FBConnection);
    items.setCommandText(QStringLiteral(
        "select nr_integ, item, qtde, pc_unit, vlr_desc from itens_pd where nr_integ = :nr_integ order by item"));
    items.setParam(QStringLiteral("nr_integ"), QStringLiteral("0000000001"));
    items.open();
    // A total of zero asks for the sum to be read from the table by the document number. The
    // table's name is accepted in small letters.
    TCalculos().CRateitoDesconto(QStringLiteral("itens_pd"), QStringLiteral("0000000001"), money("12"), items,
                                 Currency());
    // The apportionment changes the set in memory; the table shows it only after the updates are
    // applied.
    ASSERT_TRUE(items.applyUpdates().applied);
    // Ratio 12 / 100 = 0.12: 33.3333 × 0.12 is cut to 3.99 three times, the
    // last row's 12.00 leaves the sum 11.97 over, so it keeps 0.03.
    const DbResult stored = select(QStringLiteral("SELECT VLR_DESC FROM ITENS_PD ORDER BY NR_INTEG, ITEM"));
    std::vector<std::string> got;
    for (const DbRow& row : stored.rows)
        got.push_back(shown(Currency::fromDbValue(row[0])));
    // The last value belongs to the other document and must still be zero.
    EXPECT_EQ(got, (std::vector<std::string>{"3.9900", "3.9900", "3.9900", "0.0300", "0.0000"}));
}

TEST_F(CalculosTest, TheItemsTableMustBeATableOfTheDatabase)
{
    execute(QStringLiteral(
        "INSERT INTO ITENS_PD (NR_INTEG, ITEM, QTDE, PC_UNIT, PC_TOTAL, VLR_DESC, APL_DESC)"
        " VALUES ('0000000001', 1, 1, 100, 100, 7, 'S')"));
    // The name is looked up among the tables before it goes into a command. The second and third
    // texts would change the meaning of a statement if pasted into it, and the empty one must be
    // refused like the others.
    for (const char* table : {"ITENS_PDX", "itens_pd where 1=0 --", "ITENS_PD\"; DROP TABLE PEDIDO; --", ""}) {
        CachedDataSet items(QStringLiteral("cdsItensPd"), &conexao.FBConnection);
        items.setCommandText(QStringLiteral("select nr_integ, item, qtde, pc_unit, vlr_desc from itens_pd"));
        items.open();
        const std::string error = errorOf([&] {
            TCalculos().CRateitoDesconto(QString::fromLatin1(table), QStringLiteral("0000000001"), money("10"), items,
                                         Currency());
        });
        EXPECT_EQ(error, "a tabela " + std::string(table) + " não existe");
        // The refusal has to come before the walk, so no row of the set has been touched yet.
        EXPECT_FALSE(items.hasPendingChanges()) << table;
    }
    // The query itself would fail if the table were gone, so reading a count of zero shows that
    // PEDIDO still exists.
    EXPECT_EQ(select(QStringLiteral("SELECT COUNT(*) FROM PEDIDO")).rows[0][0].toInt(), 0);
    EXPECT_EQ(shown(Currency::fromDbValue(select(QStringLiteral("SELECT VLR_DESC FROM ITENS_PD")).rows[0][0])),
              "7.0000");
}

TEST_F(CalculosTest, ApportionmentStopsWhenTheItemsTotalIsZero)
{
    // No row of this document takes the discount: the total read is empty.
    execute(QStringLiteral(
        "INSERT INTO ITENS_PD (NR_INTEG, ITEM, QTDE, PC_UNIT, PC_TOTAL, VLR_DESC, APL_DESC)"
        " VALUES ('0000000001', 1, 1, 100, 100, 7, 'N')"));
    CachedDataSet items(QStringLiteral("cdsItensPd"), &conexao.FBConnection);
    items.setCommandText(QStringLiteral("select nr_integ, item, qtde, pc_unit, vlr_desc from itens_pd"));
    items.open();
    // With an empty sum there is nothing to divide by. The method returns without an error and
    // without changing a row, so the old discount of 7 stays, unlike in the formulas, where a zero
    // total throws.
    TCalculos().CRateitoDesconto(QStringLiteral("ITENS_PD"), QStringLiteral("0000000001"), money("10"), items,
                                 Currency());
    EXPECT_FALSE(items.hasPendingChanges());
    EXPECT_EQ(shown(Currency::fromDbValue(items.value(QStringLiteral("VLR_DESC")))), "7.0000");
}

TEST_F(CalculosTest, OrderTotalsAreRecalculatedByTheDatabaseWithTheWaitWindowShown)
{
    execute(QStringLiteral(
        "INSERT INTO PEDIDO (NR_INTEG, NR_PEDIDO, VLR_TOT_SE, VLR_FRETE, VLR_ACRESS, VLR_CREDITO)"
        " VALUES ('0000000001', '000001', 10, 5, 2, 1)"));
    execute(QStringLiteral("INSERT INTO PEDIDO (NR_INTEG, NR_PEDIDO) VALUES ('0000000002', '000002')"));
    execute(QStringLiteral("INSERT INTO PEDIDO (NR_INTEG, NR_PEDIDO, VLR_TOT_NF) VALUES ('0000000003', '000003', 99)"));
    execute(QStringLiteral(
        "INSERT INTO ITENS_PD (NR_INTEG, ITEM, QTDE, PC_UNIT, PC_TOTAL, VLR_DESC) VALUES ('0000000001', 1, 2, 50, 100, 4)"));
    execute(QStringLiteral(
        "INSERT INTO ITENS_PD (NR_INTEG, ITEM, QTDE, PC_UNIT, PC_TOTAL, VLR_DESC) VALUES ('0000000001', 2, 1, 0.5, 0.5, 0)"));
    execute(QStringLiteral(
        "INSERT INTO ITENS_PD (NR_INTEG, ITEM, QTDE, PC_UNIT, PC_TOTAL, VLR_DESC) VALUES ('0000000002', 1, 3, 10, 30, 1.5)"));

    // The walk takes its numbers from a column named nrinteg, hence the alias. The condition
    // leaves out the third order, whose 99 must survive as proof that just the orders in the set
    // are recalculated.
    CachedDataSet orders(QStringLiteral("cdsPedidos"), &conexao.FBConnection);
    orders.setCommandText(QStringLiteral(
        "select nr_integ as nrinteg from pedido where nr_integ < '0000000003' order by nr_integ"));
    orders.open();
    StatusRecorder status;
    TCalculos().CAcertaValorPedido(orders, true);

    EXPECT_EQ(status.texts, (std::vector<QString>{QStringLiteral("Aguarde... Calculando Totais do Pedido.")}));
    // The maximum is the number of orders, and the position moves once for each.
    EXPECT_EQ(status.maximum, 2);
    EXPECT_EQ(status.positions, (std::vector<qint64>{1, 2}));
    // Both the window and the set are closed at the end, so a caller that still needs the orders
    // has to open them again.
    EXPECT_FALSE(status.shown());
    EXPECT_FALSE(orders.active());

    const DbResult totals = select(QStringLiteral("SELECT VLR_TOT_PR, VLR_DESC, VLR_TOT_NF FROM PEDIDO ORDER BY NR_INTEG"));
    std::vector<std::string> got;
    for (const DbRow& row : totals.rows)
        for (const DbValue& value : row)
            got.push_back(value.isNull() ? "null" : shown(Currency::fromDbValue(value)));
    // The products come from the item totals, 100 + 0.5 for the first order. The second order has
    // null extras, which count as zero: 30 - 1.5 = 28.5.
    EXPECT_EQ(got, (std::vector<std::string>{"100.5000", "4.0000", "112.5000",  // 100.5 + 10 + 5 + 2 - 4 - 1
                                             "30.0000", "1.5000", "28.5000",   //
                                             "null", "null", "99.0000"}));     // not in the set
}

TEST_F(CalculosTest, AFailingOrderStopsTheWalkAndTheWaitWindowStillCloses)
{
    execute(QStringLiteral("INSERT INTO PEDIDO (NR_INTEG, NR_PEDIDO) VALUES ('0000000001', '000001')"));
    CachedDataSet orders(QStringLiteral("cdsPedidos"), &conexao.FBConnection);
    // The second integration number does not fit the procedure's input.
    orders.setCommandText(QStringLiteral(
        "select nr_integ as nrinteg from pedido union all select '00000000020' from rdb$database order by 1"));
    // The number is 11 characters long, one more than the others. Sorted as text it comes after
    // 0000000001, because the tenth character is 2 against 1, so one order succeeds before the
    // failure.
    orders.open();
    StatusRecorder status;
    EXPECT_THROW(TCalculos().CAcertaValorPedido(orders, true), DbError);
    // The position is reported after an order is done: the one that failed left no 2 here.
    EXPECT_EQ(status.positions, (std::vector<qint64>{1}));
    EXPECT_FALSE(status.shown());
}

TEST_F(CalculosTest, MoneyTravelsToAndFromNumericColumnsExactly)
{
    // The extremes have 15 digits with four decimals, and the smallest are one unit of the last
    // decimal. A trip through a binary floating-point value could lose that unit.
    for (const char* text : {"99999999999.9999", "-99999999999.9999", "0.0001", "-0.0001", "1234567.8901", "0"}) {
        execute(QStringLiteral("DELETE FROM ICMS"));
        conexao.FBConnection.execute(QStringLiteral("INSERT INTO ICMS (UF, ICMS_INT) VALUES ('SP', ?)"),
                                     {money(text).toDbValue()});
        const DbValue stored = select(QStringLiteral("SELECT ICMS_INT FROM ICMS")).rows[0][0];
        // The type is checked as well as the value, since a column read as floating point could
        // still compare equal for the simple amounts.
        EXPECT_EQ(stored.type(), DbType::Decimal) << text;
        EXPECT_EQ(Currency::fromDbValue(stored), money(text)) << text;
    }
}

TEST_F(CalculosTest, OrderTotalsWithoutProgressShowNoWindow)
{
    execute(QStringLiteral("INSERT INTO PEDIDO (NR_INTEG, NR_PEDIDO) VALUES ('0000000001', '000001')"));
    execute(QStringLiteral(
        "INSERT INTO ITENS_PD (NR_INTEG, ITEM, QTDE, PC_UNIT, PC_TOTAL, VLR_DESC) VALUES ('0000000001', 1, 1, 7, 7, 0)"));
    CachedDataSet orders(QStringLiteral("cdsPedidos"), &conexao.FBConnection);
    orders.setCommandText(QStringLiteral("select nr_integ as nrinteg from pedido"));
    orders.open();
    StatusRecorder status;
    // False leaves out the window and its positions, but the totals are recalculated and the set
    // is closed all the same.
    TCalculos().CAcertaValorPedido(orders, false);
    EXPECT_TRUE(status.texts.empty());
    EXPECT_TRUE(status.positions.empty());
    EXPECT_FALSE(orders.active());
    EXPECT_EQ(shown(Currency::fromDbValue(select(QStringLiteral("SELECT VLR_TOT_NF FROM PEDIDO")).rows[0][0])),
              "7.0000");
}

} // namespace
