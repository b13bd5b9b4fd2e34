#include "app/DmRestAtivacao.h"
#include "connection/DmConexao.h"
#include "support/LoopbackHttpServer.h"
#include "support/QStringPrinter.h"
#include "support/TempAppFolder.h"
#include "ui/ErrorHandler.h"

#include <gtest/gtest.h>

namespace {

// A request that gets no answer says which service, where, why, and which
// setting holds the address; Qt's own words come last.
TEST(DmRestAtivacao, AnUnreachableServiceNamesItsAddressAndTheSettingThatHoldsIt)
{
    const struct
    {
        const char* why;
        QString baseUrl;
        QString reason;
        QString detail;
    } cases[] = {
        {"refused", QString(), QStringLiteral("o servidor 127.0.0.1 recusou a conexão"),
         QStringLiteral("Connection refused")},
        {"unknown host", QStringLiteral("http://host.invalid:450/AssinaturaAc"),
         QStringLiteral("o servidor host.invalid não foi encontrado (nome desconhecido ou sem acesso à rede)"),
         QStringLiteral("Host host.invalid not found")},
    };
    TempAppFolder folder;
    TDmConexao conexao;
    TdmRestAtivacao rest;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        QString baseUrl = c.baseUrl;
        if (baseUrl.isEmpty()) {
            // A port that was just listening and is closed now refuses connections.
            LoopbackHttpServer closed;
            baseUrl = closed.url() + QStringLiteral("/AssinaturaAc");
        }
        folder.write(QStringLiteral("assistente.ini"),
                     QStringLiteral("[AssinaturaAC]\nBaseUrl=%1\nPassword=segredo-do-servico\n[Rede]\n"
                                    "TimeoutSeconds=5\n")
                         .arg(baseUrl));
        try {
            rest.RequestAcSign(QStringLiteral("27481390000115"));
            ADD_FAILURE() << "no error";
        } catch (const SignatureTransportError& error) {
            const QString text = ui::errorMessage(error);
            EXPECT_EQ(text, QStringLiteral("Não foi possível acessar o serviço de assinatura AC em %1: %2. O endereço é "
                                           "a configuração [AssinaturaAC] BaseUrl do arquivo assistente.ini.\n"
                                           "Detalhe técnico: %3")
                                .arg(baseUrl, c.reason, c.detail));
            EXPECT_FALSE(text.contains(QStringLiteral("27481390000115")));
            EXPECT_FALSE(text.contains(QStringLiteral("segredo-do-servico")));
        }
    }
}

// A malformed address is named as configured, never as what could be made of
// it, and nothing is requested.
TEST(DmRestAtivacao, AMalformedAddressIsShownAsConfigured)
{
    TempAppFolder folder;
    TDmConexao conexao;
    TdmRestAtivacao rest;
    for (const QString& baseUrl : {QStringLiteral("http://host:porta/AssinaturaAc"),
                                   QStringLiteral("http://exa mple.com/AssinaturaAc"),
                                   QStringLiteral("localhost:450/AssinaturaAc")}) {
        SCOPED_TRACE(baseUrl.toStdString());
        folder.write(QStringLiteral("assistente.ini"),
                     QStringLiteral("[AssinaturaAC]\nBaseUrl=%1\n[Rede]\nTimeoutSeconds=1\n").arg(baseUrl));
        try {
            rest.RequestAcSign(QStringLiteral("27481390000115"));
            ADD_FAILURE() << "no error";
        } catch (const SignatureTransportError& error) {
            EXPECT_EQ(ui::errorMessage(error),
                      QStringLiteral("Não foi possível acessar o serviço de assinatura AC em \"%1\": o endereço não é "
                                     "válido. O endereço é a configuração [AssinaturaAC] BaseUrl do arquivo "
                                     "assistente.ini.")
                          .arg(baseUrl));
        }
    }
}

// The signing service's user and password stay with the configured address:
// a redirect elsewhere reaches the user as a failure, and the other server
// is never asked.
TEST(DmRestAtivacao, ARedirectToAnotherAddressFailsBeforeTheCredentialsLeave)
{
    TempAppFolder folder;
    TDmConexao conexao;
    TdmRestAtivacao rest;
    LoopbackHttpServer service;
    LoopbackHttpServer other;
    other.respond(200, "application/json", R"({"retorno":"assinatura"})");
    service.redirect("/AssinaturaAc", 302,
                     QStringLiteral("http://ac:segredo-do-servico@127.0.0.1:%1/AssinaturaAc?cnpj=27481390000115")
                         .arg(other.port())
                         .toLatin1());
    const QString baseUrl = service.url() + QStringLiteral("/AssinaturaAc");
    folder.write(QStringLiteral("assistente.ini"),
                 QStringLiteral("[AssinaturaAC]\nBaseUrl=%1\nPassword=segredo-do-servico\n[Rede]\n"
                                "TimeoutSeconds=5\n")
                     .arg(baseUrl));

    try {
        const QString retorno = rest.RequestAcSign(QStringLiteral("27481390000115"));
        ADD_FAILURE() << "no error; the answer was " << retorno.toStdString();
    } catch (const SignatureTransportError& error) {
        EXPECT_EQ(ui::errorMessage(error),
                  QStringLiteral("Não foi possível acessar o serviço de assinatura AC em %1: o serviço respondeu com "
                                 "um redirecionamento para outro endereço (http://127.0.0.1:%2/AssinaturaAc), que não "
                                 "é seguido para não enviar as credenciais a ele. O endereço é a configuração "
                                 "[AssinaturaAC] BaseUrl do arquivo assistente.ini.")
                      .arg(baseUrl)
                      .arg(other.port()));
    }
    EXPECT_EQ(service.requestCount(), 1);
    EXPECT_EQ(other.requestCount(), 0);
}

} // namespace
