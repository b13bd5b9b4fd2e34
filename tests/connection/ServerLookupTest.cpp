/*
 * Exercises the lookup that asks an HTTP service for the path of a company's database, from its
 * two text helpers up to whole requests against a loopback server. A test prepares the server's
 * answer, writes the settings with useService and then calls BuscaCaminhoConexao, which takes just
 * the CNPJ and finds the address, password and time-out in assistente.ini. The parameterised
 * suites vary one side at a time: the answer, the request, or the way the transport fails. Checks
 * cover both the returned kind, path and failure text and what the server recorded, so a right
 * result reached through a wrong request still fails.
 */
#include "connection/BuscaTroca.h"
#include "connection/HttpGet.h"
#include "connection/ServerLookup.h"
#include "support/LoopbackHttpServer.h"
#include "support/QStringPrinter.h"
#include "support/TempAppFolder.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

using Kind = ServerLookupResult::Kind;

// ---------------------------------------------------------------- BuscaTroca

struct BuscaTrocaCase
{
    // The four texts are read by fromUtf16 up to their terminating zero, so a case cannot carry a
    // null character inside a text.
    const char16_t* text;
    const char16_t* busca;
    const char16_t* troca;
    const char16_t* expected;
    const char* why;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the struct. Without it a failing case would be shown as a dump of the struct's bytes.
void PrintTo(const BuscaTrocaCase& c, std::ostream* os)
{
    *os << c.why;
}

class BuscaTrocaTest : public ::testing::TestWithParam<BuscaTrocaCase>
{
};

TEST_P(BuscaTrocaTest, ReplacesAsTheSuiteDoes)
{
    const BuscaTrocaCase& c = GetParam();
    EXPECT_EQ(BuscaTroca(QString::fromUtf16(c.text), QString::fromUtf16(c.busca), QString::fromUtf16(c.troca)),
              QString::fromUtf16(c.expected));
}

// The expected texts fit a scan that visits as many positions as the original text had, reading
// the text as already changed. With "a-b" and "--", position 1 gives "a--b", position 2 meets the
// second hyphen and gives "a---b", and the scan ends after three positions. With "-a-" and "xy",
// the first replacement pushes the last hyphen to position 3, which is past the end of the scan.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuscaTrocaTest,
    ::testing::Values(
        BuscaTrocaCase{u"SRV:C:-DADOS-BASE.FDB", u"-", u"\\", u"SRV:C:\\DADOS\\BASE.FDB", "every occurrence"},
        BuscaTrocaCase{u"--", u"-", u"\\", u"\\\\", "adjacent occurrences"},
        BuscaTrocaCase{u"", u"-", u"\\", u"", "empty text"},
        BuscaTrocaCase{u"C:\\BASE.FDB", u"-", u"\\", u"C:\\BASE.FDB", "nothing to replace"},
        BuscaTrocaCase{u"aAa", u"a", u"b", u"bAb", "letter case matters"},
        BuscaTrocaCase{u"ação", u"ç", u"c", u"acão", "accented characters"},
        // A longer replacement is examined again, up to the original length.
        BuscaTrocaCase{u"a-b", u"-", u"--", u"a---b", "replacement re-examined"},
        BuscaTrocaCase{u"-a-", u"-", u"xy", u"xya-", "positions past the original length are not examined"},
        // An empty replacement shrinks the text: the character moved into the
        // position is skipped.
        BuscaTrocaCase{u"a-b", u"-", u"", u"ab", "removal"},
        BuscaTrocaCase{u"--", u"-", u"", u"-", "removal skips the next character"},
        BuscaTrocaCase{u"a-b", u"-b", u"x", u"a-b", "a longer search text matches no character"},
        BuscaTrocaCase{u"a-b", u"", u"x", u"a-b", "an empty search text matches no character"}));

