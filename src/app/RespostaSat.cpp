/*
 * Reads the text a SAT library call returns and puts its status into words. le decodes the bytes,
 * drops stray line breaks, splits at the separators, spreads the fields by position and only then
 * judges whether they fit the function called, leaving any objection in problema. status accepts a
 * reply only if it counts as a success, and it relies on that check for its fixed field indexes.
 * linhasDoStatus then builds the user's lines from the resulting structure. The tables of
 * functions, reply shapes and operating states drive the decisions, so a new code or shape starts
 * there.
 */
#include "app/RespostaSat.h"

#include "business/TextUtils.h"
#include "data/Win1252.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <initializer_list>
#include <iterator>
#include <utility>

namespace resposta_sat {
namespace {

// Ties a function to the name the library exports and to the two digits that open its return
// codes.
struct Exportada
{
    Funcao funcao;
    const char* nome;
    const char* familia;
};

// Every Funcao needs a row here, and every family named here needs one in kFormas, or good replies
// would be refused.
const Exportada kExportadas[] = {
    {Funcao::AtivarSAT, "AtivarSAT", "04"},
    {Funcao::EnviarDadosVenda, "EnviarDadosVenda", "06"},
    {Funcao::CancelarUltimaVenda, "CancelarUltimaVenda", "07"},
    {Funcao::ConsultarSAT, "ConsultarSAT", "08"},
    {Funcao::TesteFimAFim, "TesteFimAFim", "09"},
    {Funcao::ConsultarStatusOperacional, "ConsultarStatusOperacional", "10"},
    {Funcao::ConsultarNumeroSessao, "ConsultarNumeroSessao", "11"},
    {Funcao::AssociarAssinatura, "AssociarAssinatura", "13"},
};

const Exportada& exportada(Funcao funcao)
{
    for (const Exportada& e : kExportadas) {
        if (e.funcao == funcao)
            return e;
    }
    // Reached only by a Funcao without a row, which would then pass for AtivarSAT in both name and
    // family.
    return kExportadas[0];
}

// Each family's success codes and how many fields of its own a success adds.
// A failure adds none, or comes in the success's shape. ConsultarNumeroSessao
// replays any family, so all of them are here.
struct Forma
{
    const char* familia;
    std::initializer_list<const char*> sucessos;
    // Alternatives, not a range: {23, 22} accepts either count and nothing else.
    std::initializer_list<int> extrasNoSucesso;
};

const Forma kFormas[] = {
    {"04", {"04000", "04006"}, {1, 0}},  // the CSR, empty unless one was asked for
    {"05", {"05000"}, {0}},
    {"06", {"06000"}, {6}},
    {"07", {"07000"}, {6}},
    {"08", {"08000"}, {0}},
    {"09", {"09000"}, {4}},
    {"10", {"10000"}, {23, 22}},  // the emulator leaves the last pending key out
    {"11", {"11000"}, {0}},
    {"12", {"12000"}, {0}},
    {"13", {"13000"}, {0}},
    {"14", {"14000"}, {0}},
    {"15", {"15000"}, {1}},
    {"16", {"16000"}, {0}},
    {"17", {"17000"}, {0}},
    {"18", {"18000"}, {0}},
};

// Null means a family outside the table, so callers must test the result before using it.
const Forma* formaDa(const QString& familia)
{
    for (const Forma& f : kFormas) {
        if (familia == QLatin1String(f.familia))
            return &f;
    }
    return nullptr;
}

bool deSucesso(const Forma& forma, const QString& codigo)
{
    for (const char* sucesso : forma.sucessos) {
        if (codigo == QLatin1String(sucesso))
            return true;
    }
    return false;
}

// The length limits are inclusive, and they also keep later toInt calls within range.
bool algarismos(const QString& texto, qsizetype minimo, qsizetype maximo)
{
    return texto.size() >= minimo && texto.size() <= maximo && fNumerico(texto);
}

bool contem(std::initializer_list<int> lista, qsizetype valor)
{
    for (const int item : lista) {
        if (item == valor)
            return true;
    }
    return false;
}

// Some devices end each field with a line break; drivers end the text with one.
QString semQuebrasNosSeparadores(const QString& texto)
{
    // Breaks inside a field survive: "10000\r\n|a\nb\n" becomes "10000|a\nb".
    static const QRegularExpression antesDoSeparador(QStringLiteral("[\\r\\n]+(?=\\|)|[\\r\\n]+$"));
    return QString(texto).remove(antesDoSeparador);
}

// Fills in whatever the fields hold by position: a reply too short to be
// read still shows what it said.
void distribui(Resposta& r, const QStringList& campos)
{
    r.campos = int(campos.size());
    // The validation code is optional and recognised only by its look, four digits in the third
    // field. In "123|06000|0000|ok||" it is found, the header takes six fields and the message is
    // the fourth. With five fields in all, the third is taken as the message even if it is four
    // digits, since the header would otherwise be one short.
    const bool temCccc = campos.size() >= 6 && algarismos(campos.at(2), 4, 4);
    const qsizetype cabeca = temCccc ? 6 : 5;
    const QString sessao = campos.value(0);
    // Nine digits at most always fit an int; anything else leaves the -1 that motivoDaForma
    // reports.
    if (algarismos(sessao, 1, 9))
        r.sessao = sessao.toInt();
    if (algarismos(campos.value(1), 5, 5))
        r.codigo = campos.value(1);
    if (temCccc)
        r.cccc = campos.at(2);
    const qsizetype primeira = temCccc ? 3 : 2;
    // value gives an empty string past the end, so short replies need no bounds checks here.
    r.mensagem = campos.value(primeira);
    r.codigoSefaz = campos.value(primeira + 1);
    r.mensagemSefaz = campos.value(primeira + 2);
    r.extras = campos.mid(cabeca);
}

// Why the fields do not make a reply of this function, or empty.
QString motivoDaForma(Funcao funcao, const QStringList& campos, const Resposta& r)
{
    // Must come first: the messages below read fields 0 and 1 with at, which requires them to
    // exist.
    if (campos.size() < 5)
        return QStringLiteral("tem %1 campo(s), e toda resposta tem ao menos 5").arg(campos.size());
    if (r.sessao < 0)
        return QStringLiteral("o número de sessão \"%1\" não é um número").arg(campos.at(0));
    if (r.codigo.isEmpty())
        return QStringLiteral("o código de retorno \"%1\" não tem cinco algarismos").arg(campos.at(1));
    // A session query may return the stored reply of another call, so its family need not match
    // the function asked; it still has to be one listed in kFormas.
    const bool replay = funcao == Funcao::ConsultarNumeroSessao;
    const Forma* forma = formaDa(r.familia());
    if (!replay && r.familia() != QLatin1String(exportada(funcao).familia))
        return QStringLiteral("o código %1 não é de uma resposta a %2").arg(r.codigo, nome(funcao));
    if (!forma)
        return QStringLiteral("o código %1 não é de nenhuma função do equipamento").arg(r.codigo);
    // A success must carry one of the listed counts, while a failure may also carry none. Code
    // 06000 with no fields of its own is refused because six are expected; a 06 code that is not a
    // success passes with either none or six.
    const bool cabe = contem(forma->extrasNoSucesso, r.extras.size())
        || (!deSucesso(*forma, r.codigo) && r.extras.isEmpty());
    if (!cabe)
        return QStringLiteral("tem %1 campos, quantidade que não cabe numa resposta de código %2")
            .arg(QString::number(campos.size()), r.codigo);
    return {};
}

} // namespace

QString nome(Funcao funcao)
{
    return QLatin1String(exportada(funcao).nome);
}

QString decodifica(const QByteArray& bytes)
{
    // Stateless decoding also reports a sequence cut off at the end. Otherwise a Windows-1252 text
    // ending in a lone accented byte could be held as incomplete input and miss the fallback.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Storing the result in a QString is what runs the decoding; hasError means nothing before
    // that.
    QString texto = utf8.decode(bytes);
    return utf8.hasError() ? win1252::decode(bytes) : texto;
}

bool Resposta::sucesso() const
{
    // A success code is not enough: with a field count that does not fit, problema is set and the
    // reply does not count as a success.
    const Forma* forma = formaDa(familia());
    return problema.isEmpty() && forma && deSucesso(*forma, codigo);
}

QString Resposta::familia() const
{
    return codigo.left(2);
}

Resposta le(Funcao funcao, const QByteArray& bytes)
{
    Resposta r;
    r.funcao = funcao;
    r.bruta = decodifica(bytes);
    // Only this cleaned copy is parsed; bruta keeps the breaks so that messages quote the reply as
    // it came. A reply made of nothing but line breaks becomes empty here and is treated as no
    // answer.
    const QString limpo = semQuebrasNosSeparadores(r.bruta);
    if (limpo.isEmpty()) {
        r.vazia = true;
        r.problema = QStringLiteral("O equipamento não respondeu a tempo à chamada de %1: a resposta veio vazia.")
                         .arg(nome(funcao));
        return r;
    }
    const QStringList campos = limpo.split(QLatin1Char('|'));
    // Done before the shape is judged, because motivoDaForma reads the session, code and extras
    // set here, and a refused reply keeps whatever could be recognised.
    distribui(r, campos);
    const QString motivo = campos.size() < 2 ? QStringLiteral("não há nenhum separador \"|\"")
                                             : motivoDaForma(funcao, campos, r);
    if (!motivo.isEmpty())
        r.problema = QStringLiteral("A resposta de %1 não pôde ser lida: %2. Resposta recebida: \"%3\".")
                         .arg(nome(funcao), motivo, r.bruta);
    return r;
}

namespace {

// "010.000.000.108" as "10.0.0.108"; anything that is not four numbers up to
// 255 stays as sent.
QString semZerosNoIp(const QString& ip)
{
    const QStringList partes = ip.split(QLatin1Char('.'));
    if (partes.size() != 4)
        return ip;
    QStringList numeros;
    for (const QString& parte : partes) {
        if (!algarismos(parte, 1, 3) || parte.toInt() > 255)
            return ip;
        numeros << QString::number(parte.toInt());
    }
    return numeros.join(QLatin1Char('.'));
}

// Some devices end the network type with a line break, real or written out.
QString semQuebraNoFim(const QString& texto)
{
    static const QRegularExpression quebras(QStringLiteral("(\\\\[rn]|[\\r\\n])+$"));
    return QString(texto).remove(quebras);
}

QDateTime dataHora(const QString& texto)
{
    return QDateTime::fromString(texto, QStringLiteral("yyyyMMddHHmmss"));
}

QDate data(const QString& texto)
{
    return QDate::fromString(texto, QStringLiteral("yyyyMMdd"));
}

// The order is part of the meaning: estado uses a numeric reply as an index here, so "2" gives
// BloqueioContribuinte and moving a row would change what the digits say.
const std::pair<const char*, EstadoOperacao> kEstados[] = {
    {"DESBLOQUEADO", EstadoOperacao::Desbloqueado},
    {"BLOQUEIO_SEFAZ", EstadoOperacao::BloqueioSefaz},
    {"BLOQUEIO_CONTRIBUINTE", EstadoOperacao::BloqueioContribuinte},
    {"BLOQUEIO_AUTONOMO", EstadoOperacao::BloqueioAutonomo},
    {"BLOQUEIO_DESATIVACAO", EstadoOperacao::BloqueioDesativacao},
};

// The number 0 to 4 is the position in the list of words.
EstadoOperacao estado(const QString& texto)
{
    const QString t = texto.trimmed();
    const qsizetype quantos = qsizetype(std::size(kEstados));
    // Digits 5 to 9 fail the bound, match no word below and end as Desconhecido.
    if (algarismos(t, 1, 1) && t.toInt() < quantos)
        return kEstados[t.toInt()].second;
    for (const auto& [palavra, valor] : kEstados) {
        if (t == QLatin1String(palavra))
            return valor;
    }
    return EstadoOperacao::Desconhecido;
}

// Expects the list already brought to 23 entries by status; entry 0, the serial number, is read
// there.
void leRede(StatusOperacional& s, const QStringList& c)
{
    s.tipoRede = semQuebraNoFim(c.at(1));
    s.ip = semZerosNoIp(c.at(2));
    s.mac = c.at(3);
    s.mascara = semZerosNoIp(c.at(4));
    s.gateway = semZerosNoIp(c.at(5));
    s.dns1 = semZerosNoIp(c.at(6));
    s.dns2 = semZerosNoIp(c.at(7));
    s.estadoRede = c.at(8);
}

// The 44 digits of a CF-e key, or empty. They are the state (2), year and
// month (4), issuer's CNPJ (14), model (2), device serial (9), coupon number
// (6), a random code (6) and the check digit.
QString digitosDaChave(const QString& chave)
{
    // The prefix is matched with this exact casing; any other leaves letters in the text and the
    // key is refused.
    const QString digitos = chave.startsWith(QLatin1String("CFe")) ? chave.mid(3) : chave;
    return algarismos(digitos, 44, 44) ? digitos : QString();
}

} // namespace

std::optional<StatusOperacional> status(const Resposta& resposta)
{
    // The family is tested rather than the function, so a replayed status is accepted too. For a
    // reply built by le, success in this family guarantees 22 or 23 extras, which the indexes
    // below depend on.
    if (resposta.familia() != QLatin1String("10") || !resposta.sucesso())
        return std::nullopt;
    // Counted from the serial number, the sixth field of the reply. The
    // emulator leaves out the last pending key, the 23rd.
    QStringList c = resposta.extras;
    // Without the missing key, index 17 would hold the coupon's date. The empty entry moves that
    // date to 18 and the operating state to 22, so both shapes are read alike.
    if (c.size() == 22)
        c.insert(17, QString());
    StatusOperacional s;
    s.numeroSerie = c.at(0);
    leRede(s, c);
    s.nivelBateria = c.at(9);
    s.memoriaTotal = c.at(10);
    s.memoriaUsada = c.at(11);
    s.dataHora = dataHora(c.at(12));
    s.versaoSoftware = c.at(13);
    s.versaoLayout = c.at(14);
    s.ultimaChave = c.at(15);
    s.primeiraPendente = c.at(16);
    s.ultimaPendente = c.at(17);
    s.dataHoraCfe = dataHora(c.at(18));
    s.dataHoraUltimaComunicacao = dataHora(c.at(19));
    s.certificadoEmissao = data(c.at(20));
    s.certificadoVencimento = data(c.at(21));
    s.estadoComoVeio = c.at(22);
    s.estado = estado(s.estadoComoVeio);
    return s;
}

namespace {

QString quantidade(qint64 n, const char* singular, const char* plural)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? singular : plural));
}

