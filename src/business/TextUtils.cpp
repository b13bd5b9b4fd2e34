/*
 * Cleans and tests text on copies, so the caller's string stays as it was, and sets the money
 * format of a data set's field. The two accent removers find a letter differently: by its position
 * in a pair of parallel strings, or by its code point.
 */
#include "business/TextUtils.h"

#include "connection/BuscaTroca.h"
#include "data/CachedDataSet.h"

QString fRemoveAcento(const QString& text)
{
    static const QString accented = QStringLiteral("àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ");
    static const QString plain = QStringLiteral("aaeouaoaeioucuAAEOUAOAEIOUCU");
    QString result = text;
    for (QChar& c : result) {
        // Both strings must keep the same length and order: ç at position 12 of the first picks
        // the c at position 12 of the second.
        const qsizetype p = accented.indexOf(c);
        if (p >= 0)
            c = plain.at(p);
    }
    return result;
}

QString fTiraAcentos(const QString& text)
{
    // Indexed by code point - 192; a blank keeps the character as it is.
    static const QString plain = QStringLiteral("AAAAA  CEEEEIIII NOOOOO  UUUU   aaaaa  ceeeeiiii nooooo  uuuu   ");
    QString result = text;
    for (QChar& c : result) {
        const int index = int(c.unicode()) - 192;
        // É is code point 201, so index 9 gives E; Å, at index 5, meets a blank and stays.
        if (index >= 0 && index < plain.size() && plain.at(index) != u' ')
            c = plain.at(index);
    }
    return result;
}

QString fBuscaTroca(const QString& text, const QString& Busca, const QString& Troca)
{
    return BuscaTroca(text, Busca, Troca);
}

bool fNumerico(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QString fTiraMascara(const QString& text)
{
    static const QString mask = QStringLiteral(".-/\\,;()");
    QString result;
    result.reserve(text.size());
    for (QChar c : text)
        if (!mask.contains(c))
            result += c;
    return result;
}

void fFormataGrid(CachedDataSet& dataSet, const QString& field)
{
    dataSet.setDisplayFormat(field, QStringLiteral(",0.00;-,0.00"));
}
