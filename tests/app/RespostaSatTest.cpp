/*
 * Checks how the SAT equipment's replies, bytes split by "|", become a Resposta, and which
 * Portuguese sentences are built from it. Replies come from data files or from tables in the
 * tests; either way the bytes go through le(), and its result is compared field by field or handed
 * on to status() and linhasDoStatus(), or to codigos_sat::explica(). The status tests share the
 * first reply of one data file and the fixed time kAgora, so changing either one changes the
 * expected dates, intervals and coupon numbers.
 */
#include "app/CodigosSat.h"
#include "app/RespostaSat.h"

#include "support/QStringPrinter.h"

#include <QDir>
#include <QFile>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

using namespace resposta_sat;
using testing::Contains;
using testing::Not;

// The functions each invalid reply is tried with. A new Funcao has to be added here and to
// kArquivos by hand, or the loops pass it by.
const Funcao kTodas[] = {
    Funcao::AtivarSAT,    Funcao::EnviarDadosVenda,           Funcao::CancelarUltimaVenda,   Funcao::ConsultarSAT,
    Funcao::TesteFimAFim, Funcao::ConsultarStatusOperacional, Funcao::ConsultarNumeroSessao, Funcao::AssociarAssinatura,
};

// The data files write line breaks and other bytes as \n, \r, \\ and \xHH.
QByteArray semEscapes(const QByteArray& linha)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < linha.size(); ++i) {
        // A backslash that ends the line has nothing to escape and is kept. The same test keeps
        // the at(++i) below within the line.
        if (linha.at(i) != '\\' || i + 1 == linha.size()) {
            bytes += linha.at(i);
            continue;
        }
        const char c = linha.at(++i);
        if (c == 'x') {
            // For \xE7, mid() takes "E7", toInt() reads it in base 16 as 231, and the cast stores
            // that as the single byte 0xE7.
            bytes += char(linha.mid(i + 1, 2).toInt(nullptr, 16));
            // Moves to the second hex digit; the loop's own ++i then leaves the escape.
            i += 2;
        } else {
            bytes += c == 'n' ? '\n' : c == 'r' ? '\r' : c;
        }
    }
    return bytes;
}

struct Linha
{
    QString onde;  // file:line, for the failure messages
    QByteArray bytes;
};

// The data lines of one file, each with its escapes undone. Blank lines and those starting with #
// are left out.
std::vector<Linha> respostas(const QString& arquivo)
{
    QFile file(QDir(QStringLiteral(RESPOSTAS_SAT_DIR)).filePath(arquivo));
    if (!file.open(QIODevice::ReadOnly)) {
        // A non-fatal failure, because the ASSERT macros cannot be used in a function that returns
        // a value. The caller's loop then has nothing to go through.
        ADD_FAILURE() << "cannot read " << arquivo.toStdString();
        return {};
    }
    std::vector<Linha> linhas;
    // The split comes before semEscapes(), so an escaped \n ends up inside its reply instead of
    // cutting it in two.
    const QList<QByteArray> texto = file.readAll().split('\n');
    for (qsizetype i = 0; i < texto.size(); ++i) {
        // The index also counts the lines left out, so i + 1 is the line number an editor shows.
        if (!texto.at(i).isEmpty() && !texto.at(i).startsWith('#'))
            linhas.push_back({QStringLiteral("%1:%2").arg(arquivo).arg(i + 1), semEscapes(texto.at(i))});
    }
    // Without this, a file holding nothing but comments would let the loops over it pass with
    // nothing checked.
    EXPECT_FALSE(linhas.empty()) << arquivo.toStdString();
    return linhas;
}

// Ties a function to its two data files and to the sizes its success replies may have.
struct Arquivo
{
    const char* nome;  // without "-sucesso.txt" / "-falha.txt"
    Funcao funcao;
    // Number of "|"-separated pieces, head included; a reply may match any one of them.
    std::vector<int> camposNoSucesso;
};