// "1 dia, 2 horas e 5 segundos": every part that is not zero, nothing rounded.
QString duracao(qint64 segundos)
{
    QStringList partes;
    const std::pair<qint64, std::pair<const char*, const char*>> unidades[] = {
        {86400, {"dia", "dias"}}, {3600, {"hora", "horas"}}, {60, {"minuto", "minutos"}}, {1, {"segundo", "segundos"}}};
    for (const auto& [tamanho, nomes] : unidades) {
        // Each unit takes its whole part and passes the remainder on: 93605 gives 1 day, then 7205
        // gives 2 hours, and the 5 left skip minutes and become seconds.
        if (segundos >= tamanho)
            partes << quantidade(segundos / tamanho, nomes.first, nomes.second);
        segundos %= tamanho;
    }
    // Needs at least one part, so the argument must be above zero; linhaRelogio calls this only
    // for more than 3600 seconds.
    const QString ultima = partes.takeLast();
    return partes.isEmpty() ? ultima : partes.join(QStringLiteral(", ")) + QStringLiteral(" e ") + ultima;
}

QString linhaRede(const StatusOperacional& s)
{
    if (s.estadoRede == QLatin1String("NAO_CONECTADO"))
        return QStringLiteral("Rede: não conectada");
    // Any word other than the two known ones is quoted to the user instead of being taken as
    // connected or not.
    if (s.estadoRede != QLatin1String("CONECTADO"))
        return QStringLiteral("Rede: situação \"%1\"").arg(s.estadoRede);
    QStringList detalhes;
    if (!s.tipoRede.isEmpty())
        detalhes << s.tipoRede;
    if (!s.ip.isEmpty())
        detalhes << QStringLiteral("IP %1").arg(s.ip);
    if (detalhes.isEmpty())
        return QStringLiteral("Rede: conectada");
    return QStringLiteral("Rede: conectada (%1)").arg(detalhes.join(QStringLiteral(", ")));
}

