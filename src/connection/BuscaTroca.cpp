#include "connection/BuscaTroca.h"

QString BuscaTroca(const QString& Text, const QString& Busca, const QString& Troca)
{
    QString result = Text;
    if (Busca.size() != 1)
        return result;
    const QChar wanted = Busca.front();
    // The bound is the original length, but the text can shrink below it when
    // Troca is empty.
    for (qsizetype i = 0; i < Text.size() && i < result.size(); ++i) {
        if (result.at(i) == wanted)
            result.replace(i, 1, Troca);
    }
    return result;
}

QString trimBlanks(const QString& Text)
{
    qsizetype begin = 0;
    qsizetype end = Text.size();
    while (begin < end && Text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && Text.at(end - 1).unicode() <= 0x20)
        --end;
    return Text.mid(begin, end - begin);
}
