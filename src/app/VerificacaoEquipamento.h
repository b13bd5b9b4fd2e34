#pragma once

#include "app/CupomTeste.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class ChamadorSat;
class RegistroSat;
class SessoesSat;

// The read-only checks of the device, in order, each only when the one before
// passed: the library loads with every function of the interface, the device
// answers ConsultarSAT, its status is read with the activation code, and it
// is activated for the chosen issuer (the CNPJ in its last coupon's key, when
// it issued one). Nothing here changes the device.
namespace verificacao_equipamento {

enum class Situacao {
    Pronto,
    BibliotecaRecusada,  // the library did not load, or lacks functions
    OutroSistema,        // a Windows library, for a cash program under Wine: this system cannot load it
    SemResposta,         // the device or its driver did not answer, or the call failed
    ChaveErrada,         // the activation code is not the device's (10001): never retried
    OutroEmissor,        // activated or issuing for another CNPJ
    Bloqueado,           // the device says it is blocked
    Recusou,             // any other answer than success
    DadosInvalidos,      // what would be sent is refused before it is sent
    NaoPermitido,        // the issuer's state does not let the device issue: only the read-only checks ran
    SessoesNaoGravadas,  // the session numbers could not be kept, so nothing more was sent
};

struct Resultado
{
    Situacao situacao = Situacao::SemResposta;
    // What each check found, in plain Portuguese, in the checks' order.
    QStringList linhas;
    bool pronto() const { return situacao == Situacao::Pronto; }
    // The line of the check that gave the verdict: the last one.
    QString motivo() const { return linhas.isEmpty() ? QString() : linhas.last(); }
};

struct Dados
{
    QString chaveAtivacao;
    QString cnpjEmissor;  // as stored, punctuation allowed
    QString nomeDispositivo = QStringLiteral("SAT");  // "SAT" or "MF-e", as the texts call it
    QDateTime agora;  // the workstation's wall time, for the device's clock
    // The issuer's state does not let the device issue coupons today: nothing
    // but the read-only checks is said to the device.
    bool apenasConsultas = false;
};

// `registro` keeps every call; a log that cannot be written adds a line and
// changes no verdict. Throws std::runtime_error when the session numbers
// cannot be kept: a number the device may take for a replay is never sent.
Resultado verifica(ChamadorSat& chamador, SessoesSat& sessoes, const RegistroSat& registro, const Dados& dados);

// On the user's request: the read-only checks, then AssociarAssinatura with
// the software house's CNPJ and the issuer's (28 digits) and the issuer's AC
// signature, each checked before anything is sent.
Resultado associa(ChamadorSat& chamador, SessoesSat& sessoes, const RegistroSat& registro, const Dados& dados,
                  const QString& cnpjSoftwareHouse, const QString& assinatura);

// On the user's request: the read-only checks, then TesteFimAFim with the
// smallest sale made of `venda`, whose reply's key must carry the issuer's
// CNPJ.
Resultado testaFimAFim(ChamadorSat& chamador, SessoesSat& sessoes, const RegistroSat& registro, const Dados& dados,
                       const cupom_teste::Dados& venda);

} // namespace verificacao_equipamento
