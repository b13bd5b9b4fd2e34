#pragma once

#include <QDate>
#include <QList>
#include <QString>

// Which device a state's law has a shop issue the consumer coupon (CF-e)
// with, and until when. A new act changes one row of the table.
namespace emissao_cfe {

enum class Dispositivo {
    Nenhum, // the state uses NFC-e for consumer sales
    SAT,
    MFe,
};

struct Regra
{
    QString uf;
    Dispositivo dispositivo;
    QDate valeAte; // invalid: no end published
    QString ato;   // the act that says so
};

// The rules of the states that use SAT or MF-e, or did.
const QList<Regra>& tabela();

enum class Situacao {
    Permitida,   // the state's device issues CF-e on that day
    Encerrada,   // the state's device was used until a date already past
    NaoSeAplica, // the state uses neither SAT nor MF-e
    UfVazia,     // the issuer has no state
    UfDesconhecida,
};

struct Veredito
{
    Situacao situacao;
    Dispositivo dispositivo; // the state's device, also when its use ended
    // One sentence saying what applies, for the line under the issuer.
    QString linha;
    // What to do instead; empty when the device is allowed.
    QString orientacao;

    bool permite() const { return situacao == Situacao::Permitida; }
};

// The rule for `uf` (as EMPRESA.UF holds it) on `dia`.
Veredito verifica(const QString& uf, const QDate& dia);

// "SAT" or "MF-e": the name the texts give the device.
QString nome(Dispositivo dispositivo);

// The device the texts name for an issuer in `uf`: MF-e where the state's
// table row says so, SAT everywhere else (the program's own device), whatever
// the date.
Dispositivo dispositivoNosTextos(const QString& uf);

} // namespace emissao_cfe
