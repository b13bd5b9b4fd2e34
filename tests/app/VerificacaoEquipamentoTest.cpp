/*
 * Runs the equipment checks, the signature's association and the end-to-end test against a false
 * SAT library loaded by the real helper program. A script file gives the library its reply to each
 * function, and the library writes down the calls it receives, so a test can compare both the
 * verdict and the exact conversation that led to it. Caixa prepares the files and the environment
 * that tie these together, and the environment belongs to the whole process, so a Caixa must be
 * used before the next one is built.
 */
#include "app/AssociacaoAssinatura.h"
#include "app/ChamadorSat.h"
#include "app/LeitorElf.h"
#include "app/RegistroSat.h"
#include "app/SessoesSat.h"
#include "app/VerificacaoEquipamento.h"
#include "SatFalsoChamadas.h"

#include "support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using verificacao_equipamento::Situacao;

namespace {

// A script line is a function's name, a tab and the reply to give, whose fields are parted by |.
// {sessao} becomes the number of the call being answered, which is what lets the reply be
// accepted; the session test writes 999999 there to force a mismatch.
const char* const kEmOperacao = "ConsultarSAT\t{sessao}|08000|SAT em operação||\n";

// A status of 28 fields; `chave` is the last coupon's key, `estado` the
// operating state.
QByteArray status(const char* chave, const char* estado = "0")
{
    // The key is field 21 and the operating state field 28. An empty key leaves the separators in
    // place, so the fields after it do not shift and the reply still counts 28; that is how the
    // case without coupons is made. The first literal must be a QByteArray, or + would have no
    // string to append to.
    return QByteArray("ConsultarStatusOperacional\t{sessao}|10000|Resposta com Sucesso|||900004019|DHCP|"
                      "10.0.0.108|00:11:22:33:44:55|255.255.255.0|10.0.0.1|8.8.8.8|8.8.4.4|CONECTADO|ALTO|4 GB|260 "
                      "MB|20261218100000|01.00.00|0.08|") +
           chave + "|||20261218100000|20261218100000|20250101|20301231|" + estado + "\n";
}

// The two keys differ only in digits 7 to 20, the CNPJ of the issuer: 08723218000186 in this one
// and 11222333000181 in the next. Swapping them changes whose coupon it is and nothing else in the
// reply.
const char* const kChaveDoEmissor = "35261208723218000186599000040190000723645630";
const char* const kChaveDeOutro = "35261211222333000181599000040190000723645630";

// The tests' SAT library behind the real helper, and what the checks keep:
// the session numbers and the record of the conversation.
class Caixa
{
public:
    // The initializers of sessoes and registro call path(), which reads m_dir, so the directory
    // must already exist at that point. The default limit of 10 seconds is generous because most
    // tests do not want to meet it.
    Caixa(const QByteArray& respostas, const char* biblioteca = "libsat_falso.so",
          std::chrono::milliseconds limite = 10s)
        : chamador(QStringLiteral(CHAMADOR_SAT),
                   QDir(QStringLiteral(PE_FIXTURES_DIR)).filePath(QString::fromLatin1(biblioteca)), limite),
          sessoes(path("sessoes-sat.txt")),
          registro(path("dialogo-sat.log"))
    {
        QFile file(path("respostas.txt"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(respostas);
        // The variables are how the library, loaded in another process, learns where its script
        // and its list of calls are: the helper inherits them when it starts. They hold one pair
        // of paths for the whole program, so the Caixa built last decides which files are used.
        qputenv("SAT_FALSO_RESPOSTAS", QFile::encodeName(path("respostas.txt")));
        qputenv("SAT_FALSO_CHAMADAS", QFile::encodeName(path("chamadas.txt")));
    }
    ~Caixa()
    {
        // Cleared before m_dir removes the directory, so that no later test inherits paths to
        // files that are gone.
        qunsetenv("SAT_FALSO_RESPOSTAS");
        qunsetenv("SAT_FALSO_CHAMADAS");
    }
    QString path(const char* name) const { return QDir(m_dir.path()).filePath(QString::fromLatin1(name)); }
    QStringList linhas(const char* name) const
    {
        QFile file(path(name));
        // A library that was never called has written no list, so a file that cannot be opened
        // counts as no lines. The cases refused before loading depend on this.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The functions the library was called with, in order.
    QStringList funcoes() const { return funcoesChamadas(path("chamadas.txt")); }
    verificacao_equipamento::Resultado verifica()
    {
        // The moment passed is the one written in the status reply, 20261218100000, so the result
        // does not depend on the day the tests run. The CNPJ goes in with its punctuation while
        // the expected lines show it as digits, which also covers the conversion.
        return verificacao_equipamento::verifica(
            chamador, sessoes, registro,
            {QStringLiteral("12345678"), QStringLiteral("08.723.218/0001-86"), QStringLiteral("SAT"),
             QDateTime(QDate(2026, 12, 18), QTime(10, 0))});
    }

private:
    // Declared ahead of the public members on purpose: members are built in the order of
    // declaration and destroyed in reverse, so the directory exists before the session and record
    // files are named and outlives the objects that use them.
    QTemporaryDir m_dir;

public:
    ChamadorSat chamador;
    SessoesSat sessoes;
    RegistroSat registro;
};

// Each check runs only when the one before passed, and the first that fails
// gives the verdict and its plain line; a wrong activation code is tried once.
TEST(VerificacaoEquipamentoTest, EachCheckRunsOnlyAfterTheOneBeforeItPassed)
{
    const QStringList ambas{QStringLiteral("ConsultarSAT"), QStringLiteral("ConsultarStatusOperacional")};
    // The functions listed show how far each case gets. A refused library leaves the list empty, a
    // bad reply to ConsultarSAT stops after that one, and the verdicts drawn from the status need
    // both. For example, the blocked case passes the first check with 08000, and then the state
    // "1" in the last status field gives Bloqueado although the key is the issuer's own.
    const struct
    {
        const char* caso;
        QByteArray respostas;
        const char* biblioteca;
        Situacao situacao;
        QStringList funcoes;  // called, in order
        QString ultimaLinha;  // the start of the verdict's line
    } casos[] = {
        {"ready", QByteArray(kEmOperacao) + status(kChaveDoEmissor), "libsat_falso.so", Situacao::Pronto, ambas,
         QStringLiteral("O SAT emite cupons para o CNPJ do emissor (08723218000186).")},
        {"no coupon yet", QByteArray(kEmOperacao) + status(""), "libsat_falso.so", Situacao::Pronto, ambas,
         QStringLiteral("O SAT ainda não emitiu cupons")},
        {"a library lacking a function", kEmOperacao, "libsat_falso_parcial.so", Situacao::BibliotecaRecusada, {},
         QStringLiteral("Faltam na biblioteca do SAT as funções AssociarAssinatura")},
        {"a Windows library", kEmOperacao, "sat32.dll", Situacao::OutroSistema, {},
         QStringLiteral(PE_FIXTURES_DIR "/sat32.dll é uma biblioteca do Windows, que o programa de caixa usa sob o "
                        "Wine; para conversar com o SAT neste computador é preciso a biblioteca do fabricante para "
                        "Linux.")},
        {"an empty reply", "ConsultarSAT\t\n", "libsat_falso.so", Situacao::SemResposta,
         {QStringLiteral("ConsultarSAT")}, QStringLiteral("O SAT não respondeu a ConsultarSAT")},
        {"busy", "ConsultarSAT\t{sessao}|08098|0000|SAT em processamento. Tente novamente.||\n", "libsat_falso.so",
         Situacao::Recusou, {QStringLiteral("ConsultarSAT")}, QStringLiteral("ConsultarSAT: ")},
        {"a wrong activation code", QByteArray(kEmOperacao) +
                                        "ConsultarStatusOperacional\t{sessao}|10001|Código de ativação inválido||\n",
         "libsat_falso.so", Situacao::ChaveErrada, ambas,
         QStringLiteral("O código de ativação informado não é o do SAT (10001). Ele não será tentado de novo")},
        {"another issuer", QByteArray(kEmOperacao) + status(kChaveDeOutro), "libsat_falso.so",
         Situacao::OutroEmissor, ambas,
         QStringLiteral("O último cupom do SAT foi emitido para o CNPJ 11222333000181, e o emissor escolhido tem o "
                        "CNPJ 08723218000186")},
        {"blocked by the SEFAZ", QByteArray(kEmOperacao) + status(kChaveDoEmissor, "1"), "libsat_falso.so",
         Situacao::Bloqueado, ambas, QStringLiteral("O SAT não está desbloqueado")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        Caixa caixa(caso.respostas, caso.biblioteca);
        const verificacao_equipamento::Resultado resultado = caixa.verifica();
        EXPECT_EQ(resultado.situacao, caso.situacao);
        // The whole list is compared, not just its end, so a second attempt with a wrong
        // activation code would show as a repeated ConsultarStatusOperacional.
        EXPECT_EQ(caixa.funcoes(), caso.funcoes);
        // last() must not be called on an empty list, so the case stops here when there are no
        // lines.
        ASSERT_FALSE(resultado.linhas.isEmpty());
        EXPECT_TRUE(resultado.linhas.last().startsWith(caso.ultimaLinha)) << resultado.linhas.join('\n').toStdString();
    }
}

// A library built for another processor is named as such before the loader
// is asked: the machine field of a real library, changed to ARM's.
TEST(VerificacaoEquipamentoTest, ALibraryForAnotherProcessorIsSaidSoBeforeLoading)
{
    const QTemporaryDir dir;
    const QString arm = QDir(dir.path()).filePath(QStringLiteral("libsat_arm.so"));
    QFile original(QDir(QStringLiteral(PE_FIXTURES_DIR)).filePath(QStringLiteral("libsat_falso.so")));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QByteArray bytes = original.readAll();
    // The field follows the 16 identification bytes and the 2 bytes of the file type. The value
    // 183 fits in the low byte, and the high byte is cleared so that nothing of the old value
    // remains.
    bytes[18] = char(183);  // e_machine, little-endian: EM_AARCH64
    bytes[19] = 0;
    QFile copia(arm);
    ASSERT_TRUE(copia.open(QIODevice::WriteOnly));
    copia.write(bytes);
    // Closing writes out what QFile still buffers; the checks open the copy by its path and need
    // it whole.
    copia.close();

    // This one lends its session numbers, record and script, while the calls go through a separate
    // ChamadorSat that points to the changed copy. Its list of calls would still receive anything
    // the copy was asked, so an empty list proves that no function was reached.
    Caixa caixa(kEmOperacao);
    ChamadorSat chamador(QStringLiteral(CHAMADOR_SAT), arm, 10s);
    const verificacao_equipamento::Resultado resultado = verificacao_equipamento::verifica(
        chamador, caixa.sessoes, caixa.registro,
        {QStringLiteral("12345678"), QStringLiteral("08723218000186"), QStringLiteral("SAT"), QDateTime()});
    EXPECT_EQ(resultado.situacao, Situacao::BibliotecaRecusada);
    // Asked of the program and not written out, because the text depends on the processor that
    // runs the test.
    const QString esta = leitor_elf::nomeDaMaquina(leitor_elf::maquinaDestePrograma());
    EXPECT_EQ(resultado.linhas,
              QStringList{QStringLiteral("%1: A biblioteca é para ARM de 64 bits, e este computador usa %2: peça ao "
                                         "fabricante a versão para %2.")
                              .arg(arm, esta)});
    EXPECT_TRUE(caixa.funcoes().isEmpty());
}

// A reply carrying another session is asked for by the session sent before
// anything else is said; a device that hangs ends the helper, not the checks.
TEST(VerificacaoEquipamentoTest, AReplyOfAnotherSessionIsAskedForByTheSessionSent)
{
    // The first reply carries 999999 and not the number sent, so it is not accepted.
    // ConsultarNumeroSessao is then called, and {anterior} makes its reply carry the number of the
    // earlier call; that reply counts as the one to ConsultarSAT, and the checks go on to the
    // status.
    Caixa trocada("ConsultarSAT\t999999|08000|SAT em operação||\n"
                  "ConsultarNumeroSessao\t{anterior}|08000|SAT em operação||\n" +
                  status(kChaveDoEmissor));
    EXPECT_EQ(trocada.verifica().situacao, Situacao::Pronto);
    EXPECT_EQ(trocada.funcoes(), (QStringList{QStringLiteral("ConsultarSAT"), QStringLiteral("ConsultarNumeroSessao"),
                                              QStringLiteral("ConsultarStatusOperacional")}));

    // Here the request for the session is itself answered with the right number but with 11003, so
    // there is nothing to recover. Building this Caixa redirects the environment, which is why the
    // calls and the list of trocada were checked before.
    Caixa perdida("ConsultarSAT\t999999|08000|SAT em operação||\n"
                  "ConsultarNumeroSessao\t{sessao}|11003|Sessão não existe||\n");
    const verificacao_equipamento::Resultado resultado = perdida.verifica();
    EXPECT_EQ(resultado.situacao, Situacao::SemResposta);
    EXPECT_TRUE(resultado.linhas.last().startsWith(QStringLiteral("O SAT respondeu a ConsultarSAT com a sessão 999999")))
        << resultado.linhas.last().toStdString();

    // A limit of half a second keeps the test short; the line must show it with a decimal comma,
    // as 0,5.
    Caixa parada("ConsultarSAT\t!dorme\n", "libsat_falso.so", 500ms);
    const verificacao_equipamento::Resultado semResposta = parada.verifica();
    EXPECT_EQ(semResposta.situacao, Situacao::SemResposta);
    EXPECT_TRUE(semResposta.linhas.last().startsWith(
        QStringLiteral("A biblioteca do equipamento não respondeu a ConsultarSAT em 0,5 segundos")));
}

// Every call is kept for support, with its reply as received and the
// activation code masked; each used a session number of its own.
TEST(VerificacaoEquipamentoTest, TheConversationIsRecordedWithTheSecretsMasked)
{
    Caixa caixa(QByteArray(kEmOperacao) + status(kChaveDoEmissor));
    ASSERT_TRUE(caixa.verifica().pronto());
    const QStringList registro = caixa.linhas("dialogo-sat.log");
    // One record line is expected for each call, and the indexing below relies on there being two.
    ASSERT_EQ(registro.size(), 2);
    EXPECT_TRUE(registro[0].contains(QStringLiteral(" ConsultarSAT() "))) << registro[0].toStdString();
    EXPECT_TRUE(registro[0].contains(QStringLiteral("|08000|SAT em operação||\""))) << registro[0].toStdString();
    // The mask keeps the length of what it hides: 12345678 becomes 8 characters. Support can still
    // tell a code that was left empty or cut short.
    EXPECT_TRUE(registro[1].contains(QStringLiteral("ConsultarStatusOperacional((oculto, 8 caracteres))")))
        << registro[1].toStdString();
    EXPECT_FALSE(registro.join('\n').contains(QStringLiteral("12345678")));
    const QStringList chamadas = caixa.linhas("chamadas.txt");
    ASSERT_EQ(chamadas.size(), 2);
    // The fields of a call line are the function, the session and then the arguments, so field 2
    // is the activation code. The library must receive the real one; the masking belongs to the
    // record alone.
    EXPECT_EQ(chamadas[1].section(QLatin1Char('|'), 2, 2), QStringLiteral("12345678"));
    EXPECT_NE(chamadas[0].section(QLatin1Char('|'), 1, 1), chamadas[1].section(QLatin1Char('|'), 1, 1));
    // The number in the record is the one the library saw, so the two sides of a call can be
    // matched.
    EXPECT_TRUE(registro[0].contains(QStringLiteral("sessão ") + chamadas[0].section(QLatin1Char('|'), 1, 1)));
}

// The association runs on request after the read-only checks passed, and
// only with two valid CNPJs and a signature of the device's shape; what the
// device answers is told in the program's words.
TEST(VerificacaoEquipamentoTest, TheSignatureIsAssociatedOnlyWithValidDataAndWhereTheStateAllows)
{
    // 256 bytes make 344 characters of Base64, the length a signature must have here; the case
    // that cuts it to 300 is refused for that.
    const QString assinatura = QString::fromLatin1(QByteArray(256, '\x5A').toBase64());
    const QString softwareHouse = QStringLiteral("11.222.333/0001-81");
    const QByteArray prontos = QByteArray(kEmOperacao) + status(kChaveDoEmissor);
    // Each case is expected to make these two calls, the refused ones included, so the data and
    // the state's permission are judged after the device has answered and before anything is
    // associated.
    const QStringList consultas{QStringLiteral("ConsultarSAT"), QStringLiteral("ConsultarStatusOperacional")};
    const struct
    {
        const char* caso;
        QByteArray respostas;
        QString softwareHouse;
        QString assinatura;
        // Passed on in the equipment's data. With true, even a valid CNPJ and signature end in
        // NaoPermitido after the two queries.
        bool apenasConsultas;
        Situacao situacao;
        bool associou;  // AssociarAssinatura was called
        QString ultimaLinha;
    } casos[] = {
        {"associated", prontos + "AssociarAssinatura\t{sessao}|13000|0000|Assinatura do AC Registrada||\n",
         softwareHouse, assinatura, false, Situacao::Pronto, true, QStringLiteral("Assinatura AC associada ao SAT: ")},
        {"made for another pair", prontos + "AssociarAssinatura\t{sessao}|13004|0000|Erro||\n", softwareHouse,
         assinatura, false, Situacao::Recusou, true, QStringLiteral("AssociarAssinatura: ")},
        {"a software house CNPJ with a wrong digit", prontos, QStringLiteral("11.222.333/0001-82"), assinatura, false,
         Situacao::DadosInvalidos, false,
         QStringLiteral("O CNPJ da software house ([SoftwareHouse] CNPJ de assistente.ini), 11.222.333/0001-82, não é "
                        "válido: confira os dígitos verificadores.")},
        {"no software house CNPJ", prontos, QString(), assinatura, false, Situacao::DadosInvalidos, false,
         QStringLiteral("Falta o CNPJ da software house ([SoftwareHouse] CNPJ de assistente.ini).")},
        {"a signature cut short", prontos, softwareHouse, assinatura.left(300), false, Situacao::DadosInvalidos, false,
         QStringLiteral("A assinatura AC do emissor tem 300 caracteres")},
        {"a state that no longer allows the device", prontos, softwareHouse, assinatura, true, Situacao::NaoPermitido,
         false, QStringLiteral("O estado do emissor não permite emitir CF-e pelo SAT hoje")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        Caixa caixa(caso.respostas);
        const verificacao_equipamento::Resultado resultado = verificacao_equipamento::associa(
            caixa.chamador, caixa.sessoes, caixa.registro,
            {QStringLiteral("12345678"), QStringLiteral("08.723.218/0001-86"), QStringLiteral("SAT"),
             QDateTime(QDate(2026, 12, 18), QTime(10, 0)), caso.apenasConsultas},
            caso.softwareHouse, caso.assinatura);
        EXPECT_EQ(resultado.situacao, caso.situacao);
        EXPECT_EQ(caixa.funcoes(), caso.associou ? consultas + QStringList{QStringLiteral("AssociarAssinatura")}
                                                 : consultas);
        ASSERT_FALSE(resultado.linhas.isEmpty());
        EXPECT_TRUE(resultado.linhas.last().startsWith(caso.ultimaLinha)) << resultado.linhas.join('\n').toStdString();
        // Taken from field 2 to the end, the call is the activation code, the two CNPJs and the
        // signature. The CNPJs go as one run of digits with the software house first:
        // 11222333000181 and then 08723218000186. Base64 has no |, so the signature cannot split
        // into more fields.
        if (caso.associou) {
            // The 28 digits and the signature reach the device; the record keeps neither secret.
            EXPECT_EQ(caixa.linhas("chamadas.txt").last().section(QLatin1Char('|'), 2),
                      QStringLiteral("12345678|1122233300018108723218000186|") + assinatura);
            EXPECT_FALSE(caixa.linhas("dialogo-sat.log").join('\n').contains(assinatura));
        }
    }
}

// Each check digit is a weighted sum taken modulo 11. For 112223330001 the sum is 102, which
// leaves 3 and gives 11 - 3 = 8; with the 8 added the second sum is 120, which leaves 10 and gives
// 1. The number of zeros satisfies that arithmetic too, so it needs a refusal of its own, and the
// last filled case ends in a letter l, not in a 1.
TEST(AssociacaoAssinaturaTest, ACnpjIsValidOnlyWithBothCheckDigits)
{
    const struct
    {
        const char* cnpj;
        bool valido;
    } casos[] = {
        {"11.222.333/0001-81", true}, {"08723218000186", true},      {"11.222.333/0001-18", false},
        {"11.222.333/0001-8", false}, {"00.000.000/0000-00", false}, {"11.222.333/0001-8l", false},
        {"", false},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(associacao_assinatura::cnpjValido(QString::fromLatin1(caso.cnpj)), caso.valido) << caso.cnpj;
}

// The end-to-end test sends the smallest sale made of the same data, written
// as XML text, and its reply's key must carry the issuer's CNPJ.
TEST(VerificacaoEquipamentoTest, TheEndToEndTestSendsATestSaleOfTheSameDataAndChecksItsKey)
{
    const QString assinatura = QString::fromLatin1(QByteArray(256, '\x5A').toBase64());
    const QByteArray prontos = QByteArray(kEmOperacao) + status(kChaveDoEmissor);
    // The key is the last field and carries the prefix CFe, which the expected line of the other
    // issuer repeats.
    const auto resposta = [](const char* chave) {
        return QByteArray("TesteFimAFim\t{sessao}|09000|Emitido com sucesso|||PENGZS8+|20261218100500|000001|CFe") +
               chave + "\n";
    };
    // The code 09000 alone is not enough for Pronto: with the same code and a key of another CNPJ
    // the verdict is OutroEmissor. The case without a state registration has no TesteFimAFim line
    // in its script, because it should end before that call.
    const struct
    {
        const char* caso;
        QByteArray respostas;
        QString ie;
        Situacao situacao;
        QString ultimaLinha;
    } casos[] = {
        {"accepted", prontos + resposta(kChaveDoEmissor), QStringLiteral("111.111.111.111"), Situacao::Pronto,
         QStringLiteral("Teste fim a fim aceito: ")},
        {"a key of another issuer", prontos + resposta(kChaveDeOutro), QStringLiteral("111111111111"),
         Situacao::OutroEmissor, QStringLiteral("O cupom de teste voltou com a chave CFe") + kChaveDeOutro},
        {"not activated", prontos + "TesteFimAFim\t{sessao}|09002|SAT ainda não ativado|||\n",
         QStringLiteral("111111111111"), Situacao::Recusou, QStringLiteral("TesteFimAFim: ")},
        {"no state registration", prontos, QString(), Situacao::DadosInvalidos,
         QStringLiteral("Falta a inscrição estadual do emissor.")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        Caixa caixa(caso.respostas);
        const verificacao_equipamento::Resultado resultado = verificacao_equipamento::testaFimAFim(
            caixa.chamador, caixa.sessoes, caixa.registro,
            {QStringLiteral("12345678"), QStringLiteral("08.723.218/0001-86"), QStringLiteral("SAT"),
             QDateTime(QDate(2026, 12, 18), QTime(10, 0))},
            {QStringLiteral("11.222.333/0001-81"), assinatura, QString(), caso.ie, 7});
        EXPECT_EQ(resultado.situacao, caso.situacao);
        ASSERT_FALSE(resultado.linhas.isEmpty());
        EXPECT_TRUE(resultado.linhas.last().startsWith(caso.ultimaLinha)) << resultado.linhas.join('\n').toStdString();
    }

    // What the device received: the issuer's data as digits, in their elements.
    Caixa caixa(prontos + resposta(kChaveDoEmissor));
    verificacao_equipamento::testaFimAFim(caixa.chamador, caixa.sessoes, caixa.registro,
                                          {QStringLiteral("12345678"), QStringLiteral("08.723.218/0001-86"),
                                           QStringLiteral("SAT"), QDateTime(QDate(2026, 12, 18), QTime(10, 0))},
                                          {QStringLiteral("11.222.333/0001-81"), assinatura, QString(),
                                           QStringLiteral("111.111.111.111"), 7});
    // Field 3 comes after the function, the session and the activation code, and holds the XML.
    // value(0) gives an empty text when the function was not called, so the checks below fail with
    // a message instead of reading past the list.
    const QString enviado =
        caixa.linhas("chamadas.txt").filter(QRegularExpression(QStringLiteral("^TesteFimAFim\\|"))).value(0).section(
            QLatin1Char('|'), 3, 3);
    // The punctuation of the CNPJs and of the state registration must be gone, and the till number
    // 7 must be padded to 007. Each piece includes its neighbouring tags, so a right value in the
    // wrong element fails.
    for (const QString& parte : {QStringLiteral("<infCFe versaoDadosEnt=\"0.08\">"),
                                 QStringLiteral("<CNPJ>11222333000181</CNPJ><signAC>") + assinatura,
                                 QStringLiteral("<numeroCaixa>007</numeroCaixa>"),
                                 QStringLiteral("<emit><CNPJ>08723218000186</CNPJ><IE>111111111111</IE>")})
        EXPECT_TRUE(enviado.contains(parte)) << parte.toStdString() << "\n" << enviado.toStdString();
}

} // namespace