// Two counts can come from an optional piece: a signature reply has 5 pieces, or 6 with the
// validation code, and a status reply has 28, or 27 without its last pending key.
// ConsultarNumeroSessao can bring back another function's reply, so its counts also appear in
// other rows.
const Arquivo kArquivos[] = {
    {"ativarsat", Funcao::AtivarSAT, {5, 6}},
    {"enviardadosvenda", Funcao::EnviarDadosVenda, {12}},
    {"cancelarultimavenda", Funcao::CancelarUltimaVenda, {11, 12}},
    {"consultarsat", Funcao::ConsultarSAT, {5}},
    {"testefimafim", Funcao::TesteFimAFim, {9}},
    {"consultarstatusoperacional", Funcao::ConsultarStatusOperacional, {27, 28}},
    {"consultarnumerosessao", Funcao::ConsultarNumeroSessao, {5, 6, 12, 28}},
    {"associarassinatura", Funcao::AssociarAssinatura, {5, 6}},
};

// For example, the first row with "falha" gives "ativarsat-falha.txt".
QString arquivo(const Arquivo& a, const char* desfecho)
{
    return QStringLiteral("%1-%2.txt").arg(QLatin1String(a.nome), QLatin1String(desfecho));
}

TEST(RespostaSat, EverySuccessReplyReadsAsSuccessWithItsFunctionsFieldCount)
{
    for (const Arquivo& a : kArquivos) {
        for (const Linha& linha : respostas(arquivo(a, "sucesso"))) {
            SCOPED_TRACE(linha.onde.toStdString());
            const Resposta r = le(a.funcao, linha.bytes);
            // Compared with an empty string rather than tested with isEmpty(), so a failure prints
            // the problem found.
            EXPECT_EQ(r.problema, QString());
            EXPECT_TRUE(r.sucesso()) << r.codigo.toStdString();
            EXPECT_THAT(a.camposNoSucesso, Contains(r.campos));
            // -1 is the session of a reply that never came, so a reply that was read must give 0
            // or more.
            EXPECT_GE(r.sessao, 0);
        }
    }
}

TEST(RespostaSat, EveryFailureReplyIsWellFormedAndHasTheProgramsOwnText)
{
    for (const Arquivo& a : kArquivos) {
        for (const Linha& linha : respostas(arquivo(a, "falha"))) {
            SCOPED_TRACE(linha.onde.toStdString());
            const Resposta r = le(a.funcao, linha.bytes);
            // A refusal by the equipment is still a well-formed reply: problema stays empty and
            // the code alone makes sucesso() false.
            EXPECT_EQ(r.problema, QString());
            EXPECT_FALSE(r.sucesso());
            // Only the generic sentence for an unknown code quotes the code.
            const QString texto = codigos_sat::texto(r.codigo);
            EXPECT_FALSE(texto.isEmpty());
            EXPECT_FALSE(texto.contains(r.codigo)) << texto.toStdString();
            // explica() may put the equipment's message in brackets before the full stop, so the
            // text is compared without its last character.
            EXPECT_TRUE(codigos_sat::explica(r).startsWith(texto.chopped(1))) << codigos_sat::explica(r).toStdString();
        }
    }
}

TEST(RespostaSat, NoFunctionAcceptsAnInvalidReplyAndTheProblemQuotesIt)
{
    for (const Linha& linha : respostas(QStringLiteral("invalidas.txt"))) {
        for (const Funcao funcao : kTodas) {
            SCOPED_TRACE((linha.onde + QLatin1Char(' ') + nome(funcao)).toStdString());
            const Resposta r = le(funcao, linha.bytes);
            // The problem quotes the decoded text, not the raw bytes, so the expected quote has to
            // go through decodifica() as well.
            const QString citada = QStringLiteral("\"%1\"").arg(decodifica(linha.bytes));
            EXPECT_TRUE(r.problema.contains(citada)) << r.problema.toStdString();
            EXPECT_TRUE(r.problema.contains(nome(funcao)));
            EXPECT_FALSE(r.sucesso());
            // An unreadable reply is kept apart from no reply at all, which is the case that sets
            // vazia.
            EXPECT_FALSE(r.vazia);
            // With a problem present the explanation is that problem alone, with no sentence about
            // a code.
            EXPECT_EQ(codigos_sat::explica(r), r.problema);
        }
    }
}

