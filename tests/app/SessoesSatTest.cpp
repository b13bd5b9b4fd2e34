/*
 * Checks that session numbers stay within six digits, differ from the last hundred handed out and
 * are remembered in a text file. Each test injects a scripted draw in place of chance, so the
 * number that proxima() must accept is known beforehand. Instances share nothing but the file's
 * path, which is how the tests show that history outlives an object. The file helpers plant a
 * history beforehand or read back what was saved.
 */
#include "app/SessoesSat.h"

#include "support/ReadOnlyFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// A draw giving these numbers in turn, over and over.
std::function<int()> emSequencia(std::vector<int> numeros)
{
    // The position sits behind a shared pointer because the lambda's captures are const when
    // called, and because copies of the std::function must continue one sequence rather than each
    // restart it.
    auto proximo = std::make_shared<size_t>(0);
    return [numeros = std::move(numeros), proximo] { return numeros.at((*proximo)++ % numeros.size()); };
}

void escreve(const QString& caminho, const QByteArray& texto)
{
    QFile file(caminho);
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(texto);
}

QByteArray conteudo(const QString& caminho)
{
    QFile file(caminho);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SessoesSat, NoNumberRepeatsAnyOfTheLastHundredEvenWhenTheDrawDoes)
{
    QTemporaryDir pasta;
    // 150 numbers in a scrambled cycle, with values outside the six digits
    // mixed in: the draw repeats itself well within a hundred calls.
    std::vector<int> sorteio;
    for (int k = 0; k < 150; ++k) {
        // 37 and 150 share no factor, so k * 37 % 150 visits each of 100000 to 100149 once:
        // 100000, 100037, 100074 and so on.
        sorteio.push_back(100000 + (k * 37) % 150);
        if (k % 7 == 0)
            sorteio.push_back(k % 2 ? 99999 : 1000000);
    }
    SessoesSat sessoes(pasta.filePath(QStringLiteral("sessoes.txt")), emSequencia(sorteio));
    std::deque<int> ultimas;
    for (int i = 0; i < 250; ++i) {
        const int numero = sessoes.proxima();
        EXPECT_GE(numero, 100000);
        EXPECT_LE(numero, 999999);
        EXPECT_EQ(std::count(ultimas.begin(), ultimas.end(), numero), 0) << numero << " on call " << i;
        ultimas.push_back(numero);
        // Trimmed after the check, so each number is compared with up to 100 earlier ones.
        if (ultimas.size() > 100)
            ultimas.pop_front();
    }
}

TEST(SessoesSat, TheLastHundredSurviveANewInstanceAndTheOlderOnesAreFree)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("sessoes.txt"));
    std::vector<int> primeiras;
    for (int n = 100000; n < 100100; ++n)
        primeiras.push_back(n);
    SessoesSat antes(arquivo, emSequencia(primeiras));
    for (size_t i = 0; i < primeiras.size(); ++i)
        antes.proxima();

    // The new instance must reject 100 draws in a row before reaching 500000, so its limit on
    // attempts has to allow at least 101.
    std::vector<int> repetidas = primeiras;
    repetidas.push_back(500000);
    EXPECT_EQ(SessoesSat(arquivo, emSequencia(repetidas)).proxima(), 500000);
    // 100000 is now the 101st number back.
    EXPECT_EQ(SessoesSat(arquivo, emSequencia({100001, 100000})).proxima(), 100000);
}

TEST(SessoesSat, AMissingFileIsNoHistoryAndLinesThatAreNotNumbersAreSkipped)
{
    QTemporaryDir pasta;
    EXPECT_EQ(SessoesSat(pasta.filePath(QStringLiteral("nenhum.txt")), emSequencia({123456})).proxima(), 123456);

    const QString arquivo = pasta.filePath(QStringLiteral("sessoes.txt"));
    escreve(arquivo, "abc\n123456\n234567 x\n\n345678\r\n");
    // 123456 and 345678 count as used, the latter despite its carriage return; "234567 x" is
    // skipped whole, leaving 234567 free.
    EXPECT_EQ(SessoesSat(arquivo, emSequencia({123456, 345678, 234567})).proxima(), 234567);

    const int sorteado = SessoesSat(arquivo).proxima();
    EXPECT_GE(sorteado, 100000);
    EXPECT_LE(sorteado, 999999);
    EXPECT_TRUE(conteudo(arquivo).split('\n').contains(QByteArray::number(sorteado)));
}

TEST(SessoesSat, AFileThatCannotBeWrittenRaisesAnErrorNamingIt)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("protegida")));
    const QString protegido = pasta.filePath(QStringLiteral("protegida/sessoes.txt"));
    escreve(protegido, "123456\n");
    ReadOnlyFolder somenteLeitura(pasta.filePath(QStringLiteral("protegida")));
    ASSERT_TRUE(somenteLeitura.effective());
    for (const QString& arquivo : {pasta.filePath(QStringLiteral("nao-existe/sessoes.txt")), protegido}) {
        SCOPED_TRACE(arquivo.toStdString());
        try {
            SessoesSat(arquivo, emSequencia({234567})).proxima();
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(arquivo)) << e.what();
        }
    }
    // The failed call must also leave the earlier history intact.
    EXPECT_EQ(conteudo(protegido), QByteArray("123456\n"));
}

TEST(SessoesSat, ADrawThatOnlyRepeatsRaisesAnErrorInsteadOfHanging)
{
    QTemporaryDir pasta;
    SessoesSat sessoes(pasta.filePath(QStringLiteral("sessoes.txt")), emSequencia({123456}));
    EXPECT_EQ(sessoes.proxima(), 123456);
    EXPECT_THROW(sessoes.proxima(), std::runtime_error);
}

} // namespace
