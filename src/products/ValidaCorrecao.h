#pragma once

#include <QString>

// The form a typed value must have before it fills a fiscal column. Each
// throws, with the message the user reads, when the value is empty or is not
// of its column's form; a value that passes is stored as typed.

// Two characters of any kind, not both blank (the database reads blanks as no
// unit at all).
void ValidaUnidade(const QString& vValor);
// Eight digits.
void ValidaNCM(const QString& vValor);
// Four digits of an existing CFOP group (1, 2, 3, 5, 6, 7), with or without a
// dot after the first: 5.102 and 5102 both pass and keep their dot or lack of it.
void ValidaCFOP(const QString& vValor);
// A CFOP as above of group 5 only: a coupon documents a sale to the final
// consumer inside the state.
void ValidaCFOPSAT(const QString& vValor);
// A tax-situation code: a two-digit CST (00), a CSOSN (101), or an origin
// digit followed by a CST (060).
void ValidaICMS(const QString& vValor);