// Some devices end every field with LF or CRLF; the fields are the same.
TEST(RespostaSat, LineBreaksBeforeTheSeparatorsLeaveTheFieldsAsTheyAre)
{
    for (const Arquivo& a : kArquivos) {
        for (const char* desfecho : {"sucesso", "falha"}) {
            for (const Linha& linha : respostas(arquivo(a, desfecho))) {
                // The reply as stored in the file is the reference, so this test needs no expected
                // values of its own.
                const Resposta limpa = le(a.funcao, linha.bytes);
                for (const QByteArray& quebra : {QByteArray("\n"), QByteArray("\r\n")}) {
                    SCOPED_TRACE(linha.onde.toStdString() + (quebra == "\n" ? " LF" : " CRLF"));
                    // With CRLF, "1|08000|SAT||" becomes "1\r\n|08000\r\n|SAT\r\n|\r\n|\r\n". The
                    // temporary copy is needed because replace() edits in place, and linha is used
                    // again for the next kind of break.
                    const Resposta r = le(a.funcao, QByteArray(linha.bytes).replace("|", quebra + "|") + quebra);
                    EXPECT_EQ(r.problema, QString());
                    EXPECT_EQ(r.sessao, limpa.sessao);
                    EXPECT_EQ(r.codigo, limpa.codigo);
                    EXPECT_EQ(r.cccc, limpa.cccc);
                    EXPECT_EQ(r.mensagem, limpa.mensagem);
                    EXPECT_EQ(r.codigoSefaz, limpa.codigoSefaz);
                    EXPECT_EQ(r.mensagemSefaz, limpa.mensagemSefaz);
                    EXPECT_EQ(r.extras, limpa.extras);
                }
            }
        }
    }
}

// A reply and what le() must make of it. The test expects an empty problema for every row, so
// malformed replies belong in invalidas.txt instead.
struct Peculiaridade
{
    const char* caso;
    Funcao funcao;
    QByteArray bytes;
    int sessao;
    QString codigo;
    // Empty when the reply has no validation code; when there is one, every later piece sits one
    // place further on.
    QString cccc;
    QString mensagem;
    QString codigoSefaz;
    // What follows the SEFAZ code and message. In "4|04006|Gerado CSR|||" plus the request, the
    // two empty pieces are those SEFAZ fields and the request is the one extra.
    QStringList extras;
    bool sucesso;
};

TEST(RespostaSat, ReadsTheShapesDevicesReallySend)
{
    const QString processamento = QStringLiteral("SAT em processamento. Tente novamente.");
    const QString csr = QStringLiteral("MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEA0=");
    const QString venda = QStringLiteral("CFe35150908723218000186599000040190000753645630");
    // The session is read as a number and the code kept as text, so "005877|08098" gives 5877 and
    // "08098". Line breaks go only where they touch a separator or the end: "SAT\r\n|" gives
    // "SAT", while "PENG\r\nZT4=" keeps its break.
    const Peculiaridade casos[] = {
        {"busy, with 0000 slipped in", Funcao::ConsultarSAT, "005877|08098|0000|" + processamento.toUtf8() + "||",
         5877, "08098", "0000", processamento, "", {}, false},
        {"signature with validation code", Funcao::AssociarAssinatura,
         "123456|13000|0000|Assinatura do AC Registrada|112|Assinatura do AC registrada", 123456, "13000", "0000",
         "Assinatura do AC Registrada", "112", {}, true},
        {"signature without validation code", Funcao::AssociarAssinatura,
         "123456|13000|Assinatura do AC Registrada|112|Assinatura do AC registrada", 123456, "13000", "",
         "Assinatura do AC Registrada", "112", {}, true},
        {"signature for another CNPJ pair", Funcao::AssociarAssinatura, "123456|13004|0000|Erro de valida\xE7\xE3o||",
         123456, "13004", "0000", QStringLiteral("Erro de validação"), "", {}, false},
        {"Windows-1252 message", Funcao::ConsultarSAT, "654321|08000|SAT em opera\xE7\xE3o||", 654321, "08000", "",
         QStringLiteral("SAT em operação"), "", {}, true},
        {"CRLF before separators and at the end", Funcao::ConsultarSAT, "1\r\n|08000\r\n|SAT\r\n|\r\n|\r\n", 1,
         "08000", "", "SAT", "", {}, true},
        {"not activated", Funcao::TesteFimAFim, "123456|09002|SAT ainda não ativado||", 123456, "09002", "",
         QStringLiteral("SAT ainda não ativado"), "", {}, false},
        {"sale refused with validation code", Funcao::EnviarDadosVenda, "7|06010|1999|Erro||", 7, "06010", "1999",
         "Erro", "", {}, false},
        {"cancel without validation code", Funcao::CancelarUltimaVenda,
         "9|07000|Cancelado|||PENG|20250310144000|" + venda.toUtf8() + "|10.50||cXI=", 9, "07000", "", "Cancelado",
         "", {"PENG", "20250310144000", venda, "10.50", "", "cXI="}, true},
        {"line break inside the document kept", Funcao::TesteFimAFim, "3|09000|Ok|||PENG\r\nZT4=|20250310|000073|CFe1",
         3, "09000", "", "Ok", "", {"PENG\r\nZT4=", "20250310", "000073", "CFe1"}, true},
        {"certificate request", Funcao::AtivarSAT, "4|04006|Gerado CSR|||" + csr.toUtf8(), 4, "04006", "",
         "Gerado CSR", "", {csr}, true},
    };
    for (const Peculiaridade& c : casos) {
        SCOPED_TRACE(c.caso);
        const Resposta r = le(c.funcao, c.bytes);
        EXPECT_EQ(r.problema, QString());
        EXPECT_EQ(r.sessao, c.sessao);
        EXPECT_EQ(r.codigo, c.codigo);
        EXPECT_EQ(r.cccc, c.cccc);
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_EQ(r.codigoSefaz, c.codigoSefaz);
        EXPECT_EQ(r.extras, c.extras);
        EXPECT_EQ(r.sucesso(), c.sucesso);
    }
}

