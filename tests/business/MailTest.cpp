/*
 * Runs the e-mail sending of TDmRegras2 against an SMTP server on the loopback address and checks
 * what arrives, what the user is told and how the gauge moves. The fixture writes the settings to
 * assistente.ini, a test fills regras2.mailMessage, and send() runs EnviarEmail as a user action.
 * The results are then read from the server, from the recorded messages and from the recorded
 * gauge positions. These recorders and the server keep their entries from one send to the next, so
 * tests that send in a loop compare against a count taken beforehand.
 */
#include "business/DmRegras2.h"
#include "connection/DmConexao.h"
#include "support/MessageRecorder.h"
#include "support/QStringPrinter.h"
#include "support/SmtpServer.h"
#include "support/StatusRecorder.h"
#include "support/TempAppFolder.h"
#include "ui/ErrorHandler.h"
#include "ui/StatusWindow.h"

#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

namespace {

// The same pair goes to the test server and to the settings file, so login succeeds unless a test
// changes one side.
const QString Account = QStringLiteral("vendas@loja.test");
const QString Password = QStringLiteral("Segredo#2026-loja");

// The password and the forms AUTH carries it in.
QStringList secretForms(const QString& user, const QString& password)
{
    // Base64 hides the password from a plain text search, so three forms are needed: the bare
    // text, the password encoded alone, and the AUTH PLAIN form, where a zero byte precedes the
    // user and another the password before encoding.
    const QByteArray u = user.toUtf8();
    const QByteArray p = password.toUtf8();
    return {password, QString::fromLatin1(p.toBase64()), QString::fromLatin1(QByteArray('\0' + u + '\0' + p).toBase64())};
}

class MailTest : public ::testing::Test
{
protected:
    // The body runs after the members are constructed, which configure needs: it writes into
    // folder and asks server for its port.
    MailTest() { configure({}); }

