#include "app/SessoesSat.h"

#include "ui/FileFailureText.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>

#include <stdexcept>
#include <utility>

namespace {

// A real draw repeats one of 100 numbers among 900,000 almost never; a draw
// that keeps failing this long is broken, and waiting on it would hang.
constexpr int kTentativas = 10000;

bool valida(int numero)
{
    return numero >= SessoesSat::kMenor && numero <= SessoesSat::kMaior;
}

} // namespace

SessoesSat::SessoesSat(QString arquivo)
    : SessoesSat(std::move(arquivo), [] { return int(QRandomGenerator::system()->bounded(kMenor, kMaior + 1)); })
{
}

SessoesSat::SessoesSat(QString arquivo, std::function<int()> sorteio)
    : m_arquivo(std::move(arquivo)), m_sorteio(std::move(sorteio))
{
}

int SessoesSat::proxima()
{
    QList<int> numeros = recentes();
    for (int tentativa = 0; tentativa < kTentativas; ++tentativa) {
        const int candidato = m_sorteio();
        if (!valida(candidato) || numeros.contains(candidato))
            continue;
        numeros.append(candidato);
        grava(numeros.mid(qMax(qsizetype(0), numeros.size() - kLembradas)));
        return candidato;
    }
    throw std::runtime_error(
        QStringLiteral("O sorteio não deu um número de sessão diferente dos últimos %1 guardados em %2.")
            .arg(QString::number(kLembradas), m_arquivo)
            .toStdString());
}

// Oldest first, at most the last kLembradas. A file that is missing or cannot
// be read means no history yet; lines that are not numbers are skipped.
QList<int> SessoesSat::recentes() const
{
    QFile arquivo(m_arquivo);
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    QList<int> numeros;
    for (const QByteArray& linha : arquivo.readAll().split('\n')) {
        bool numero = false;
        const int valor = linha.trimmed().toInt(&numero);
        if (numero && valida(valor))
            numeros.append(valor);
    }
    return numeros.mid(qMax(qsizetype(0), numeros.size() - kLembradas));
}

void SessoesSat::grava(const QList<int>& numeros) const
{
    QByteArray texto;
    for (const int numero : numeros)
        texto += QByteArray::number(numero) + '\n';
    QSaveFile arquivo(m_arquivo);
    const bool gravou = arquivo.open(QIODevice::WriteOnly) && arquivo.write(texto) == texto.size() && arquivo.commit();
    if (!gravou)
        throw std::runtime_error(ui::fileFailureText(QStringLiteral("gravar"), m_arquivo, arquivo).toStdString());
}
