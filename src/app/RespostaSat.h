#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The text a SAT or MF-e library function returns: session, five-digit code
// (two digits of family, three of outcome), messages of the device and of the
// SEFAZ, then the fields of the function. Devices and drivers differ in the
// details, so one tolerant reader takes every shape seen in the field.
namespace resposta_sat {

enum class Funcao {
    AtivarSAT,
    EnviarDadosVenda,
    CancelarUltimaVenda,
    ConsultarSAT,
    TesteFimAFim,
    ConsultarStatusOperacional,
    ConsultarNumeroSessao,
    AssociarAssinatura,
};

// The name the library exports, e.g. "ConsultarSAT".
QString nome(Funcao funcao);

// UTF-8 when the bytes are valid UTF-8, else Windows-1252: devices use both.
QString decodifica(const QByteArray& bytes);

struct Resposta
{
    Funcao funcao = Funcao::ConsultarSAT;
    QString bruta;          // the decoded text as received
    bool vazia = false;     // nothing came back: the device or driver timed out
    int sessao = -1;        // -1 when unreadable
    QString codigo;         // EEEEE, empty when unreadable
    QString cccc;           // the 4-digit validation code, when the reply has one
    QString mensagem;
    QString codigoSefaz;
    QString mensagemSefaz;
    QStringList extras;     // the function's own fields, after the standard ones
    // Empty for a well-formed reply, else why it could not be read, in the
    // user's words and quoting the reply.
    QString problema;
    int campos = 0;         // how many fields the reply held

    // The code is the success of its family. A ConsultarNumeroSessao reply
    // replaying another call's reply succeeds when that call did.
    bool sucesso() const;
    // The first two digits of the code.
    QString familia() const;
};

// Never throws: whatever cannot be read is told in `problema`.
Resposta le(Funcao funcao, const QByteArray& bytes);

enum class EstadoOperacao {
    Desbloqueado,
    BloqueioSefaz,
    BloqueioContribuinte,
    BloqueioAutonomo,
    BloqueioDesativacao,
    Desconhecido,  // the device sent something else; see estadoComoVeio
};

// The fields of a successful ConsultarStatusOperacional. Texts are kept as the
// device sent them except the network type, stripped of a trailing line
// break, and addresses, without zero padding. Dates the device leaves empty
// or zeroed are invalid values.
struct StatusOperacional
{
    QString numeroSerie;
    QString tipoRede;
    QString ip;
    QString mac;
    QString mascara;
    QString gateway;
    QString dns1;
    QString dns2;
    QString estadoRede;     // CONECTADO or NAO_CONECTADO
    QString nivelBateria;
    QString memoriaTotal;   // "4 GB", "260 MB" or bytes, as given
    QString memoriaUsada;
    QDateTime dataHora;     // the device's clock, its own wall time
    QString versaoSoftware;
    QString versaoLayout;
    QString ultimaChave;
    QString primeiraPendente;  // keys of the first and last CF-e awaiting
    QString ultimaPendente;    // transmission; the latter absent on emulators
    QDateTime dataHoraCfe;
    QDateTime dataHoraUltimaComunicacao;
    QDate certificadoEmissao;
    QDate certificadoVencimento;
    EstadoOperacao estado = EstadoOperacao::Desconhecido;
    QString estadoComoVeio;
};

// The status carried by a successful status reply (or its replay), else none.
std::optional<StatusOperacional> status(const Resposta& resposta);

// The status in short Portuguese lines for the user: serial, network,
// versions, operating state, certificate, clock drift against `agora` (a
// wall time on the workstation) and coupons awaiting transmission.
QStringList linhasDoStatus(const StatusOperacional& status, const QDateTime& agora);

// The issuer's CNPJ inside a CF-e key of 44 digits, "CFe" prefix allowed;
// empty for anything else.
QString cnpjDaChave(const QString& chave);

} // namespace resposta_sat
