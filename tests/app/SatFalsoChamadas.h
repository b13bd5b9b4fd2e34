#pragma once

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

// The functions the tests' SAT library was called with, in order, from the
// file SAT_FALSO_CHAMADAS named. A text argument may run over several lines
// (a coupon's XML): only the lines that open a call count.
inline QStringList funcoesChamadas(const QString& arquivo)
{
    QFile file(arquivo);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression chamada(QStringLiteral("^([A-Za-z]+)\\|\\d+\\|"));
    QStringList funcoes;
    for (const QString& linha : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (const QRegularExpressionMatch m = chamada.match(linha); m.hasMatch())
            funcoes << m.captured(1);
    }
    return funcoes;
}