TEST(RespostaSat, NothingBackIsADeviceThatDidNotAnswerInTime)
{
    // A lone CRLF counts as nothing, since once the closing break is dropped no bytes remain.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("\r\n")}) {
        const Resposta r = le(Funcao::ConsultarSAT, bytes);
        EXPECT_TRUE(r.vazia);
        // Unlike an invalid reply, this one sets both vazia and problema, so code that looks at
        // problema alone still sees a failure.
        EXPECT_TRUE(r.problema.contains(QStringLiteral("não respondeu a tempo"))) << r.problema.toStdString();
        EXPECT_FALSE(r.sucesso());
        EXPECT_EQ(r.sessao, -1);
        EXPECT_EQ(r.codigo, QString());
    }
}

TEST(RespostaSat, DecodesUtf8AndFallsBackToWindows1252)
{
    // C3 A7 and C3 A3 are the UTF-8 pairs for ç and ã. A \x escape takes in every hex digit after
    // it, so a letter from a to f placed right behind one would need the literal split; the "o"
    // here ends it.
    EXPECT_EQ(decodifica("opera\xC3\xA7\xC3\xA3o"), QStringLiteral("operação"));
    // E7 followed by E3 is not valid UTF-8, so the text is read as Windows-1252. The 80 byte tells
    // that encoding from Latin-1, where it is a control character and not the euro sign.
    EXPECT_EQ(decodifica("opera\xE7\xE3o \x80"), QStringLiteral("operação €"));
}

// The reply the status tests start from: the first one in its file, so a line added above it there
// replaces it.
QByteArray linhaDeStatus()
{
    const std::vector<Linha> linhas = respostas(QStringLiteral("consultarstatusoperacional-sucesso.txt"));
    // front() on an empty vector is undefined. The empty reply returned instead stops the callers
    // at their ASSERT lines.
    return linhas.empty() ? QByteArray() : linhas.front().bytes;
}

// Stands for this computer's clock, so the days and clock differences in the expected lines do not
// depend on when the tests run.
const QDateTime kAgora(QDate(2025, 3, 10), QTime(12, 0, 0));

