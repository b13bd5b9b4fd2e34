#include "products/ValidaCorrecao.h"

#include <stdexcept>

namespace {

[[noreturn]] void raise(const char* message)
{
    throw std::runtime_error(message);
}

} // namespace

void ValidaUnidade(const QString& vValor)
{
    if (vValor.isEmpty())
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
}

void ValidaCFOP(const QString& vValor)
{
    if (vValor.isEmpty())
        raise("Nenhum CFOP informado");
    if (QString(vValor).remove(QLatin1Char('.')).length() != 4)
        raise("CFOP informado deve ter 4 caracteres");
}

void ValidaICMS(const QString& vValor)
{
    if (vValor.isEmpty())
        raise("Nenhum ICMS informado");
    if (vValor.length() != 2 && vValor.length() != 3)
        raise("ICMS invalido");
}
