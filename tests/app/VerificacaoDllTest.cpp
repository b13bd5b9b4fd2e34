/*
 * Installs one SAT library after another from the printer page and checks what the page says of
 * each. A click on the button takes the file named in files.answer, and the outcome is read in
 * three places: the last message, the bytes of dllsat.dll and the label under the buttons. The
 * cases share one window and one folder, so each starts from what the one before left, and the
 * first loop resets the parts that would carry over.
 */
#include "FrPrincipalFixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

QString fixture(const char* name)
{
    return QDir(QStringLiteral(PE_FIXTURES_DIR)).filePath(QString::fromLatin1(name));
}

class VerificacaoDllTest : public FrPrincipalFixture
{
protected:
    // An ASSERT inside a helper returns from the helper alone: a wrong page is reported here, but
    // the test body still goes on to look for the button.
    void goToPrinterPage()
    {
        goToIssuerPage();
        chooseRow("edtRazaoSocial", "listaRazaoSocial", 0);
        avancar();
        avancar();
        ASSERT_EQ(page(), 7);
    }
};

TEST_F(VerificacaoDllTest, TheInstalledLibrarysCheckReadsUnderItsCommands)
{
    start();
    goToPrinterPage();
    // Read once, after the pages have been walked, so that each case rewrites the file from the
    // same text plus its own [Caixa] section. Otherwise the Arquitetura=64 of one case would still
    // hold in a later one that expects the 32-bit default.
    const QString settings = QString::fromUtf8(fileBytes(folder.file(QStringLiteral("assistente.ini"))));
    auto* button = find<ui::GradientButton>("btnAdicionarDll");
    auto* check = find<QLabel>("lblVerificacaoDll");
    EXPECT_FALSE(check->isVisible());

    const QString passed = QStringLiteral("A biblioteca passou em todas as verificações");
    const struct
    {
        const char* library;
        const char* bits;        // [Caixa] Arquitetura, none when null
        const char* companion;   // the companion library beside the program under this name
        QString lines;
    } cases[] = {
        {"sat32_msvc.dll", nullptr, nullptr, passed},
        {"sat64.dll", nullptr, nullptr, QStringLiteral("A biblioteca é de 64 bits e o programa de caixa é de 32 bits")},
        {"sat64.dll", "64", nullptr, passed},
        {"sat32_parcial.dll", "64", nullptr,
         QStringLiteral("A biblioteca é de 32 bits e o programa de caixa é de 64 bits\nFalta a função "
                        "EnviarDadosVenda\nFalta a função TesteFimAFim")},
        {"sat32_dependente.dll", nullptr, nullptr, QStringLiteral("Falta o arquivo companheira.dll na pasta do programa")},
        {"sat32_dependente.dll", nullptr, "COMPANHEIRA.DLL", passed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.library) + " " + (c.bits ? c.bits : "-") + " " + (c.companion ? c.companion : "-"));
        folder.write(QStringLiteral("assistente.ini"),
                     settings + (c.bits ? QStringLiteral("[Caixa]\nArquitetura=%1\n").arg(QString::fromLatin1(c.bits))
                                        : QString()));
        // QDir's name filters ignore case unless told otherwise, so this also finds a copy named
        // COMPANHEIRA.DLL. It has to go first because QFile::copy does not overwrite an existing
        // file.
        for (const QString& old : QDir(folder.path()).entryList({QStringLiteral("companheira.dll")}, QDir::Files))
            QFile::remove(folder.file(old));
        if (c.companion) {
            ASSERT_TRUE(QFile::copy(fixture("companheira.dll"), folder.file(QString::fromLatin1(c.companion))));
        }
        // Taken just before the click, since a case that passed earlier has already put its
        // library there; a refused one must leave exactly these bytes.
        const QByteArray antes = fileBytes(folder.file(QStringLiteral("dllsat.dll")));
        files.answer = fixture(c.library);
        click(button);
        // A library that passes is installed and said so; one that fails is
        // refused before dllsat.dll is touched, with the installation's
        // failure message and the problems.
        if (c.lines == passed) {
            EXPECT_EQ(messages.messages().back().text, QStringLiteral("Instalação de DLL com sucesso"));
            EXPECT_EQ(fileBytes(folder.file(QStringLiteral("dllsat.dll"))), fileBytes(fixture(c.library)));
        } else {
            EXPECT_EQ(messages.messages().back().text,
                      QStringLiteral("Ocorreu um erro durante a instalação da dll\n") + c.lines);
            EXPECT_EQ(fileBytes(folder.file(QStringLiteral("dllsat.dll"))), antes);
        }
        EXPECT_TRUE(check->isVisible());
        EXPECT_EQ(check->text(), c.lines);
        // Style colours may reach the palette only when the widget is polished, so this comes
        // before the colour is read. Green is then compared with red, which leaves the exact shade
        // free.
        check->ensurePolished();
        const QColor colour = check->palette().color(check->foregroundRole());
        EXPECT_EQ(colour.green() > colour.red(), c.lines == passed) << qPrintable(colour.name());
        const QWidget* panel = button->parentWidget();
        // mapTo needs an ancestor of the label, hence an ASSERT and not an EXPECT.
        ASSERT_TRUE(panel->isAncestorOf(check));
        const QPoint onPanel = check->mapTo(panel, QPoint(0, 0));
        EXPECT_EQ(onPanel.x(), button->geometry().left());
        EXPECT_GT(onPanel.y(), find<ui::GradientButton>("btnVerificarEquipamento")->geometry().bottom());
    }

    // A library of this system: what it says of itself, then its loader.
    const struct
    {
        const char* library;
        QString start;
    } elf[] = {
        {"libsat_falso.so", passed},
        {"libsat_falso_parcial.so", QStringLiteral("Falta a função AssociarAssinatura")},
        {"libsat_falso_dependente.so", QStringLiteral("Falta a biblioteca libsat_falso_companheira.so, de que %1 depende")
                                           .arg(fixture("libsat_falso_dependente.so"))},
    };
    for (const auto& c : elf) {
        SCOPED_TRACE(c.library);
        files.answer = fixture(c.library);
        click(button);
        // Just the beginning is fixed here, because the loader may add to it; the message below
        // must still end with the label's whole text.
        EXPECT_TRUE(check->text().startsWith(c.start)) << check->text().toStdString();
        EXPECT_EQ(messages.messages().back().text, c.start == passed
                                                       ? QStringLiteral("Instalação de DLL com sucesso")
                                                       : QStringLiteral("Ocorreu um erro durante a instalação da dll\n") +
                                                             check->text());
        waitForDevice();
    }

    // A failed installation has nothing of its own to check: the last result goes.
    files.answer = folder.file(QStringLiteral("nao-existe.dll"));
    click(button);
    EXPECT_TRUE(messages.messages().back().text.startsWith(QStringLiteral("Ocorreu um erro durante a instalação da dll\n")));
    EXPECT_FALSE(check->isVisible());
    EXPECT_EQ(check->text(), QString());
}

} // namespace