TEST(RespostaSat, ReadsTheStatusFieldByFieldAndTellsItInPlainLines)
{
    const std::optional<StatusOperacional> s = status(le(Funcao::ConsultarStatusOperacional, linhaDeStatus()));
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->numeroSerie, QStringLiteral("900004019"));
    EXPECT_EQ(s->tipoRede, QStringLiteral("DHCP"));
    EXPECT_EQ(s->ip, QStringLiteral("10.0.0.108"));
    EXPECT_EQ(s->mac, QStringLiteral("00:0e:c6:54:8b:79"));
    EXPECT_EQ(s->mascara, QStringLiteral("255.255.255.0"));
    EXPECT_EQ(s->gateway, QStringLiteral("10.0.0.1"));
    EXPECT_EQ(s->dns1, QStringLiteral("8.8.8.8"));
    EXPECT_EQ(s->dns2, QStringLiteral("8.8.4.4"));
    EXPECT_EQ(s->estadoRede, QStringLiteral("CONECTADO"));
    EXPECT_EQ(s->nivelBateria, QStringLiteral("ALTO"));
    EXPECT_EQ(s->memoriaTotal, QStringLiteral("4 GB"));
    EXPECT_EQ(s->memoriaUsada, QStringLiteral("260 MB"));
    // Against noon in kAgora this is 2 hours, 30 minutes and 5 seconds ahead, the difference told
    // in the lines below.
    EXPECT_EQ(s->dataHora, QDateTime(QDate(2025, 3, 10), QTime(14, 30, 5)));
    EXPECT_EQ(s->versaoSoftware, QStringLiteral("01.00.00"));
    EXPECT_EQ(s->versaoLayout, QStringLiteral("00.07"));
    EXPECT_EQ(s->ultimaChave, QStringLiteral("CFe35150908723218000186599000040190000723645630"));
    EXPECT_EQ(s->primeiraPendente, QStringLiteral("CFe35150908723218000186599000040190000733645636"));
    EXPECT_EQ(s->ultimaPendente, QStringLiteral("CFe35150908723218000186599000040190000803645637"));
    EXPECT_EQ(s->dataHoraCfe, QDateTime(QDate(2025, 3, 10), QTime(12, 0, 0)));
    EXPECT_EQ(s->dataHoraUltimaComunicacao, QDateTime(QDate(2025, 3, 9), QTime(18, 0, 0)));
    EXPECT_EQ(s->certificadoEmissao, QDate(2021, 3, 10));
    EXPECT_EQ(s->certificadoVencimento, QDate(2025, 4, 15));
    EXPECT_EQ(s->estado, EstadoOperacao::Desbloqueado);

    // The whole list is compared, so the order and number of lines count too. From 10 March to 15
    // April is 21 + 15 = 36 days. The coupon numbers are the six digits after the serial number in
    // each pending key: 000073 gives 73 and 000080 gives 80.
    EXPECT_EQ(linhasDoStatus(*s, kAgora),
              QStringList({QStringLiteral("Número de série: 900004019"),
                           QStringLiteral("Rede: conectada (DHCP, IP 10.0.0.108)"),
                           QStringLiteral("Versão do software básico: 01.00.00; layout: 00.07"),
                           QStringLiteral("Situação: desbloqueado"),
                           QStringLiteral("Certificado válido até 15/04/2025: vence em 36 dias"),
                           QStringLiteral("O relógio do equipamento está 2 horas, 30 minutos e 5 segundos adiantado "
                                          "em relação a este computador"),
                           QStringLiteral("Há cupons aguardando transmissão à SEFAZ (do cupom 73 ao 80)")}));
}

// Field positions of the status reply, counted from 0.
enum Campo {
    // Session, code, message and the two SEFAZ fields take positions 0 to 4, and the serial number
    // 5. The enum is unscoped so that its values can index a QStringList directly.
    TipoLan = 6,
    StatusLan = 13,
    DhAtual = 17,
    ListaInicial = 21,
    ListaFinal = 22,
    DhCfe = 23,
    CertVencimento = 26,
    Estado = 27,
};

struct Variante
{
    const char* caso;
    // The positions to overwrite in the shared reply and their new text; the other fields keep
    // their values.
    std::vector<std::pair<Campo, QString>> troca;
    // Gets the fields as read and the lines told from them, so a row may check either or both.
    std::function<void(const StatusOperacional&, const QStringList&)> confere;
};