TEST(TrimBlanks, RemovesBlanksAndControlCharactersAtBothEnds)
{
    // Trimming stops at the first character above the blank. In the second case the text ends in
    // U+007F, which is above it, so the U+001F just before is kept as well.
    const struct
    {
        QString text;
        QString expected;
    } cases[] = {
        {QStringLiteral(" SRV:C:-BASE.FDB "), QStringLiteral("SRV:C:-BASE.FDB")},
        {QStringLiteral("\t\r\n\x01 a b \x1f\x7f"), QStringLiteral("a b \x1f\x7f")},
        {QStringLiteral("   "), QString()},
        {QString(), QString()},
        // Only characters up to the blank count; a no-break space stays.
        {QStringLiteral("\u00a0a\u00a0"), QStringLiteral("\u00a0a\u00a0")},
    };
    // QString compares a null and an empty text as equal, so the blank cases accept either one.
    for (const auto& c : cases)
        EXPECT_EQ(trimBlanks(c.text), c.expected) << c.text.toStdString();
}

// ------------------------------------------------------------ the lookup

class ServerLookupTest : public ::testing::Test
{
protected:
    // Points the lookup at a base address through the program's settings file.
    void useService(const QString& baseUrl, const QString& moreSettings = QString())
    {
        // A single arg call substitutes the three values in one pass; chained calls would also
        // expand a percent mark and digit that arrived inside a value. The extra settings come
        // last, so they can open a section of their own.
        folder.write(QStringLiteral("assistente.ini"),
                     QStringLiteral("[ConexaoServidor]\nBaseUrl=%1\nPassword=%2\n%3")
                         .arg(baseUrl, password, moreSettings));
    }

    TempAppFolder folder;
    // GoogleTest builds a new fixture for each test, so request counts never carry over from one
    // test or case to the next.
    LoopbackHttpServer server;
    // The colon is also the separator of Basic credentials and the accented letters differ between
    // encodings, so a wrong join or a wrong encoding changes the header that the tests compare.
    const QString password = QStringLiteral("s3nh@:çã");
};

struct AnswerCase
{
    int status;
    QByteArray contentType;
    QByteArray body;
    Kind kind;
    // Empty for NotJson, but also for an answer whose path is blank; the kind is what tells the
    // two apart.
    QString path;
    const char* why;
};

void PrintTo(const AnswerCase& c, std::ostream* os)
{
    *os << c.why;
}

// The fixture already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ServerLookupAnswerTest : public ServerLookupTest, public ::testing::WithParamInterface<AnswerCase>
{
};

TEST_P(ServerLookupAnswerTest, ReadsTheBodyWhateverTheStatus)
{
    const AnswerCase& c = GetParam();
    // The answer and the settings must both be in place before the call, because the lookup
    // returns its finished result and leaves no later moment to supply them.
    server.respond(c.status, c.contentType, c.body);
    useService(server.url());

    const ServerLookupResult result = BuscaCaminhoConexao(QStringLiteral("12345678000190"));

    // One request even for the 500 and 401 cases: a retry or a second round of authentication
    // would be counted here.
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(result.kind, c.kind);
    EXPECT_EQ(result.path, c.path);
    // A body that is not the expected JSON is told by the kind alone; the failure text belongs to
    // transport failures.
    EXPECT_EQ(result.failure, QString());
}

const QByteArray Json = "application/json";