QString linhaSituacao(const StatusOperacional& s)
{
    switch (s.estado) {
    case EstadoOperacao::Desbloqueado: return QStringLiteral("Situação: desbloqueado");
    case EstadoOperacao::BloqueioSefaz: return QStringLiteral("Situação: bloqueado pela SEFAZ");
    case EstadoOperacao::BloqueioContribuinte: return QStringLiteral("Situação: bloqueado pelo contribuinte");
    case EstadoOperacao::BloqueioAutonomo: return QStringLiteral("Situação: bloqueado pelo próprio equipamento");
    case EstadoOperacao::BloqueioDesativacao: return QStringLiteral("Situação: bloqueado para desativação");
    // Leaves the switch for the line that quotes the device's own text.
    case EstadoOperacao::Desconhecido: break;
    }
    return QStringLiteral("Situação: não reconhecida (\"%1\")").arg(s.estadoComoVeio);
}

QString linhaCertificado(const StatusOperacional& s, const QDate& hoje)
{
    const QDate vencimento = s.certificadoVencimento;
    if (!vencimento.isValid())
        return QStringLiteral("Certificado: o equipamento não informou a validade");
    const QString quando = vencimento.toString(QStringLiteral("dd/MM/yyyy"));
    // Negative once the date has passed. From 1 to 30 June it is 29, giving "vence em 29 dias";
    // the countdown shows from 60 days down, and at 61 only the date appears.
    const qint64 dias = hoje.daysTo(vencimento);
    if (dias < 0)
        return QStringLiteral("Certificado vencido em %1").arg(quando);
    if (dias == 0)
        return QStringLiteral("Certificado válido até %1: vence hoje").arg(quando);
    if (dias <= 60)
        return QStringLiteral("Certificado válido até %1: vence em %2").arg(quando, quantidade(dias, "dia", "dias"));
    return QStringLiteral("Certificado válido até %1").arg(quando);
}

