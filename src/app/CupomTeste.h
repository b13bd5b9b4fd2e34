#pragma once

#include <QByteArray>
#include <QString>

// The smallest sale a device takes for TesteFimAFim (layout 0.08): one item of
// one real, paid in cash, from the same software house, AC signature, issuer
// and cash register as the real sales. Values come from the database and the
// settings, so they are written as XML text, never pasted into markup.
namespace cupom_teste {

struct Dados
{
    QString cnpjSoftwareHouse;  // 14 digits
    QString assinatura;
    QString cnpjEmissor;        // 14 digits
    QString ieEmissor;          // digits only, as the layout takes it
    int numeroCaixa = 1;
};

QByteArray xml(const Dados& dados);

} // namespace cupom_teste