// Bytes outside ASCII are written as hex escapes so that the body's encoding is exact. Such an
// escape swallows any hex digits after it, so the next character must not be one, as with the O
// and the dot here. In the ISO-8859-1 case the lone byte C9 is É, and it is not valid UTF-8 before
// a dot, so the case passes only when the named charset is used. A caminho of two blanks is still
// an answer, while null or a number is not.
INSTANTIATE_TEST_SUITE_P(
    Answers, ServerLookupAnswerTest,
    ::testing::Values(
        AnswerCase{200, Json, R"({"caminho":" SRV:C:-DADOS-BASE.FDB "})", Kind::Path,
                   QStringLiteral("SRV:C:\\DADOS\\BASE.FDB"), "path trimmed, hyphens become backslashes"},
        AnswerCase{200, Json, "{\"empresa\":\"x\",\"caminho\":\"\\t\\u0001SRV/3050:D:-LOJA-BASE.FDB\\r\\n\"}",
                   Kind::Path, QStringLiteral("SRV/3050:D:\\LOJA\\BASE.FDB"), "control characters trimmed"},
        AnswerCase{200, Json, "{\"caminho\":\"C:-DADOS-A\xc3\x87\xc3\x83O.FDB\"}", Kind::Path,
                   QStringLiteral("C:\\DADOS\\AÇÃO.FDB"), "UTF-8 text"},
        AnswerCase{200, "application/json; charset=ISO-8859-1", "{\"caminho\":\"C:-CAF\xc9.FDB\"}", Kind::Path,
                   QStringLiteral("C:\\CAFÉ.FDB"), "the charset the answer names"},
        AnswerCase{500, Json, R"({"caminho":"SRV:C:-ERRO.FDB"})", Kind::Path, QStringLiteral("SRV:C:\\ERRO.FDB"),
                   "a server error with a JSON body is an answer"},
        AnswerCase{401, Json, R"({"caminho":"SRV:C:-NEGADO.FDB"})", Kind::Path,
                   QStringLiteral("SRV:C:\\NEGADO.FDB"), "an authentication refusal with a JSON body"},
        AnswerCase{200, Json, R"({"caminho":"  "})", Kind::Path, QString(), "an empty path"},
        AnswerCase{200, "text/plain", "", Kind::NotJson, QString(), "empty body"},
        AnswerCase{200, Json, "{\"caminho\":", Kind::NotJson, QString(), "invalid JSON"},
        AnswerCase{500, "text/html", "<html><body><h1>500 Internal Server Error</h1></body></html>",
                   Kind::NotJson, QString(), "HTML error page"},
        AnswerCase{200, Json, R"(["SRV:C:-BASE.FDB"])", Kind::NotJson, QString(), "an array"},
        AnswerCase{200, Json, R"("SRV:C:-BASE.FDB")", Kind::NotJson, QString(), "a bare string"},
        AnswerCase{200, Json, R"({"path":"SRV:C:-BASE.FDB"})", Kind::NotJson, QString(), "no caminho"},
        AnswerCase{200, Json, R"({"caminho":null})", Kind::NotJson, QString(), "caminho null"},
        AnswerCase{200, Json, R"({"caminho":3050})", Kind::NotJson, QString(), "caminho not text"}));

struct RequestCase
{
    QString cnpj;
    QByteArray rawQuery;  // empty: only the decoded value is checked
    const char* why;
};

void PrintTo(const RequestCase& c, std::ostream* os)
{
    *os << c.why;
}

class ServerLookupRequestTest : public ServerLookupTest, public ::testing::WithParamInterface<RequestCase>
{
};

TEST_P(ServerLookupRequestTest, SendsAnAuthenticatedGetWithTheCnpj)
{
    const RequestCase& c = GetParam();
    server.respond(200, Json, R"({"caminho":"C:-BASE.FDB"})");
    useService(server.url());

    EXPECT_EQ(BuscaCaminhoConexao(c.cnpj).kind, Kind::Path);

    // Stops the test here when no request arrived, since the checks below read the last one.
    ASSERT_EQ(server.requestCount(), 1);
    const LoopbackHttpServer::Request& request = server.lastRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, "/ConexaoServidor");
    // The whole list is compared, so an ampersand left unescaped in the CNPJ would show up as a
    // second item, and an unescaped # would cut the value short.
    const QList<QPair<QString, QString>> expectedQuery = {{QStringLiteral("cnpj"), c.cnpj}};
    EXPECT_EQ(request.queryItems(), expectedQuery) << request.rawQuery.toStdString();
    // A query may spell the same value in several valid ways, a blank as %20 or as a plus sign for
    // instance, so the exact bytes are compared only where a case gives them.
    if (!c.rawQuery.isEmpty()) {
        EXPECT_EQ(request.rawQuery, c.rawQuery);
    }
    // Basic authentication encodes bytes, not characters: the ç and ã of the password give a
    // different header in UTF-8 than in Latin-1.
    EXPECT_EQ(request.header("Authorization"), "Basic " + ("Dramel:" + password).toUtf8().toBase64());
    EXPECT_EQ(request.header("Accept"), "application/json, text/plain; q=0.9, text/html;q=0.8,");
    EXPECT_EQ(request.header("Accept-Charset"), "utf-8, *;q=0.8");
}

