#pragma once

#include <QString>

class CachedDataSet;

// The library's small text routines: accent removal, character replacement,
// the digits-only test, unmasking identifiers and the money display format.

// text with the 28 Portuguese accented letters (à â ê ô û ã õ á é í ó ú ç ü and
// their capitals) made plain; every other character passes through.
QString fRemoveAcento(const QString& text);

// text with the accented Latin-1 letters À-Ä Ç È-Ë Ì-Ï Ñ Ò-Ö Ù-Ü and their small
// forms made plain; Å, Æ, Ø, Ý, ß and every other character pass through.
QString fTiraAcentos(const QString& text);

// text with the one-character Busca replaced by Troca (see BuscaTroca).
QString fBuscaTroca(const QString& text, const QString& Busca, const QString& Troca);

// Whether text is not empty and made of the digits 0 to 9 only.
bool fNumerico(const QString& text);

// text without the mask characters . - / \ , ; ( ) of tax numbers, postal
// codes and telephone numbers; blanks stay.
QString fTiraMascara(const QString& text);

// Money display for a numeric field of dataSet: thousands separators, two
// decimals, a leading minus, with the workstation's separators.
void fFormataGrid(CachedDataSet& dataSet, const QString& field);
