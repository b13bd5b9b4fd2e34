#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class CachedDataSet;

// Numbers from the CONTROLE counters and codes by maximum plus one, through
// the library's auxiliary views. Failures are reported in plain message boxes.
//
// A counter is read, incremented and written back naming the value read, so
// a workstation that moved it in between makes the write fail; the counter is
// then read afresh and the write tried again after a short random pause, for
// as long as the setting [Numeracao] ContentionWaitMs allows in all. A number
// is handed out only once its write is stored.
class TGerarCodigos
{
public:
    // Next integration number from CONTROLE.NR_INTEG, ten digits; empty after
    // reporting a failure.
    QString fCriaNrInteg();
    // Next order number from CONTROLE.NR_PEDIDO, six digits, read and written
    // through the caller's dataset (closed at the end); empty after reporting a
    // failure.
    QString fCriaNrPedido(CachedDataSet& vCds);
    // As the free fGeraCodigo, in a TCriaCds view of its own.
    std::int64_t fGeraCodigo(const QString& vTabela, const QString& vCampo);

    // Runs after each read of a counter, before it is written back: the moment
    // another workstation may move it.
    std::function<void()> aposLerContador;

private:
    std::int64_t nextCounter(CachedDataSet& vCds, const QString& vColuna);
};