INSTANTIATE_TEST_SUITE_P(
    Requests, ServerLookupRequestTest,
    ::testing::Values(RequestCase{QStringLiteral("12345678000190"), "cnpj=12345678000190", "digits only"},
                      RequestCase{QString(), "cnpj=", "no CNPJ configured is still sent"},
                      RequestCase{QStringLiteral("12.345.678/0001-90"), QByteArray(), "with its mask"},
                      RequestCase{QStringLiteral("1 2+3&cnpj=4#5%6"), QByteArray(),
                                  "characters with a meaning in a query"}));

TEST_F(ServerLookupTest, ABaseAddressWithATrailingSlashNamesTheSameResource)
{
    server.respond(200, Json, R"({"caminho":"C:-BASE.FDB"})");
    // Plain joining of this address and the resource name would ask for //ConexaoServidor.
    useService(server.url() + QStringLiteral("/"));
    EXPECT_EQ(BuscaCaminhoConexao(QStringLiteral("1")).path, QStringLiteral("C:\\BASE.FDB"));
    EXPECT_EQ(server.lastRequest().path, "/ConexaoServidor");
}

struct FailureCase
{
    const char* why;
    // Pointer to the member function that makes the loopback server misbehave; the test calls it
    // before the lookup.
    void (LoopbackHttpServer::*mode)();  // nullptr: nobody answers at `baseUrl`
    const char* baseUrl;                 // empty: the loopback server, or a port just closed
    const char* reason;                  // %1 is the host
    const char* detail;                  // Qt's words; empty for our own time-out
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.why;
}

class ServerLookupFailureTest : public ServerLookupTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(ServerLookupFailureTest, SaysInPortugueseWhichServiceFailedWhereAndWhyWithQtsWordsAfter)
{
    const FailureCase& c = GetParam();
    QString baseUrl = QString::fromLatin1(c.baseUrl);
    if (c.mode) {
        (server.*c.mode)();
        baseUrl = server.url();
    } else if (baseUrl.isEmpty()) {
        // A port that was just listening and is closed now refuses connections.
        LoopbackHttpServer closed;
        // The address is copied out and the server destroyed at the end of this block, so the port
        // is closed by the time of the lookup. Declared outside the block, it would still be
        // listening.
        baseUrl = closed.url();
    }
    // One second keeps the unanswered case short, and the expected text repeats it as "1 s", so
    // the two must change together.
    useService(baseUrl, QStringLiteral("[Rede]\nTimeoutSeconds=1\n"));

    const ServerLookupResult result = BuscaCaminhoConexao(QStringLiteral("12345678000190"));