TEST(RespostaSat, StatusVariantsDevicesSend)
{
    // As long as a coupon key but all zeros, which must read as no pending coupon, just like an
    // empty field.
    const QString zeros44(44, QLatin1Char('0'));
    const auto semData = [](const StatusOperacional& s, const QStringList& linhas) {
        EXPECT_FALSE(s.dataHora.isValid());
        EXPECT_FALSE(s.dataHoraCfe.isValid());
        EXPECT_FALSE(s.certificadoVencimento.isValid());
        EXPECT_THAT(linhas, Contains(QStringLiteral("Nenhum cupom aguardando transmissão à SEFAZ")));
        EXPECT_THAT(linhas, Contains(QStringLiteral("Certificado: o equipamento não informou a validade")));
        EXPECT_THAT(linhas, Contains(QStringLiteral("O equipamento não informou a data e a hora do seu relógio")));
    };
    // Builds a check for one state. The inner lambda captures by value because it is stored in the
    // table and runs after this call has returned; the pointer stays good because it is given
    // string literals.
    const auto situacao = [](EstadoOperacao estado, const char* linha) {
        return [estado, linha](const StatusOperacional& s, const QStringList& linhas) {
            EXPECT_EQ(s.estado, estado);
            EXPECT_THAT(linhas, Contains(QString::fromUtf8(linha)));
        };
    };
    const auto diz = [](const char* linha) {
        return [linha](const StatusOperacional&, const QStringList& linhas) {
            EXPECT_THAT(linhas, Contains(QString::fromUtf8(linha)));
        };
    };
    // No line may mention the clock at all, which also rules out the one saying the equipment did
    // not report it.
    const auto relogioCerto = [](const StatusOperacional&, const QStringList& linhas) {
        for (const QString& linha : linhas)
            EXPECT_FALSE(linha.contains(QStringLiteral("relógio"))) << linha.toStdString();
    };
    // Several rows sit on either side of a limit. Counting from 10 March, 9 May is day 60 and
    // still gets the "vence em" part, while 10 May is day 61 and does not. A clock off by exactly
    // one hour, either way, is not mentioned, but one second more is. In "static\\n" the field
    // holds a backslash and an n as two characters, and both must go.
    const Variante variantes[] = {
        {"state as a word", {{Estado, "BLOQUEIO_CONTRIBUINTE"}},
         situacao(EstadoOperacao::BloqueioContribuinte, "Situação: bloqueado pelo contribuinte")},
        {"state as a number", {{Estado, "1"}},
         situacao(EstadoOperacao::BloqueioSefaz, "Situação: bloqueado pela SEFAZ")},
        {"state for deactivation", {{Estado, "BLOQUEIO_DESATIVACAO"}},
         situacao(EstadoOperacao::BloqueioDesativacao, "Situação: bloqueado para desativação")},
        {"state unknown", {{Estado, "5"}},
         situacao(EstadoOperacao::Desconhecido, "Situação: não reconhecida (\"5\")")},
        {"zeroed dates", {{DhAtual, "00000000000000"}, {DhCfe, "00000000000000"}, {CertVencimento, "00000000"},
                          {ListaInicial, zeros44}, {ListaFinal, zeros44}}, semData},
        {"empty dates", {{DhAtual, ""}, {DhCfe, ""}, {CertVencimento, ""}, {ListaInicial, ""}, {ListaFinal, ""}},
         semData},
        {"network type with a written-out line break", {{TipoLan, "static\\n"}},
         diz("Rede: conectada (static, IP 10.0.0.108)")},
        {"network down", {{StatusLan, "NAO_CONECTADO"}}, diz("Rede: não conectada")},
        {"certificate expired, clock behind", {{CertVencimento, "20250301"}, {DhAtual, "20250309100000"}},
         [](const StatusOperacional&, const QStringList& linhas) {
             EXPECT_THAT(linhas, Contains(QStringLiteral("Certificado vencido em 01/03/2025")));
             // From 10:00 on the 9th to 12:00 on the 10th is 26 hours, told as 1 day and 2 hours.
             EXPECT_THAT(linhas, Contains(QStringLiteral("O relógio do equipamento está 1 dia e 2 horas atrasado "
                                                         "em relação a este computador")));
         }},
        {"certificate far off", {{CertVencimento, "20260101"}}, diz("Certificado válido até 01/01/2026")},
        {"certificate expiring today", {{CertVencimento, "20250310"}},
         diz("Certificado válido até 10/03/2025: vence hoje")},
        {"certificate expiring in 60 days", {{CertVencimento, "20250509"}},
         diz("Certificado válido até 09/05/2025: vence em 60 dias")},
        {"certificate expiring in 61 days", {{CertVencimento, "20250510"}}, diz("Certificado válido até 10/05/2025")},
        {"clock one hour ahead", {{DhAtual, "20250310130000"}}, relogioCerto},
        {"clock one hour behind", {{DhAtual, "20250310110000"}}, relogioCerto},
        {"clock one hour and a second ahead", {{DhAtual, "20250310130001"}},
         diz("O relógio do equipamento está 1 hora e 1 segundo adiantado em relação a este computador")},
        {"one coupon pending", {{ListaFinal, "CFe35150908723218000186599000040190000733645636"}},
         diz("Há um cupom aguardando transmissão à SEFAZ (cupom 73)")},
    };
    const QStringList base = QString::fromUtf8(linhaDeStatus()).split(QLatin1Char('|'));
    // Estado is position 27, so fewer than 28 pieces would put the assignments below out of range.
    ASSERT_EQ(base.size(), 28);
    for (const Variante& v : variantes) {
        SCOPED_TRACE(v.caso);
        // A fresh copy for each row, so one row's replacements do not reach the next.
        QStringList campos = base;
        for (const auto& [campo, valor] : v.troca)
            campos[campo] = valor;
        // The changed pieces are joined and read again through le(), so each variant is tested as
        // a whole reply and not as a struct filled by hand.
        const std::optional<StatusOperacional> s =
            status(le(Funcao::ConsultarStatusOperacional, campos.join(QLatin1Char('|')).toUtf8()));
        ASSERT_TRUE(s.has_value());
        v.confere(*s, linhasDoStatus(*s, kAgora));
    }
}

