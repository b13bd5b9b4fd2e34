/*
 * Table-driven checks of the two functions that turn typed text into the stored form of a document
 * or phone number. Each suite passes its Caso rows through one parameterised test, so a new case
 * is just another row. Both suites share Caso, whose empty optional marks input the function must
 * refuse.
 */
#include "registry/DocumentoPesquisa.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct Caso
{
    // Read as UTF-8 by both tests, so the accented and full-width rows depend on this source being
    // compiled as UTF-8.
    const char* digitado;
    std::optional<QString> procurado;  // nothing: the search warns instead
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Caso.
void PrintTo(const Caso& caso, std::ostream* os) { *os << caso.digitado; }

class CnpjCpf : public ::testing::TestWithParam<Caso>
{
};

TEST_P(CnpjCpf, GivesTheStoredFormOrNothing)
{
    // Compares whole optionals: an empty QString returned for refused input would fail, since it
    // differs from nullopt.
    EXPECT_EQ(cnpjCpfPesquisa(QString::fromUtf8(GetParam().digitado)), GetParam().procurado);
}

// Masks are dropped and rebuilt: 12\345;678,0001(95) leaves 12345678000195, regrouped as
// 2.3.3/4-2. Length alone cannot decide, as "12.345.678/0001-9 " has the 18 characters of a full
// mask.
INSTANTIATE_TEST_SUITE_P(
    Documentos, CnpjCpf,
    ::testing::Values(
        Caso{"12345678909", QStringLiteral("123.456.789-09")},
        Caso{"123.456.789-09", QStringLiteral("123.456.789-09")},
        Caso{"12345678000195", QStringLiteral("12.345.678/0001-95")},
        Caso{"12.345.678/0001-95", QStringLiteral("12.345.678/0001-95")},
        Caso{"12\\345;678,0001(95)", QStringLiteral("12.345.678/0001-95")},
        // The alphanumeric CNPJ: letters in any of the first twelve places.
        Caso{"12ABC34501DE35", QStringLiteral("12.ABC.345/01DE-35")},
        Caso{"12.abc.345/01de-35", QStringLiteral("12.ABC.345/01DE-35")},
        Caso{"AB.CDE.FGH/IJKL-00", QStringLiteral("AB.CDE.FGH/IJKL-00")},
        Caso{"123456789012", std::nullopt},          // 12 digits
        Caso{"1234567890", std::nullopt},            // 10 digits
        Caso{"123456789012345", std::nullopt},       // 15 digits
        Caso{"", std::nullopt},
        Caso{"123.456.789-0A", std::nullopt},        // a letter in a CPF
        Caso{"1234567890A", std::nullopt},
        Caso{"12.ABC.345/01DE-3A", std::nullopt},    // a letter among the check digits
        Caso{"12.345.678/0001-9 ", std::nullopt},    // a blank is not a mask
        Caso{"12 345 678 0001 9", std::nullopt},
        Caso{"12.ÇBC.345/01DE-35", std::nullopt},    // only A to Z
        Caso{"12.ßBC.345/01DE-35", std::nullopt},
        Caso{"１２３４５６７８９０９", std::nullopt}));   // full-width digits

class Telefone : public ::testing::TestWithParam<Caso>
{
};

TEST_P(Telefone, GivesTheStoredFormOrNothing)
{
    EXPECT_EQ(telefonePesquisa(QString::fromUtf8(GetParam().digitado)), GetParam().procurado);
}

// "(11) 3333-4444" holds ten digits like the accepted rows, yet its blank gets it refused.
INSTANTIATE_TEST_SUITE_P(
    Telefones, Telefone,
    ::testing::Values(Caso{"(11)3333-4444", QStringLiteral("(11)3333-4444")},
                      Caso{"11.3333-4444", QStringLiteral("(11)3333-4444")},
                      Caso{"1133334444", QStringLiteral("(11)3333-4444")},
                      Caso{"(11) 3333-4444", std::nullopt},
                      Caso{"333344444", std::nullopt},     // 9 digits
                      Caso{"11933334444", std::nullopt},   // 11 digits
                      Caso{"(11)3333-444A", std::nullopt},
                      Caso{"", std::nullopt}));

} // namespace