    struct Setting
    {
        QString key;
        QString value;
    };
    // The [Email] group of assistente.ini pointing at the loopback server,
    // with some keys replaced.
    void configure(const std::vector<Setting>& changes)
    {
        // Each call starts again from these defaults, so a change made for one case does not carry
        // over to the next.
        std::vector<Setting> settings = {
            {QStringLiteral("Host"), QStringLiteral("127.0.0.1")},
            {QStringLiteral("Port"), QString::number(server.port())},
            {QStringLiteral("Security"), QStringLiteral("NENHUMA")},
            {QStringLiteral("User"), Account},
            {QStringLiteral("Password"), Password},
            {QStringLiteral("Sender"), QStringLiteral("loja@loja.test")},
            {QStringLiteral("CaFile"), QString()},
        };
        for (const Setting& change : changes) {
            // The key of a change must be one of those listed above, because the search result is
            // dereferenced directly.
            std::find_if(settings.begin(), settings.end(), [&](const Setting& s) { return s.key == change.key; })
                ->value = change.value;
        }
        QString text = QStringLiteral("[Email]\n");
        for (const Setting& setting : settings)
            text += setting.key + QLatin1Char('=') + setting.value + QLatin1Char('\n');
        folder.write(QStringLiteral("assistente.ini"), text);
    }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        // The file is closed when this local object goes out of scope, so the bytes are on disk
        // before the caller attaches the returned path.
        QFile file(folder.file(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // Sends dmRegras2's message as a user action with the wait window's
    // gauge attached: true when nothing was reported.
    bool send()
    {
        ui::StatusWindow window(QStringLiteral("Enviando e-mail..."));
        // The gauge pointer refers to a local window, so it is set just for the call and cleared
        // before the window is destroyed.
        regras2.ggBar = &window;
        const bool sent = ui::runUserAction([this] { regras2.EnviarEmail(); });
        regras2.ggBar = nullptr;
        return sent;
    }

    // Declaration order matters: folder and server are built before the objects under test and
    // destroyed after them.
    TempAppFolder folder;
    SmtpServer server{Account, Password};
    MessageRecorder messages;
    StatusRecorder status;
    TDmConexao conexao;
    TdmRegras2 regras2;
};

TEST_F(MailTest, SendsTheMessageWithItsAttachmentsWhileTheGaugeFollowsTheBytesSent)
{
    // The size is 3,145,745 bytes, which leaves a remainder of 2 when divided by 3, so a Base64
    // encoding of it ends in padding. The fixed seed below gives the same bytes on each run.
    QByteArray report(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    QRandomGenerator random(20261215);
    for (char& byte : report)
        byte = char(random.bounded(256));
    // In SMTP a line with a single dot ends the message and a leading dot is doubled in transit,
    // so these lines would be cut or altered if the transfer mishandled them.
    const QByteArray notes = "linha 1\r\n.\r\n..ponto no começo\r\n";
    regras2.mailMessage.to = {QStringLiteral("financeiro@cliente.test"), QStringLiteral("compras@cliente.test")};
    regras2.mailMessage.subject = QStringLiteral("Relatório de vendas de dezembro — loja Centro, filial número 2");
    regras2.mailMessage.body = QStringLiteral("Segue o relatório em anexo.\nAtenção: conferir até sexta-feira.\n");
    regras2.mailMessage.attachments = {writeFile(QStringLiteral("vendas-dezembro.bin"), report),
                                       writeFile(QStringLiteral("observacoes.txt"), notes)};

    // Waits for the event loop; the transfer lets it run before it moves the gauge.
    std::optional<std::size_t> positionsWhenRun;
    QObject context;
    // A queued call runs only when the event loop does. The value stays empty if the loop never
    // ran, and is above 0 if the gauge had already moved, so the comparison with 0 below rules out
    // both.
    QMetaObject::invokeMethod(
        &context, [&] { positionsWhenRun = status.positions.size(); }, Qt::QueuedConnection);

    ASSERT_TRUE(send()) << messages.messages().front().text.toStdString();
    EXPECT_EQ(positionsWhenRun, std::optional<std::size_t>(0));

    EXPECT_TRUE(messages.messages().empty());
    const std::vector<SmtpServer::Mail> mails = server.received();
    ASSERT_EQ(mails.size(), 1u);
    const SmtpServer::Mail& mail = mails.front();
    EXPECT_EQ(mail.envelopeFrom, QStringLiteral("loja@loja.test")) << "the settings' sender";
    EXPECT_EQ(mail.envelopeTo, regras2.mailMessage.to);
    EXPECT_EQ(mail.headerTo, QStringLiteral("financeiro@cliente.test, compras@cliente.test"));
    EXPECT_EQ(mail.subject, regras2.mailMessage.subject);
    EXPECT_EQ(mail.body, regras2.mailMessage.body);
    ASSERT_EQ(mail.attachments.size(), 2u);
    EXPECT_EQ(mail.attachments[0].fileName, QStringLiteral("vendas-dezembro.bin"));
    // Comparing inside EXPECT_TRUE keeps a failure from printing megabytes of binary data.
    EXPECT_TRUE(mail.attachments[0].bytes == report) << "the decoded attachment differs from the file";
    EXPECT_EQ(mail.attachments[1].fileName, QStringLiteral("observacoes.txt"));
    EXPECT_EQ(mail.attachments[1].bytes, notes);

    // The gauge climbs with the bytes sent and returns to 0 at the end.
    const std::vector<qint64>& positions = status.positions;
    ASSERT_GE(positions.size(), 2u);
    EXPECT_EQ(positions.back(), 0);
    // The final 0 is left out of the order check. A run such as 0, 100, 250, 0 passes, and
    // repeated values are accepted.
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end() - 1));
    // The closing 0 and the highest position account for two distinct values, so more than three
    // means at least two others were seen in between.
    EXPECT_GT(std::set<qint64>(positions.begin(), positions.end()).size(), 3u) << "no position while sending";
    // This is the position just before the reset. It may differ from the raw message size by less
    // than 2%: for 4,300,000 bytes it must lie between 4,214,000 and 4,386,000.
    const qint64 last = *(positions.end() - 2);
    EXPECT_GT(last, qint64(mail.raw.size() * 0.98));
    EXPECT_LT(last, qint64(mail.raw.size() * 1.02));
    EXPECT_FALSE(status.shown());
}

// Carriage return and line feed each become a space, so the text after them stays within the
// subject. The second case repeats this with a non-ASCII character, which mail headers normally
// carry in encoded form.
TEST_F(MailTest, ALineBreakInTheSubjectCannotAddAHeader)
{
    regras2.mailMessage.to = {QStringLiteral("financeiro@cliente.test")};
    regras2.mailMessage.body = QStringLiteral("Texto.");
    const struct
    {
        QString subject;
        QString arrived;
    } cases[] = {
        {QStringLiteral("Pedido 12\r\nBcc: copia@fora.test"), QStringLiteral("Pedido 12  Bcc: copia@fora.test")},
        {QStringLiteral("Pedido nº 12\r\nBcc: copia@fora.test"), QStringLiteral("Pedido nº 12  Bcc: copia@fora.test")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subject.toStdString());
        regras2.mailMessage.subject = c.subject;
        // The count before sending is also the index of the mail this pass adds.
        const std::size_t before = server.received().size();

        ASSERT_TRUE(send());

        const SmtpServer::Mail mail = server.received().at(before);
        EXPECT_EQ(mail.subject, c.arrived);
        // The text "Bcc:" legitimately remains in the subject, so the search is for it at the
        // start of a line, where it would be a header.
        EXPECT_FALSE(mail.raw.contains("\nBcc:"));
    }
}

TEST_F(MailTest, SendsOverTlsWhenTheServersCertificateIsTrusted)
{
    using Security = SmtpServer::Security;
    struct Case
    {
        const char* name;
        Security server;
        QString setting;
        // Decides both whether the server's certificate file is configured and whether the send is
        // expected to succeed.
        bool trusted;
    } const cases[] = {
        {"STARTTLS", Security::StartTls, QStringLiteral("STARTTLS"), true},
        {"TLS from the first byte", Security::Tls, QStringLiteral("TLS"), true},
        {"certificate not trusted", Security::StartTls, QStringLiteral("STARTTLS"), false},
    };
    regras2.mailMessage.to = {QStringLiteral("financeiro@cliente.test")};
    regras2.mailMessage.subject = QStringLiteral("Boleto");
    regras2.mailMessage.body = QStringLiteral("Segue o boleto.\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own server with its own port and certificate, so its list of received
        // mails starts empty.
        const SmtpServer tlsServer(Account, Password, c.server);
        configure({{QStringLiteral("Port"), QString::number(tlsServer.port())},
                   {QStringLiteral("Security"), c.setting},
                   {QStringLiteral("CaFile"), c.trusted ? tlsServer.certificateFile() : QString()}});
        const std::size_t before = messages.messages().size();

        EXPECT_EQ(send(), c.trusted);

        const std::vector<SmtpServer::Mail> mails = tlsServer.received();
        if (c.trusted) {
            ASSERT_EQ(mails.size(), 1u);
            EXPECT_TRUE(mails.front().overTls);
            EXPECT_EQ(mails.front().body, regras2.mailMessage.body);
        } else {
            // A rejected certificate must stop the send before any mail is delivered, with exactly
            // one message naming the server and port.
            EXPECT_TRUE(mails.empty());
            ASSERT_EQ(messages.messages().size(), before + 1);
            EXPECT_TRUE(messages.messages().back().text.contains(
                QStringLiteral("o certificado do servidor 127.0.0.1:%1 não é de uma autoridade confiável")
                    .arg(tlsServer.port())))
                << messages.messages().back().text.toStdString();
        }
    }
}

TEST_F(MailTest, AFailureIsToldInPortugueseWithoutThePasswordAndNothingIsSent)
{
    // It differs from the password the server accepts, and is distinctive enough not to occur in a
    // message by chance.
    const QString wrongPassword = QStringLiteral("Errada#77-tentativa");
    struct Case
    {
        const char* name;
        std::vector<Setting> settings;
        QStringList to;
        QStringList attachments;
        // A fragment that the message must contain, not the whole text. For the mistyped security
        // value it is a TLS failure: the server here speaks plain SMTP, so a fallback to an
        // unencrypted connection would have delivered the mail. For the refused recipient, the
        // valid first address must not receive the mail either.
        QString expected;
    } const cases[] = {
        {"refused login",
         {{QStringLiteral("Password"), wrongPassword}},
         {QStringLiteral("a@cliente.test")},
         {},
         QStringLiteral("o servidor 127.0.0.1:%1 recusou o usuário ou a senha da conta vendas@loja.test; a conta e a "
                        "senha são as configurações [Email] User e Password do arquivo assistente.ini")
             .arg(server.port())},
        {"closed port",
         {{QStringLiteral("Port"), QString::number(SmtpServer::closedPort())}},
         {QStringLiteral("a@cliente.test")},
         {},
         QStringLiteral("recusou a conexão; o servidor é a configuração [Email] Host e Port do arquivo assistente.ini")},
        {"unknown host",
         {{QStringLiteral("Host"), QStringLiteral("servidor-de-email.invalid")}},
         {QStringLiteral("a@cliente.test")},
         {},
         QStringLiteral("o servidor servidor-de-email.invalid não foi encontrado")},
        {"mistyped security keeps TLS",
         {{QStringLiteral("Security"), QStringLiteral("SSL-TLS")}},
         {QStringLiteral("a@cliente.test")},
         {},
         QStringLiteral("a conexão segura (TLS) com o servidor 127.0.0.1:%1 falhou").arg(server.port())},
        {"refused recipient",
         {},
         {QStringLiteral("a@cliente.test"), QStringLiteral("recusado@cliente.test")},
         {},
         QStringLiteral("o servidor recusou o destinatário recusado@cliente.test")},
        {"missing attachment",
         {},
         {QStringLiteral("a@cliente.test")},
         {folder.file(QStringLiteral("não-existe.pdf"))},
         QStringLiteral("o anexo %1 não pode ser lido").arg(folder.file(QStringLiteral("não-existe.pdf")))},
        {"command in an address",
         {},
         {QStringLiteral("a@cliente.test>\r\nRCPT TO:<b@cliente.test")},
         {},
         QStringLiteral("o endereço de e-mail \"a@cliente.test>  RCPT TO:<b@cliente.test\" não é válido")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        configure(c.settings);
        regras2.mailMessage.to = c.to;
        regras2.mailMessage.subject = QStringLiteral("Pedido");
        regras2.mailMessage.body = QStringLiteral("Confirmação do pedido.");
        regras2.mailMessage.attachments = c.attachments;
        // Cleared so that the gauge check at the end sees this case alone.
        status.positions.clear();
        const std::size_t before = messages.messages().size();

        EXPECT_FALSE(send());

        ASSERT_EQ(messages.messages().size(), before + 1);
        const MessageRecorder::Message& shown = messages.messages().back();
        EXPECT_EQ(shown.kind, ui::MessageKind::Error);
        EXPECT_TRUE(shown.text.startsWith(QStringLiteral("Não foi possível enviar o e-mail: "))) << shown.text.toStdString();
        EXPECT_TRUE(shown.text.contains(c.expected)) << shown.text.toStdString();
        // Both passwords are searched for in all three forms, whichever one the case used.
        for (const QString& secret : secretForms(Account, Password) + secretForms(Account, wrongPassword))
            EXPECT_FALSE(shown.text.contains(secret)) << shown.text.toStdString();
        // The fixture's server serves the whole loop, so a mail delivered in one case would also
        // fail the later ones.
        EXPECT_TRUE(server.received().empty());
        // A failure may come before the gauge moves, leaving no positions; once it has moved, it
        // must be back at 0.
        EXPECT_TRUE(status.positions.empty() || status.positions.back() == 0);
    }
}

} // namespace
