#pragma once

#include <QString>
#include <QStringList>

// What AssociarAssinatura sends, checked before it is sent: the software
// house's CNPJ and the issuer's, both with valid check digits, side by side
// as 28 digits, and an AC signature of the shape the device takes.
namespace associacao_assinatura {

// The CNPJ's two check digits hold (punctuation allowed); a number of one
// repeated digit is none.
bool cnpjValido(const QString& cnpj);

// The CNPJ without its mask (dots, slash, dash) and surrounding blanks.
QString digitos(const QString& cnpj);

// Why the association cannot be asked, one sentence each; empty when it can.
QStringList problemas(const QString& cnpjSoftwareHouse, const QString& cnpjEmissor, const QString& assinatura);

} // namespace associacao_assinatura
