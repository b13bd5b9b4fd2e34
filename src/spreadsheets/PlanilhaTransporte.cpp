/*
 * Packs a sheet or a refusal into one binary message and unpacks it again. Both writers begin with
 * the signature and a kind byte, and the parser reads them in that order before it either throws
 * the refusal text or rebuilds the sheet cell by cell. Fields carry no names, so writers and
 * parser must change together.
 */
#include "spreadsheets/PlanilhaTransporte.h"

#include <QDataStream>
#include <QIODevice>

namespace {

constexpr quint32 kAssinatura = 0x584C5331;  // "XLS1"
constexpr quint8 kPlanilha = 0;
constexpr quint8 kRecusa = 1;
// A .xls sheet has at most 256 columns; anything wider is not a real answer.
constexpr qint32 kColunas = 256;

// Must run before the first field is written or read: it pins the encoding, so both ends agree
// even when built with different Qt 6 releases.
QDataStream& preparado(QDataStream& fluxo)
{
    fluxo.setVersion(QDataStream::Qt_6_0);
    return fluxo;
}

} // namespace

QByteArray respostaComPlanilha(const Planilha& planilha)
{
    QByteArray resposta;
    QDataStream fluxo(&resposta, QIODevice::WriteOnly);
    // The cast fixes the count at the four bytes the parser reads; an empty sheet is just 4 + 1 +
    // 4 = 9 bytes.
    preparado(fluxo) << kAssinatura << kPlanilha << quint32(planilha.celulas().size());
    for (const auto& [posicao, texto] : planilha.celulas())
        fluxo << qint32(posicao.first) << qint32(posicao.second) << texto;
    return resposta;
}

QByteArray respostaComRecusa(const QString& motivo)
{
    QByteArray resposta;
    QDataStream fluxo(&resposta, QIODevice::WriteOnly);
    preparado(fluxo) << kAssinatura << kRecusa << motivo;
    return resposta;
}

Planilha planilhaDaResposta(const QByteArray& resposta, const QString& caminho)
{
    const auto ilegivel = [&caminho] {
        return planilhaDanificada(caminho, QStringLiteral("o leitor de .xls devolveu uma resposta ilegível"));
    };
    QDataStream fluxo(resposta);
    preparado(fluxo);
    quint32 assinatura = 0;
    quint8 tipo = 0;
    fluxo >> assinatura >> tipo;
    if (fluxo.status() != QDataStream::Ok || assinatura != kAssinatura)
        throw ilegivel();
    if (tipo == kRecusa) {
        QString motivo;
        fluxo >> motivo;
        if (fluxo.status() != QDataStream::Ok || motivo.isEmpty() || motivo.contains(QChar(0)) || !fluxo.atEnd())
            throw ilegivel();
        throw PlanilhaError(motivo);
    }
    if (tipo != kPlanilha)
        throw ilegivel();
    quint32 quantas = 0;
    fluxo >> quantas;
    Planilha planilha;
    // A message cut inside a position leaves a zero there, which the range check refuses; one cut
    // inside texto is caught by the status check after the loop.
    for (quint32 i = 0; i < quantas && fluxo.status() == QDataStream::Ok; ++i) {
        qint32 linha = 0;
        qint32 coluna = 0;
        QString texto;
        fluxo >> linha >> coluna >> texto;
        // The library hands texts over as C strings: a NUL cannot come from it.
        if (linha < 1 || linha > limites_planilha::Linhas || coluna < 1 || coluna > kColunas
            || texto.contains(QChar(0)))
            throw ilegivel();
        planilha.definirTexto(linha, coluna, texto);
    }
    if (fluxo.status() != QDataStream::Ok || !fluxo.atEnd())
        throw ilegivel();
    return planilha;
}