// Both clocks read as wall times: the device keeps no time zone.
QString linhaRelogio(const StatusOperacional& s, const QDateTime& agora)
{
    if (!s.dataHora.isValid())
        return QStringLiteral("O equipamento não informou a data e a hora do seu relógio");
    // Days and time of day are summed so that midnight does not distort the result. With the
    // computer at 23:59:50 and the device at 00:00:10 of the next day, 86400 - 86380 gives 20
    // seconds ahead.
    const qint64 diferenca = agora.date().daysTo(s.dataHora.date()) * 86400 + agora.time().secsTo(s.dataHora.time());
    // Up to and including one hour there is nothing to tell; the null string is dropped by
    // linhasDoStatus.
    if (qAbs(diferenca) <= 3600)
        return {};
    return QStringLiteral("O relógio do equipamento está %1 %2 em relação a este computador")
        .arg(duracao(qAbs(diferenca)), QLatin1String(diferenca > 0 ? "adiantado" : "atrasado"));
}

bool semChave(const QString& chave)
{
    // Absent keys come in several forms: empty, all zeros, or the bare prefix with or without
    // zeros.
    static const QRegularExpression zeros(QStringLiteral("^(CFe)?0*$"));
    return zeros.match(chave.trimmed()).hasMatch();
}

// The coupon's number when the key is one, else the key as sent.
QString cupom(const QString& chave)
{
    const QString digitos = digitosDaChave(chave);
    // The coupon number follows 2 + 4 + 14 + 2 + 9 = 31 digits, and going through an int drops its
    // padding: "000123" becomes 123.
    return digitos.isEmpty() ? chave : QString::number(digitos.mid(31, 6).toInt());
}

