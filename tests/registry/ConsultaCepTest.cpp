/*
 * Checks the postal code lookup from end to end against an HTTP server on the local machine. Each
 * test writes the service address into the settings file, prepares what the server will do, calls
 * consultarCep and examines the returned addresses and failure text. An unknown code gives neither
 * an address nor a failure, so the two parts of the result are checked separately. The server's
 * request count shows whether a lookup went out at all.
 */
#include "registry/ConsultaCep.h"

#include "support/LoopbackHttpServer.h"
#include "support/QStringPrinter.h"
#include "support/TempAppFolder.h"

#include <QTcpServer>

#include <gtest/gtest.h>

#include <vector>

namespace {

class ConsultaCepTest : public ::testing::Test
{
protected:
    // Has to run before the lookup it is meant for. Tests call it repeatedly with other addresses
    // or timeouts, so they rely on consultarCep following the file as it stands at each call.
    void useService(const QString& url, int timeoutSeconds = 15)
    {
        folder.write(QStringLiteral("assistente.ini"),
                     QStringLiteral("[Cep]\nUrl=%1\n[Rede]\nTimeoutSeconds=%2\n").arg(url).arg(timeoutSeconds));
    }

    // GoogleTest builds a new fixture for each test, so the settings and the request count do not
    // carry over from one test to the next.
    TempAppFolder folder;
    LoopbackHttpServer server;
};

const QByteArray Json = "application/json";

// What the service's answers give: the address of a known code (its street
// type may be missing), only the town of a town-wide code, nothing for an
// unknown one; whatever is not its JSON is a failure that says so.
TEST_F(ConsultaCepTest, ReadsTheServicesAnswer)
{
    struct Caso
    {
        int status;
        QByteArray contentType;
        QByteArray body;
        // Empty together with an empty falha stands for an unknown code.
        std::vector<EnderecoCep> enderecos;
        const char* falha;  // a piece of the message; empty: none
    };
    // The result code is accepted both as text and as a number: "1" and 1 give an address, "0" and
    // 0 give none. A code of "9", a missing code, or an array at the top level is a format
    // failure. In the text/html case the byte \xe1 is "á" in Latin-1 and is not valid UTF-8 there,
    // yet the town must still read "Maringá"; the content type alone therefore must not cause a
    // refusal. The 500 page fails for its format, with the same message.
    const std::vector<Caso> casos = {
        {200, Json,
         R"({"resultado":"1","resultado_txt":"sucesso - cep completo","uf":"SP","cidade":"São Paulo",)"
         R"("bairro":"Sé","tipo_logradouro":"Praça","logradouro":"da Sé"})",
         {{QStringLiteral("Praça"), QStringLiteral("da Sé"), QStringLiteral("Sé"), QStringLiteral("São Paulo"),
           QStringLiteral("SP")}},
         ""},
        {200, Json,
         R"({"resultado":1,"uf":"PR","cidade":"Maringá","bairro":"Jardim América","tipo_logradouro":"",)"
         R"("logradouro":"Brasil"})",
         {{QString(), QStringLiteral("Brasil"), QStringLiteral("Jardim América"), QStringLiteral("Maringá"),
           QStringLiteral("PR")}},
         ""},
        {200, Json, R"({"resultado":"2","uf":"GO","cidade":"São João d'Aliança"})",
         {{QString(), QString(), QString(), QStringLiteral("São João d'Aliança"), QStringLiteral("GO")}}, ""},
        {200, "text/html", "{\"resultado\":\"1\",\"uf\":\"PR\",\"cidade\":\"Maring\xe1\",\"bairro\":\"Zona 7\"}",
         {{QString(), QString(), QStringLiteral("Zona 7"), QStringLiteral("Maringá"), QStringLiteral("PR")}}, ""},
        {200, Json, R"({"resultado":"0","resultado_txt":"servico indisponivel/cep inexistente"})", {}, ""},
        {200, Json, R"({"resultado":0})", {}, ""},
        {500, "text/html", "<html><body><h1>500 Internal Server Error</h1></body></html>", {},
         "não veio no formato esperado"},
        {200, Json, R"({"uf":"SP","cidade":"São Paulo"})", {}, "não veio no formato esperado"},
        {200, Json, R"({"resultado":"9"})", {}, "não veio no formato esperado"},
        {200, Json, R"(["resultado"])", {}, "não veio no formato esperado"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.body.toStdString());
        // The answer and the address must both be in place first, because consultarCep returns the
        // finished result.
        server.respond(caso.status, caso.contentType, caso.body);
        useService(server.url() + QStringLiteral("/web_cep.php"));
        const ResultadoCep result = consultarCep(QStringLiteral("01001000"));
        // ASSERT stops the test here on a wrong count, since the loop below indexes the result by
        // the expected size and could read past its end.
        ASSERT_EQ(result.enderecos.size(), caso.enderecos.size());
        for (std::size_t i = 0; i < caso.enderecos.size(); ++i) {
            EXPECT_EQ(result.enderecos[i].tipoLogradouro, caso.enderecos[i].tipoLogradouro);
            EXPECT_EQ(result.enderecos[i].logradouro, caso.enderecos[i].logradouro);
            EXPECT_EQ(result.enderecos[i].bairro, caso.enderecos[i].bairro);
            EXPECT_EQ(result.enderecos[i].municipio, caso.enderecos[i].municipio);
            EXPECT_EQ(result.enderecos[i].uf, caso.enderecos[i].uf);
        }
        if (*caso.falha == 0) {
            EXPECT_EQ(result.falha, QString());
        } else {
            // Only a piece is compared because the message also carries the address asked and the
            // name of the setting, checked next.
            EXPECT_TRUE(result.falha.contains(QString::fromUtf8(caso.falha))) << result.falha.toStdString();
            EXPECT_TRUE(result.falha.contains(server.url() + QStringLiteral("/web_cep.php")));
            EXPECT_TRUE(result.falha.contains(QStringLiteral("[Cep] Url")));
        }
    }
}

// Only the eight digits travel, whatever mask was typed; anything else is
// refused before asking.
TEST_F(ConsultaCepTest, SendsTheEightDigitsOnly)
{
    // An unknown code is a valid answer without a failure, so an empty falha below shows that the
    // request itself went well.
    server.respond(200, Json, R"({"resultado":"0"})");
    useService(server.url() + QStringLiteral("/web_cep.php"));
    for (const char* typed : {"01001-000", "01.001-000", " 01001000 "}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(consultarCep(QString::fromUtf8(typed)).falha, QString());
        const LoopbackHttpServer::Request& request = server.lastRequest();
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.path, "/web_cep.php");
        EXPECT_EQ(request.rawQuery, "cep=01001000&formato=json");
    }
    // Taken after the accepted values; the same count at the end proves that no refused value
    // reached the server.
    const int asked = server.requestCount();
    // Nothing, seven digits, nine digits and letters: each misses the eight digits from a
    // different side.
    for (const char* typed : {"", "0100100", "010010001", "abcdefgh"}) {
        SCOPED_TRACE(typed);
        const ResultadoCep result = consultarCep(QString::fromUtf8(typed));
        EXPECT_TRUE(result.enderecos.empty());
        EXPECT_EQ(result.falha, QStringLiteral("O CEP \"%1\" não tem 8 dígitos.").arg(QString::fromUtf8(typed)));
    }
    EXPECT_EQ(server.requestCount(), asked);
}

