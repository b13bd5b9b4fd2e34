/*
 * Validates a signature association before it is asked for. problemas gathers every complaint
 * instead of stopping at the first, passing both CNPJs through problemaDoCnpj to cnpjValido, which
 * strips the mask and recomputes the two check digits.
 */
#include "app/AssociacaoAssinatura.h"

#include "app/Instalacao.h"
#include "business/TextUtils.h"

namespace associacao_assinatura {
namespace {

int digitoVerificador(const QString& numeros, const std::initializer_list<int>& pesos)
{
    int soma = 0;
    int i = 0;
    for (const int peso : pesos)
        soma += (numeros[i++].unicode() - u'0') * peso;
    // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both become 0; a
    // sum of 102 leaves 3 and gives 8.
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

QString problemaDoCnpj(const QString& rotulo, const QString& cnpj)
{
    if (cnpj.trimmed().isEmpty())
        return QStringLiteral("Falta o CNPJ %1.").arg(rotulo);
    if (!cnpjValido(cnpj))
        return QStringLiteral("O CNPJ %1, %2, não é válido: confira os dígitos verificadores.").arg(rotulo, cnpj);
    return {};
}

} // namespace

QString digitos(const QString& cnpj)
{
    return fTiraMascara(cnpj).trimmed();
}

bool cnpjValido(const QString& cnpj)
{
    const QString d = digitos(cnpj);
    // The length test comes first, so front() is not called on an empty text. Fourteen zeros would
    // pass the arithmetic below, both sums being 0, hence the repeated-digit test.
    if (d.size() != 14 || !fNumerico(d) || d.count(d.front()) == 14)
        return false;
    const int primeiro = digitoVerificador(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    // These thirteen weights also cover the first check digit, as typed.
    const int segundo = digitoVerificador(d, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    return d[12].unicode() - u'0' == primeiro && d[13].unicode() - u'0' == segundo;
}

QStringList problemas(const QString& cnpjSoftwareHouse, const QString& cnpjEmissor, const QString& assinatura)
{
    QStringList lista;
    const QString daSoftwareHouse = problemaDoCnpj(
        QStringLiteral("da software house ([SoftwareHouse] CNPJ de assistente.ini)"), cnpjSoftwareHouse);
    if (!daSoftwareHouse.isEmpty())
        lista << daSoftwareHouse;
    if (const QString doEmissor = problemaDoCnpj(QStringLiteral("do emissor"), cnpjEmissor); !doEmissor.isEmpty())
        lista << doEmissor;
    if (assinatura.isEmpty())
        lista << QStringLiteral("Falta a assinatura AC do emissor.");
    else if (const QString forma = TInstalacao::ProblemaAssinatura(assinatura); !forma.isEmpty())
        lista << QStringLiteral("A assinatura AC do emissor ") + forma;
    return lista;
}

} // namespace associacao_assinatura