QString linhaPendentes(const StatusOperacional& s)
{
    const bool primeira = !semChave(s.primeiraPendente);
    const bool ultima = !semChave(s.ultimaPendente);
    if (!primeira && !ultima)
        return QStringLiteral("Nenhum cupom aguardando transmissão à SEFAZ");
    // Equal first and last keys mean a single coupon. When only one key is present the count is
    // unknown, so the text below gives an open range instead.
    if (primeira && ultima && s.primeiraPendente == s.ultimaPendente)
        return QStringLiteral("Há um cupom aguardando transmissão à SEFAZ (cupom %1)").arg(cupom(s.primeiraPendente));
    QString faixa;
    if (primeira && ultima)
        faixa = QStringLiteral("do cupom %1 ao %2").arg(cupom(s.primeiraPendente), cupom(s.ultimaPendente));
    else
        faixa = primeira ? QStringLiteral("a partir do cupom %1").arg(cupom(s.primeiraPendente))
                         : QStringLiteral("até o cupom %1").arg(cupom(s.ultimaPendente));
    return QStringLiteral("Há cupons aguardando transmissão à SEFAZ (%1)").arg(faixa);
}

} // namespace

QStringList linhasDoStatus(const StatusOperacional& s, const QDateTime& agora)
{
    QStringList linhas{
        QStringLiteral("Número de série: %1").arg(s.numeroSerie),
        linhaRede(s),
        QStringLiteral("Versão do software básico: %1; layout: %2").arg(s.versaoSoftware, s.versaoLayout),
        linhaSituacao(s),
        linhaCertificado(s, agora.date()),
        linhaRelogio(s, agora),
        linhaPendentes(s),
    };
    // Removes the clock line when there is no drift to report; an empty string compares equal to a
    // null one.
    linhas.removeAll(QString());
    return linhas;
}

QString cnpjDaChave(const QString& chave)
{
    // Skips the state and the year and month, 2 + 4 digits. For an invalid key the digits are
    // empty, and so is the result.
    return digitosDaChave(chave).mid(6, 14);
}

} // namespace resposta_sat
