/*
 * Drives the device check of the equipment page against a fake library that takes its answers from
 * a text file and writes each call to another. The tests set the answers, click, and wait with
 * waitForDevice() before reading the verdict label, because a click returns while the conversation
 * is still going on. The library runs in a helper program, so files and environment variables
 * carry the script in and the list of calls out. What was called, and how often, matters as much
 * as the text shown.
 */
#include "FrPrincipalFixture.h"
#include "SatFalsoChamadas.h"
#include "business/Relogio.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace {

// Reads the verdict as the user sees it, by text and colour, and scripts the fake device.
class PainelEquipamentoTest : public FrPrincipalFixture
{
protected:
    QString linhas() { return find<QLabel>("lblVerificacaoEquipamento")->text(); }
    // The passing verdict is known by its colour in the style sheet. False therefore means either
    // a failure or a check still under way.
    bool emVerde() { return find<QLabel>("lblVerificacaoEquipamento")->styleSheet().contains(QStringLiteral("#3cc85a")); }
    QStringList chamadas() const { return funcoesChamadas(folder.file(QStringLiteral("chamadas.txt"))); }
    // The device answers as `respostas` says, each call recorded.
    void responde(const QByteArray& respostas)
    {
        QFile file(folder.file(QStringLiteral("respostas-sat.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The text reaches the disk when the file object is destroyed at the end of this method,
        // so before any click that follows the call.
        file.write(respostas);
        // Starts the list of calls from nothing, so chamadas() counts only what came after the
        // latest script.
        QFile::remove(folder.file(QStringLiteral("chamadas.txt")));
        deviceLibrary();
        qputenv("SAT_FALSO_RESPOSTAS", QFile::encodeName(file.fileName()));
        qputenv("SAT_FALSO_CHAMADAS", QFile::encodeName(folder.file(QStringLiteral("chamadas.txt"))));
    }
    // The environment belongs to the process and outlives this fixture, so the path into its
    // folder is taken out again.
    ~PainelEquipamentoTest() override { qunsetenv("SAT_FALSO_CHAMADAS"); }
};

// Installing a library of this system asks the device at once, away from the
// window's thread; its answer shows in plain lines, the conversation is
// recorded without the activation code, and the last page takes its verdict.
TEST_F(PainelEquipamentoTest, InstallingTheLibraryAsksTheDeviceAndShowsWhatItAnswered)
{
    start();
    goToProductPage();
    voltar();
    // Set before the click, which takes it as the library file the user picked.
    files.answer = deviceLibrary();
    click(find<ui::GradientButton>("btnAdicionarDll"));
    // Read before waiting for the device: the installation is reported without regard to what the
    // device answers.
    EXPECT_EQ(messages.messages().back().text, QStringLiteral("Instalação de DLL com sucesso"));
    waitForDevice();
    EXPECT_TRUE(linhas().startsWith(QStringLiteral("O SAT respondeu: "))) << linhas().toStdString();
    for (const char* linha : {"Rede: conectada", "Situação: desbloqueado",
                              "O SAT ainda não emitiu cupons: o CNPJ para o qual foi ativado só se confirma no "
                              "primeiro cupom."})
        EXPECT_TRUE(linhas().contains(QString::fromUtf8(linha))) << linha << "\n" << linhas().toStdString();
    EXPECT_TRUE(emVerde());
    EXPECT_TRUE(find<QLabel>("lblVerificacaoEquipamento")->isVisible());
    // A screen reader gets the same lines from the button as the label shows.
    EXPECT_EQ(find<ui::GradientButton>("btnVerificarEquipamento")->accessibleDescription(), linhas());

    QFile registro(folder.file(QStringLiteral("sat-conversa.log")));
    ASSERT_TRUE(registro.open(QIODevice::ReadOnly));
    const QString conversa = QString::fromUtf8(registro.readAll());
    EXPECT_TRUE(conversa.contains(QStringLiteral("ConsultarStatusOperacional"))) << conversa.toStdString();
    const QString chave = find<QLineEdit>("edtChaveAtivacao")->text();
    // contains() finds an empty string in any text, so without a key the next check would fail for
    // the wrong reason.
    ASSERT_FALSE(chave.isEmpty());
    EXPECT_FALSE(conversa.contains(chave)) << conversa.toStdString();
    EXPECT_TRUE(QFileInfo(folder.file(QStringLiteral("sat-sessoes.txt"))).isFile());

    avancar();
    avancar();
    ASSERT_EQ(page(), 9);
    EXPECT_FALSE(find<QLabel>("lblPendencias")->text().contains(QStringLiteral("SAT ainda não foi verificado")))
        << find<QLabel>("lblPendencias")->text().toStdString();
}

// A library that crashes or hangs in a call ends its helper only: the window
// keeps working, says which call failed, and the next check starts afresh.
TEST_F(PainelEquipamentoTest, ACrashOrAHangInTheLibraryLeavesTheWindowWorking)
{
    // A limit of one second keeps the hanging case short, and it is the "1 segundo" in the message
    // expected below.
    folder.write(QStringLiteral("assistente.ini"), QStringLiteral("[SAT]\nLimiteSegundos=1\n"));
    // Put in place before the window starts, so the test can go straight to the check without
    // installing a library first.
    ASSERT_TRUE(QFile::copy(deviceLibrary(), folder.file(QStringLiteral("dllsat.dll"))));
    start();
    goToProductPage();
    voltar();
    const struct
    {
        const char* caso;
        QByteArray respostas;
        QString linha;
    } cases[] = {
        // How the helper ended follows the build: a sanitized one reports the
        // crash and exits.
        {"crash", "ConsultarSAT\t!falha\n",
         QStringLiteral("A biblioteca do equipamento falhou durante ConsultarSAT e encerrou o programa auxiliar que a "
                        "chamava (")},
        {"hang", "ConsultarSAT\t!dorme\n",
         QStringLiteral("A biblioteca do equipamento não respondeu a ConsultarSAT em 1 segundo; o programa auxiliar "
                        "que a chamava foi encerrado.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caso);
        responde(c.respostas);
        click(find<ui::GradientButton>("btnVerificarEquipamento"));
        // The window answers while the device does not.
        EXPECT_FALSE(find<ui::GradientButton>("btnVerificarEquipamento")->isEnabled());
        // Looked at before waitForDevice(), while the call is still pending.
        EXPECT_EQ(linhas(), QStringLiteral("Conversando com o SAT..."));
        EXPECT_FALSE(emVerde());  // no verdict yet: not the colour of one that passed
        waitForDevice();
        EXPECT_TRUE(linhas().startsWith(c.linha)) << linhas().toStdString();
        EXPECT_FALSE(emVerde());
        // The next case clicks this same button, so it must come back after a failure too.
        EXPECT_TRUE(find<ui::GradientButton>("btnVerificarEquipamento")->isEnabled());
        // A failed check does not bar the way forward. Going back returns to the equipment page
        // for the next case.
        avancar();
        EXPECT_EQ(page(), 8);
        voltar();
    }
    // Then a device that answers is asked through a new helper.
    responde("ConsultarSAT\t{sessao}|08000|SAT em operação||\n"
             "ConsultarStatusOperacional\t{sessao}|10001|Código de ativação inválido||\n");
    checkDevice();
    EXPECT_TRUE(linhas().startsWith(QStringLiteral("O SAT respondeu: "))) << linhas().toStdString();
    EXPECT_TRUE(linhas().contains(QStringLiteral("O código de ativação informado não é o do SAT (10001)")));
    // The first call succeeds and the second brings the refusal, so both are recorded. The failed
    // cases left nothing here since the list was cleared with the new script.
    EXPECT_EQ(chamadas(), (QStringList{QStringLiteral("ConsultarSAT"), QStringLiteral("ConsultarStatusOperacional")}));

    // The code the device refused is not sent again until it is changed.
    click(find<ui::GradientButton>("btnVerificarEquipamento"));
    waitForDevice();
    EXPECT_TRUE(linhas().startsWith(QStringLiteral("O SAT já recusou este código de ativação"))) << linhas().toStdString();
    // Still two: the refusal is remembered and stops the check before it calls the library.
    EXPECT_EQ(chamadas().size(), 2);
    // The activation code is edited on the page before this one.
    voltar();
    find<QLineEdit>("edtChaveAtivacao")->setText(QStringLiteral("99887766"));
    avancar();
    checkDevice();
    // The list was not cleared, so the two earlier calls and the two of this check make four. The
    // changed code was enough to let it ask again.
    EXPECT_EQ(chamadas().size(), 4);
}

// The association and the end-to-end test change or exercise the device:
// each is asked first, and runs only on "Sim", after the read-only checks.
TEST_F(PainelEquipamentoTest, TheAssociationAndTheEndToEndTestRunOnlyWhenConfirmed)
{
    const relogio::DataFixa dia(QDate(2025, 12, 1));  // São Paulo's SAT still issues
    folder.write(QStringLiteral("assistente.ini"), QStringLiteral("[SoftwareHouse]\nCNPJ=11.222.333/0001-81\n"));
    ASSERT_TRUE(QFile::copy(deviceLibrary(), folder.file(QStringLiteral("dllsat.dll"))));
    start();
    goToIssuerPage();
    chooseRow("edtRazaoSocial", "listaRazaoSocial", 0);
    avancar();
    // Each field is filled while its own page is showing: the signature here, the printer after
    // the next step.
    find<QPlainTextEdit>("mmAssinaturaAC")->setPlainText(QString::fromLatin1(kAssinaturaDoServico));
    avancar();
    find<QLineEdit>("edtModImpressora")->setText(QStringLiteral("EPSON"));
    find<QLineEdit>("edtCaminhoImpressora")->setText(QStringLiteral("\\\\CAIXA01\\EPSON"));
    // One line for each function: its name, a tab and the reply. A line serves every call of its
    // function, as the repeated ConsultarSAT below needs.
    responde(QByteArray("ConsultarSAT\t{sessao}|08000|SAT em operação||\n") +
             "ConsultarStatusOperacional\t{sessao}|10000|Resposta com Sucesso|||900004019|DHCP|10.0.0.108|"
             "00:11:22:33:44:55|255.255.255.0|10.0.0.1|8.8.8.8|8.8.4.4|CONECTADO|ALTO|4 GB|260 MB|20251201100000|"
             "01.00.00|0.08||||20251201100000|20251201100000|20250101|20301231|0\n"
             "AssociarAssinatura\t{sessao}|13000|0000|Assinatura do AC Registrada||\n"
             "TesteFimAFim\t{sessao}|09000|Emitido com sucesso|||PENGZS8+|20251201100500|000001|"
             "CFe35251212345678000195599000040190000013645638\n");

    // Answers "Não" to both questions that follow.
    messages.answer = false;
    click(find<ui::GradientButton>("btnAssociarAssinatura"));
    click(find<ui::GradientButton>("btnTesteFimAFim"));
    EXPECT_EQ(messages.questions(),
              (QStringList{QStringLiteral("Associar a assinatura AC do emissor ao SAT?"),
                           QStringLiteral("Enviar um cupom de teste ao SAT? Ele vai à SEFAZ e não vale como venda.")}));
    // Nothing should be running, but waiting gives a call started by mistake the time to show up
    // in the list.
    waitForDevice();
    EXPECT_TRUE(chamadas().isEmpty());

    messages.answer = true;
    click(find<ui::GradientButton>("btnAssociarAssinatura"));
    waitForDevice();
    // The leading line break shows that the result comes after other lines and does not replace
    // them.
    EXPECT_TRUE(linhas().contains(QStringLiteral("\nAssinatura AC associada ao SAT: ")))
        << linhas().toStdString();
    EXPECT_TRUE(emVerde());
    click(find<ui::GradientButton>("btnTesteFimAFim"));
    waitForDevice();
    // The key is the last field of the scripted TesteFimAFim reply.
    EXPECT_TRUE(linhas().contains(QStringLiteral("Chave do cupom de teste: "
                                                 "CFe35251212345678000195599000040190000013645638.")))
        << linhas().toStdString();
    // Each confirmed action makes three calls, the two consultations and then its own, so two
    // actions give six. The declined round adds none, and the second action repeats the
    // consultations instead of relying on the first one's.
    EXPECT_EQ(chamadas(),
              (QStringList{QStringLiteral("ConsultarSAT"), QStringLiteral("ConsultarStatusOperacional"),
                           QStringLiteral("AssociarAssinatura"), QStringLiteral("ConsultarSAT"),
                           QStringLiteral("ConsultarStatusOperacional"), QStringLiteral("TesteFimAFim")}))
        << linhas().toStdString();
}

} // namespace