    EXPECT_EQ(result.kind, Kind::TransportFailure);
    EXPECT_EQ(result.path, QString());
    const QUrl url(baseUrl);
    // The inner arg puts the host into the reason first, giving for instance "o servidor
    // host.invalid não foi encontrado", and the outer call then places the address and the
    // finished reason together.
    QString expected = QStringLiteral("Não foi possível acessar o serviço de busca da conexão do servidor em "
                                      "%1/ConexaoServidor: %2. O endereço é a configuração [ConexaoServidor] "
                                      "BaseUrl do arquivo assistente.ini.")
                           .arg(baseUrl, QString::fromUtf8(c.reason).arg(url.host()));
    if (*c.detail)
        expected += QStringLiteral("\nDetalhe técnico: ") + QString::fromUtf8(c.detail);
    EXPECT_EQ(result.failure, expected);
    EXPECT_FALSE(result.failure.contains(password));
    // At least one rather than exactly one, so a repeated attempt after a dropped connection is
    // accepted.
    if (c.mode) {
        EXPECT_GE(server.requestCount(), 1) << "the request reached the server";
    }
}

// The .invalid top-level domain is reserved and never resolves, which makes the unknown host case
// independent of the network.
INSTANTIATE_TEST_SUITE_P(
    Failures, ServerLookupFailureTest,
    ::testing::Values(
        FailureCase{"refused", nullptr, "", "o servidor %1 recusou a conexão", "Connection refused"},
        FailureCase{"unknown host", nullptr, "http://host.invalid:8080",
                    "o servidor %1 não foi encontrado (nome desconhecido ou sem acesso à rede)",
                    "Host host.invalid not found"},
        FailureCase{"reset after the request", &LoopbackHttpServer::hangUp, "",
                    "o servidor %1 encerrou a conexão sem responder", "Connection closed"},
        FailureCase{"closed without an answer", &LoopbackHttpServer::closeWithoutAnswer, "",
                    "o servidor %1 encerrou a conexão sem responder", "Connection closed"},
        FailureCase{"no answer within the configured time", &LoopbackHttpServer::neverAnswer, "",
                    "tempo esgotado: %1 não respondeu em 1 s", ""}));