// The emulator leaves LISTA_FINAL out; the fields after it keep their meaning.
TEST(RespostaSat, StatusWithoutTheLastPendingKey)
{
    QStringList campos = QString::fromUtf8(linhaDeStatus()).split(QLatin1Char('|'));
    ASSERT_EQ(campos.size(), 28);
    // 27 pieces remain, and everything after this one moves down a place: the coupon's date goes
    // from 23 to 22 and the state from 27 to 26.
    campos.removeAt(ListaFinal);
    const std::optional<StatusOperacional> s =
        status(le(Funcao::ConsultarStatusOperacional, campos.join(QLatin1Char('|')).toUtf8()));
    ASSERT_TRUE(s.has_value());
    // The missing key must stay empty and not take the date that now sits in its place.
    EXPECT_EQ(s->ultimaPendente, QString());
    EXPECT_EQ(s->dataHoraCfe, QDateTime(QDate(2025, 3, 10), QTime(12, 0, 0)));
    EXPECT_EQ(s->certificadoEmissao, QDate(2021, 3, 10));
    EXPECT_EQ(s->certificadoVencimento, QDate(2025, 4, 15));
    EXPECT_EQ(s->estado, EstadoOperacao::Desbloqueado);
    // Without the last key there is no range to tell, so the line gives just the first coupon.
    EXPECT_THAT(linhasDoStatus(*s, kAgora),
                Contains(QStringLiteral("Há cupons aguardando transmissão à SEFAZ (a partir do cupom 73)")));
}

TEST(RespostaSat, StatusOnlyFromASuccessfulStatusReplyOrItsReplay)
{
    // Asking for a session's reply can bring back a status reply, and its contents are then read
    // the same way.
    EXPECT_TRUE(status(le(Funcao::ConsultarNumeroSessao, linhaDeStatus())).has_value());
    // The right function, but a refusal code, so there are no status fields to read.
    EXPECT_FALSE(status(le(Funcao::ConsultarStatusOperacional, "1|10001|Código inválido||")).has_value());
    EXPECT_FALSE(status(le(Funcao::ConsultarSAT, "1|08000|SAT em operação||")).has_value());
    // The same bytes give no status when read as another function's reply: the function passed to
    // le() counts, not just the contents.
    EXPECT_FALSE(status(le(Funcao::ConsultarSAT, linhaDeStatus())).has_value());
}

