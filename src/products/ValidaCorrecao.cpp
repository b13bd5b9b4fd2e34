/*
 * Checks the text typed for a bulk correction and throws std::runtime_error, with the message for
 * the user, at the first rule it breaks. Emptiness and length are tested before content, because
 * the helpers that look at single characters rely on a value of the right length. The CFOP-SAT
 * check builds on the CFOP one, and the ICMS check looks its value up in the code tables. Nothing
 * is returned or altered, so the caller goes on with its own string.
 */
#include "products/ValidaCorrecao.h"

#include <QStringList>

#include <algorithm>
#include <stdexcept>

namespace {

[[noreturn]] void raise(const char* message)
{
    throw std::runtime_error(message);
}

[[noreturn]] void raise(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

// ASCII digits only: fiscal documents take no other.
bool somenteDigitos(QStringView valor)
{
    // all_of is true for an empty range, so callers check the length first.
    return std::all_of(valor.begin(), valor.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The CST of ICMS and the CSOSN of the simplified regime, as the fiscal
// documents list them.
const QStringList kCst{QStringLiteral("00"), QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"),
                       QStringLiteral("40"), QStringLiteral("41"), QStringLiteral("50"), QStringLiteral("51"),
                       QStringLiteral("60"), QStringLiteral("70"), QStringLiteral("90")};
const QStringList kCsosn{QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("103"), QStringLiteral("201"),
                         QStringLiteral("202"), QStringLiteral("203"), QStringLiteral("300"), QStringLiteral("400"),
                         QStringLiteral("500"), QStringLiteral("900")};

// Needs two or three characters, which ValidaICMS has already ensured. With three, "060" passes as
// origin 0 plus CST 60, while "101" passes only as a CSOSN, since 01 is not a listed CST.
bool codigoDeTributacao(const QString& valor)
{
    if (valor.length() == 2)
        return kCst.contains(valor);
    // An origin of the goods (0 to 8) may precede the CST.
    const bool origemMaisCst = valor.front() >= u'0' && valor.front() <= u'8' && kCst.contains(valor.mid(1));
    return kCsosn.contains(valor) || origemMaisCst;
}

} // namespace

void ValidaUnidade(const QString& vValor)
{
    // Trimming serves this test alone: the length below counts blanks, so a letter and a space
    // pass.
    if (vValor.trimmed().isEmpty())
        raise("Unidade não informada");
    if (vValor.length() != 2)
        raise("Unidade precisa ter 2 caracteres");
}

void ValidaNCM(const QString& vValor)
{
    if (vValor.isEmpty())
        raise("Nenhum NCM informado");
    if (vValor.length() != 8)
        raise("NCM precisa ter 8 caracteres");
    if (!somenteDigitos(vValor))
        raise("NCM deve ter somente dígitos");
}

void ValidaCFOP(const QString& vValor)
{
    if (vValor.isEmpty())
        raise("Nenhum CFOP informado");
    const QString digitos = QString(vValor).remove(QLatin1Char('.'));
    if (digitos.length() != 4)
        raise("CFOP informado deve ter 4 caracteres");
    if (!somenteDigitos(digitos))
        raise("CFOP deve ter somente dígitos");
    // Four digits remain here, so length 4 means no dot and length 5 exactly one: 5.102 passes,
    // 51.02 does not.
    const bool pontoNoLugar = vValor.length() == 4 || (vValor.length() == 5 && vValor[1] == u'.');
    if (!pontoNoLugar)
        raise("O ponto do CFOP só pode vir uma vez, logo depois do primeiro dígito (ex.: 5.102)");
    if (!QStringView(u"123567").contains(digitos.front()))
        raise("CFOP deve começar por 1, 2 ou 3 (entradas) ou por 5, 6 ou 7 (saídas)");
}

void ValidaCFOPSAT(const QString& vValor)
{
    ValidaCFOP(vValor);
    // The CFOP check has left a digit, not a dot, in first place.
    if (vValor.front() != u'5')
        raise("O CFOP-SAT deve começar por 5: o cupom fiscal documenta uma venda ao consumidor final dentro do "
              "estado (ex.: 5.102)");
}

void ValidaICMS(const QString& vValor)
{
    if (vValor.isEmpty())
        raise("Nenhum ICMS informado");
    if (vValor.length() != 2 && vValor.length() != 3)
        raise("ICMS inválido");
    if (!codigoDeTributacao(vValor))
        raise(QStringLiteral("ICMS informado não é um código de tributação válido. Use um CST (%1), um CSOSN (%2) ou "
                             "a origem da mercadoria (0 a 8) seguida do CST (ex.: 060)")
                  .arg(kCst.join(QStringLiteral(", ")), kCsosn.join(QStringLiteral(", "))));
}
