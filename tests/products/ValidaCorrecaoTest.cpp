/*
 * Puts sample values through the checks for unit, NCM, CFOP, CFOP-SAT and ICMS and compares the
 * full text of each refusal. A check refuses a value by throwing, so raised() turns the exception
 * into its message and a normal return into an empty string. That lets accepted and refused values
 * share one table, walked by a single loop. The messages are held as UTF-8 bytes and decoded just
 * before the comparison, so the source has to stay in that encoding.
 */
#include "products/ValidaCorrecao.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

const char* const kNcmDigitos = "NCM deve ter somente dígitos";
const char* const kCfopTamanho = "CFOP informado deve ter 4 caracteres";
const char* const kCfopDigitos = "CFOP deve ter somente dígitos";
// The values that expect this text hold four digits once the points are dropped: "5..102", "51.02"
// and "5102." all leave 5102. The length rule cannot refuse them, so the place and number of
// points need a rule of their own.
const char* const kCfopPonto = "O ponto do CFOP só pode vir uma vez, logo depois do primeiro dígito (ex.: 5.102)";
const char* const kCfopGrupo = "CFOP deve começar por 1, 2 ou 3 (entradas) ou por 5, 6 ou 7 (saídas)";
const char* const kCfopSatGrupo = "O CFOP-SAT deve começar por 5: o cupom fiscal documenta uma venda ao consumidor final dentro do "
                                   "estado (ex.: 5.102)";
const char* const kIcmsCodigo =
    "ICMS informado não é um código de tributação válido. Use um CST (00, 10, 20, 30, 40, 41, 50, 51, 60, 70, 90), "
    "um CSOSN (101, 102, 103, 201, 202, 203, 300, 400, 500, 900) ou a origem da mercadoria (0 a 8) seguida do CST "
    "(ex.: 060)";

// The message a check raised, empty when the value passed.
QString raised(void (*valida)(const QString&), const QString& value)
{
    // Only exceptions derived from std::exception become text; another type would leave the helper
    // and fail the test.
    try {
        valida(value);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    // A null QString equals an empty one in Qt, so this matches the "" of a passing row.
    return {};
}

struct CheckCase
{
    // The five checks share this signature, which is what allows one table for them all.
    void (*valida)(const QString&);
    const char* value;    // UTF-8
    const char* message;  // empty when the value passes
};

TEST(ValidaCorrecao, EachValueMustHaveTheFormOfItsColumn)
{
    // Several rows fix which rule answers first. "2203.000" has eight characters, so it gets past
    // the length and fails on its digits; "5.10" leaves only three digits without its point and
    // fails on length. Two blanks count as no unit, yet " U" passes because a blank beside a
    // letter still counts towards the two. For ICMS, "851" is origin 8 with CST 51, while "960"
    // fails because origins end at 8, and "061" because 61 is no listed CST.
    const CheckCase cases[] = {
        {ValidaUnidade, "", "Unidade não informada"},
        {ValidaUnidade, "U", "Unidade precisa ter 2 caracteres"},
        {ValidaUnidade, "UNI", "Unidade precisa ter 2 caracteres"},
        {ValidaUnidade, "UN", ""},
        {ValidaUnidade, "  ", "Unidade não informada"},
        {ValidaUnidade, " U", ""},

        {ValidaNCM, "", "Nenhum NCM informado"},
        {ValidaNCM, "2203000", "NCM precisa ter 8 caracteres"},
        {ValidaNCM, "220300001", "NCM precisa ter 8 caracteres"},
        {ValidaNCM, "abcdefgh", kNcmDigitos},
        {ValidaNCM, "2203.000", kNcmDigitos},
        {ValidaNCM, "2203000 ", kNcmDigitos},
        {ValidaNCM, "٢٢٠٣٠٠٠٠", kNcmDigitos},  // digits, but not the ones a fiscal document takes
        {ValidaNCM, "22030000", ""},

        {ValidaCFOP, "", "Nenhum CFOP informado"},
        {ValidaCFOP, "5.102", ""},
        {ValidaCFOP, "5102", ""},
        {ValidaCFOP, "1.101", ""},
        {ValidaCFOP, "7949", ""},
        {ValidaCFOP, "5.10", kCfopTamanho},
        {ValidaCFOP, "51020", kCfopTamanho},
        {ValidaCFOP, ".", kCfopTamanho},
        {ValidaCFOP, "5 102", kCfopTamanho},
        {ValidaCFOP, "5.1O2", kCfopDigitos},
        {ValidaCFOP, "abcd", kCfopDigitos},
        {ValidaCFOP, "5..102", kCfopPonto},
        {ValidaCFOP, "51.02", kCfopPonto},
        {ValidaCFOP, "5102.", kCfopPonto},
        {ValidaCFOP, "4.102", kCfopGrupo},
        {ValidaCFOP, "0102", kCfopGrupo},
        {ValidaCFOP, "8102", kCfopGrupo},
        {ValidaCFOP, "9.102", kCfopGrupo},
        {ValidaCFOP, "6.102", ""},

        {ValidaCFOPSAT, "5.102", ""},
        {ValidaCFOPSAT, "5405", ""},
        {ValidaCFOPSAT, "1.102", kCfopSatGrupo},
        {ValidaCFOPSAT, "6.102", kCfopSatGrupo},
        {ValidaCFOPSAT, "7102", kCfopSatGrupo},
        {ValidaCFOPSAT, "51.02", kCfopPonto},
        {ValidaCFOPSAT, "", "Nenhum CFOP informado"},

        {ValidaICMS, "", "Nenhum ICMS informado"},
        {ValidaICMS, "0", "ICMS inválido"},
        {ValidaICMS, "1010", "ICMS inválido"},
        {ValidaICMS, "00", ""},
        {ValidaICMS, "41", ""},
        {ValidaICMS, "90", ""},
        {ValidaICMS, "101", ""},
        {ValidaICMS, "203", ""},
        {ValidaICMS, "900", ""},
        {ValidaICMS, "060", ""},
        {ValidaICMS, "851", ""},
        {ValidaICMS, "AB", kIcmsCodigo},
        {ValidaICMS, "01", kIcmsCodigo},
        {ValidaICMS, "99", kIcmsCodigo},
        {ValidaICMS, " 00", kIcmsCodigo},
        {ValidaICMS, "104", kIcmsCodigo},
        {ValidaICMS, "061", kIcmsCodigo},
        {ValidaICMS, "960", kIcmsCodigo},
    };
    for (const CheckCase& c : cases) {
        // The rows share this one line, so the value is printed to tell which failed; EXPECT lets
        // the remaining rows run.
        EXPECT_EQ(raised(c.valida, QString::fromUtf8(c.value)), QString::fromUtf8(c.message))
            << "value '" << c.value << "'";
    }
}

} // namespace
