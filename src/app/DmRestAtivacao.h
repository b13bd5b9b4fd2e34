#pragma once

#include "connection/ConnectedModule.h"

#include <stdexcept>

class TdmRestAtivacao;
extern TdmRestAtivacao* dmRestAtivacao;

// The signing service could not be reached: refused, unreachable, reset or no
// answer in time. The text names the address, why, and the setting holding it.
class SignatureTransportError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Client of the AC signature web service. Created after the main window, so
// the window may use it from its first showing on, never while it is built.
class TdmRestAtivacao : public ConnectedModule<TdmRestAtivacao, dmRestAtivacao>
{
public:
    TdmRestAtivacao() : ConnectedModule("TdmRestAtivacao") { publish(); }

    // The service's text for the CNPJ (the signature, or its own explanation);
    // "Erro no JSON" when the answer is not a JSON object with a text
    // `retorno`. Throws SignatureTransportError when no answer came.
    QString RequestAcSign(const QString& vCnpj) const;
};

// The service's text in an answer's body, or "Erro no JSON".
QString retornoAcSign(const QByteArray& utf8Body);

// Whether the workstation reports a connection to a network beyond itself.
// An error while asking shows an error box and gives false.
bool fVerificaInternet();
// Tests decide the answer; an empty function restores the system's.
void setInternetProbe(std::function<bool()> probe);