// The credentials go only where the settings point: a redirect within the
// service's scheme, host and port is followed with them; one that leaves it,
// at once or after a hop, is refused before anything reaches the other end.
TEST_F(ServerLookupTest, FollowsARedirectOnlyWithinTheServicesOrigin)
{
    const struct
    {
        const char* why;
        int status;
        const char* location;  // %1: the service's port, %2: another server's port
        const char* refused;   // the address the user reads; nullptr: followed
        const char* lastPath;  // the last request the service received
        // Counts the first request too: a followed redirect makes 2. In the last row the 2 are the
        // first request and /passo, and the refusal comes at the next hop.
        int serviceRequests;
    } cases[] = {
        {"a path on the same server", 302, "/destino", nullptr, "/destino", 2},
        {"the same origin written in full", 301, "http://127.0.0.1:%1/destino", nullptr, "/destino", 2},
        {"a path relative to the request's", 307, "destino", nullptr, "/destino", 2},
        {"another port", 302, "http://127.0.0.1:%2/ConexaoServidor", "http://127.0.0.1:%2/ConexaoServidor",
         "/ConexaoServidor", 1},
        {"another port, the scheme left out", 308, "//127.0.0.1:%2/ConexaoServidor",
         "http://127.0.0.1:%2/ConexaoServidor", "/ConexaoServidor", 1},
        {"another host name", 302, "http://localhost:%1/ConexaoServidor", "http://localhost:%1/ConexaoServidor",
         "/ConexaoServidor", 1},
        {"another scheme", 307, "https://127.0.0.1:%1/ConexaoServidor", "https://127.0.0.1:%1/ConexaoServidor",
         "/ConexaoServidor", 1},
        {"another port after a hop within the origin", 302, "/passo", "http://127.0.0.1:%2/ConexaoServidor",
         "/passo", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // New servers for each row, so that the counts start at zero and the two ports are known
        // before the addresses are filled in.
        LoopbackHttpServer service;
        LoopbackHttpServer other;
        // Done with replace because QString::arg gives its first value to the lowest mark present:
        // a pattern holding only %2 would receive the service's port.
        const auto address = [&](const char* pattern) {
            return QString::fromLatin1(pattern)
                .replace(QLatin1String("%1"), QString::number(service.port()))
                .replace(QLatin1String("%2"), QString::number(other.port()));
        };
        // Answers the paths that have no redirect, such as /destino. The other server gives a
        // different path, so a wrongly followed redirect would show in the result as well as in
        // its count.
        service.respond(200, Json, R"({"caminho":"C:-DESTINO.FDB"})");
        service.redirect("/ConexaoServidor", c.status, address(c.location).toLatin1());
        service.redirect("/passo", 302, address("http://127.0.0.1:%2/ConexaoServidor").toLatin1());
        other.respond(200, Json, R"({"caminho":"C:-OUTRO.FDB"})");
        useService(service.url(), QStringLiteral("[Rede]\nTimeoutSeconds=5\n"));

        const ServerLookupResult result = BuscaCaminhoConexao(QStringLiteral("12345678000190"));

        EXPECT_EQ(other.requestCount(), 0);
        // In the localhost row the redirect leads back to this same server, so only this count,
        // not the other server's, would reveal that it was followed.
        EXPECT_EQ(service.requestCount(), c.serviceRequests);
        EXPECT_EQ(service.lastRequest().path, c.lastPath);
        // The last request may be the redirected one, which shows that the credentials are sent
        // again after a hop within the origin.
        EXPECT_EQ(service.lastRequest().header("Authorization"),
                  "Basic " + ("Dramel:" + password).toUtf8().toBase64());
        if (!c.refused) {
            EXPECT_EQ(result.kind, Kind::Path);
            EXPECT_EQ(result.path, QStringLiteral("C:\\DESTINO.FDB"));
            EXPECT_EQ(result.failure, QString());
        } else {
            EXPECT_EQ(result.kind, Kind::TransportFailure);
            EXPECT_EQ(result.failure,
                      QStringLiteral("Não foi possível acessar o serviço de busca da conexão do servidor em "
                                     "%1/ConexaoServidor: o serviço respondeu com um redirecionamento para outro "
                                     "endereço (%2), que não é seguido para não enviar as credenciais a ele. O "
                                     "endereço é a configuração [ConexaoServidor] BaseUrl do arquivo assistente.ini.")
                          .arg(service.url(), address(c.refused)));
        }
    }
}

// A body is read up to the limit and refused past it, so a runaway or hostile
// service cannot fill the workstation's memory.
TEST_F(ServerLookupTest, ABodyPastTheLimitIsRefusedAndOneAtTheLimitIsRead)
{
    const QByteArray json = R"({"caminho":"C:-BASE.FDB"})";
    for (const qint64 extra : {qint64(0), qint64(1)}) {
        LoopbackHttpServer service;
        // Blanks after a JSON value are legal, so the padding changes only the size: 25 bytes of
        // JSON and MaxReplyBytes - 25 blanks reach the limit exactly, and the second round adds
        // one byte.
        service.respond(200, Json, json + QByteArray(MaxReplyBytes - json.size() + extra, ' '));
        useService(service.url());

        const ServerLookupResult result = BuscaCaminhoConexao(QStringLiteral("12345678000190"));

        if (extra == 0) {
            EXPECT_EQ(result.kind, Kind::Path);
            EXPECT_EQ(result.path, QStringLiteral("C:\\BASE.FDB"));
        } else {
            // Reported as a transport failure, not as NotJson, although the JSON object itself
            // ends long before the limit.
            EXPECT_EQ(result.kind, Kind::TransportFailure);
            EXPECT_EQ(result.failure,
                      QStringLiteral("Não foi possível acessar o serviço de busca da conexão do servidor em "
                                     "%1/ConexaoServidor: a resposta de %2 passou do limite de 1024 KB. O endereço "
                                     "é a configuração [ConexaoServidor] BaseUrl do arquivo assistente.ini.")
                          .arg(service.url(), QUrl(service.url()).host()));
        }
    }
}

} // namespace