// A refused connection and a server that never answers are failures that
// name the service, its address and the setting.
TEST_F(ConsultaCepTest, SaysWhyNoAnswerCame)
{
    // Listening without a port number lets the system pick a free one. Closing the listener then
    // leaves an address where a connection is refused. The port must be read before the close, as
    // a closed server no longer reports it.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString refusedUrl = QStringLiteral("http://127.0.0.1:%1/web_cep.php").arg(closed.serverPort());
    closed.close();
    server.neverAnswer();

    for (const QString& url : {refusedUrl, server.url() + QStringLiteral("/web_cep.php")}) {
        SCOPED_TRACE(url.toStdString());
        // One second keeps the wait for the silent server short; the default would hold the test
        // for fifteen.
        useService(url, 1);
        const ResultadoCep result = consultarCep(QStringLiteral("01001-000"));
        EXPECT_TRUE(result.enderecos.empty());
        // Only the start is fixed, because the reason after the colon differs between a refusal
        // and a timeout.
        EXPECT_TRUE(result.falha.startsWith(
            QStringLiteral("Não foi possível acessar o serviço de consulta de CEP em %1: ").arg(url)))
            << result.falha.toStdString();
        EXPECT_TRUE(result.falha.contains(QStringLiteral("[Cep] Url")));
    }
    // The refused address belongs to another port, so only the second lookup counts, and it must
    // not be repeated.
    EXPECT_EQ(server.requestCount(), 1);
}

} // namespace