TEST(RespostaSat, CnpjInsideACouponKey)
{
    // The CNPJ is the 14 digits that follow the first 6 of the key, after an optional "CFe". The
    // rows giving an empty result have 43 digits, 45 digits, a letter among the digits, and no
    // text at all; exactly 44 digits are needed.
    const std::pair<const char*, const char*> casos[] = {
        {"35150908723218000186599000040190000723645630", "08723218000186"},
        {"CFe35150908723218000186599000040190000723645630", "08723218000186"},
        {"23250711222333000181599000040190000723645630", "11222333000181"},
        {"3515090872321800018659900004019000072364563", ""},
        {"CFe351509087232180001865990000401900007236456300", ""},
        {"35150908723218000186599000040190000723645A30", ""},
        {"", ""},
    };
    for (const auto& [chave, cnpj] : casos)
        EXPECT_EQ(cnpjDaChave(QString::fromLatin1(chave)), QString::fromLatin1(cnpj)) << chave;
}

TEST(RespostaSatCodigos, SaysWhatTheCodesMeanAndNamesTheOnesItDoesNotKnow)
{
    // Each text is searched for a fragment, so the wording around it can change freely. The search
    // is case-sensitive.
    const std::pair<const char*, const char*> conhecidos[] = {
        {"13004", "outro par de CNPJ"},
        {"13007", "CNPJ do emitente é diferente"},
        {"09002", "ainda não foi ativado"},
        {"04002", "número de série está vinculado ao CNPJ"},
        {"06004", "vinculação do aplicativo comercial não confere"},
        {"08098", "tente novamente"},
        {"10001", "Código de ativação inválido"},
        {"07099", "Erro desconhecido do equipamento durante o cancelamento"},
    };
    for (const auto& [codigo, trecho] : conhecidos) {
        EXPECT_TRUE(codigos_sat::texto(QString::fromLatin1(codigo)).contains(QString::fromUtf8(trecho)))
            << codigo << ": " << codigos_sat::texto(QString::fromLatin1(codigo)).toStdString();
    }
    // An unknown code that starts like the sale codes still gets a sentence about a sale, with the
    // code quoted.
    EXPECT_EQ(codigos_sat::texto(QStringLiteral("06011")),
              QStringLiteral("O equipamento recusou a venda com o código 06011, que este programa não conhece."));
    // These match no function's codes, and one is not even five characters long; the text must
    // quote them all the same.
    for (const char* desconhecido : {"99000", "X"}) {
        EXPECT_TRUE(codigos_sat::texto(QString::fromLatin1(desconhecido)).contains(QString::fromLatin1(desconhecido)))
            << desconhecido;
    }
}

TEST(RespostaSatCodigos, ExplainsWithTheDevicesAndTheSefazsWords)
{
    const Resposta outroPar = le(Funcao::AssociarAssinatura, "1|13004|0000|Erro de validação|222|Rejeição");
    // The validation code 0000 adds no sentence, whereas the SEFAZ's code and message are appended
    // after the main text.
    EXPECT_EQ(codigos_sat::explica(outroPar),
              QStringLiteral("A assinatura foi feita para outro par de CNPJ (software house e emitente) que não o "
                             "informado (mensagem do equipamento: \"Erro de validação\"). Retorno da SEFAZ: 222 – "
                             "Rejeição."));
    // The device's message is not repeated when it says what the program says.
    const Resposta venda =
        le(Funcao::EnviarDadosVenda, "1|06010|1999|O cupom foi recusado na validação do seu conteúdo||");
    // 1999 is not 0000, so it is told as a validation code. The empty SEFAZ fields add nothing.
    EXPECT_EQ(codigos_sat::explica(venda),
              QStringLiteral("O cupom foi recusado na validação do seu conteúdo. Código de validação: 1999."));
    const Resposta vazia = le(Funcao::CancelarUltimaVenda, "1|07099|0000|||");
    // With no message, no SEFAZ fields and 0000 as validation code, the program's own text stands
    // alone, without empty brackets or quotes.
    EXPECT_EQ(codigos_sat::explica(vazia), QStringLiteral("Erro desconhecido do equipamento durante o cancelamento."));
}

} // namespace
