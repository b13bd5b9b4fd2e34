#include "app/LeitorElf.h"

#include "support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString fixture(const char* name)
{
    return QDir(QStringLiteral(PE_FIXTURES_DIR)).filePath(QString::fromLatin1(name));
}

// Real libraries as the compiler wrote them: their class and machine are this
// program's, their exports the interface's, their needs as linked.
TEST(LeitorElfTest, ReadsWhatALibraryOfThisSystemSaysOfItself)
{
    QString problema;
    const std::optional<leitor_elf::Biblioteca> completa = leitor_elf::le(fixture("libsat_falso.so"), problema);
    ASSERT_TRUE(completa) << problema.toStdString();
    EXPECT_EQ(completa->bits, leitor_elf::bitsDestePrograma());
    EXPECT_EQ(completa->maquina, leitor_elf::maquinaDestePrograma());
    EXPECT_TRUE(completa->compartilhada);
    for (const char* funcao : {"ConsultarSAT", "AssociarAssinatura", "ConsultarUltimaSessaoFiscal"})
        EXPECT_TRUE(completa->exportadas.contains(QString::fromLatin1(funcao))) << funcao;
    // A function it only calls is not one it exports.
    EXPECT_FALSE(completa->exportadas.contains(QStringLiteral("fopen")));

    const auto parcial = leitor_elf::le(fixture("libsat_falso_parcial.so"), problema);
    ASSERT_TRUE(parcial);
    EXPECT_FALSE(parcial->exportadas.contains(QStringLiteral("AssociarAssinatura")));
    EXPECT_TRUE(parcial->exportadas.contains(QStringLiteral("ConsultarSAT")));

    const auto dependente = leitor_elf::le(fixture("libsat_falso_dependente.so"), problema);
    ASSERT_TRUE(dependente);
    // Among what the build itself adds (the C++ runtime, a sanitizer's).
    EXPECT_TRUE(dependente->necessarias.contains(QStringLiteral("libsat_falso_companheira.so")))
        << dependente->necessarias.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(completa->necessarias.contains(QStringLiteral("libsat_falso_companheira.so")));
}

// A Windows library, a text or a missing file is no ELF library, and says so.
TEST(LeitorElfTest, WhatIsNotALibraryOfThisSystemIsSaidSo)
{
    const QTemporaryDir dir;
    const QString texto = QDir(dir.path()).filePath(QStringLiteral("leia-me.so"));
    QFile file(texto);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("não é uma biblioteca\n");
    file.close();
    const struct
    {
        QString caminho;
        QString inicio;
    } casos[] = {
        {fixture("sat32.dll"), fixture("sat32.dll") + QStringLiteral(" não é uma biblioteca deste sistema (ELF)")},
        {texto, texto + QStringLiteral(" não é uma biblioteca deste sistema (ELF)")},
        {QDir(dir.path()).filePath(QStringLiteral("falta.so")),
         QStringLiteral("Não foi possível ler o arquivo %1.").arg(QDir(dir.path()).filePath(QStringLiteral("falta.so")))},
    };
    for (const auto& caso : casos) {
        QString problema;
        EXPECT_FALSE(leitor_elf::le(caso.caminho, problema));
        EXPECT_TRUE(problema.startsWith(caso.inicio)) << problema.toStdString();
    }
    EXPECT_TRUE(leitor_elf::ehElf(QByteArray("\x7F" "ELF\x02\x01", 6)));
    EXPECT_FALSE(leitor_elf::ehElf(QByteArray("MZ\x90\x00", 4)));
}

} // namespace
