#pragma once

#include <QList>
#include <QString>

#include <functional>

// Session numbers for the calls of this cash register to the SAT device: six
// random digits, none equal to any of the last 100 it issued, which the device
// would take for a replay. The recent numbers live in a text file, one a line,
// read afresh on every call so that runs of the program share them.
class SessoesSat
{
public:
    explicit SessoesSat(QString arquivo);
    // `sorteio` gives candidates; those outside 100000–999999 are skipped.
    SessoesSat(QString arquivo, std::function<int()> sorteio);

    // A fresh number, recorded in the file before it is returned. Throws
    // std::runtime_error, in Portuguese and naming the file, when the file
    // cannot be written or no fresh number comes from the draw.
    int proxima();

    static constexpr int kMenor = 100000;
    static constexpr int kMaior = 999999;
    static constexpr int kLembradas = 100;

private:
    QList<int> recentes() const;
    void grava(const QList<int>& numeros) const;

    QString m_arquivo;
    std::function<int()> m_sorteio;
};
