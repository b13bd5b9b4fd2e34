#pragma once

#include <QString>

// The form a typed value must have before it fills a fiscal column. Each
// throws, with the message the user reads, when the value is empty or has the
// wrong length; the characters themselves are not checked.
void ValidaUnidade(const QString& vValor);
void ValidaNCM(const QString& vValor);
// Four characters once every "." is removed: 5.102 and 5102 both pass.
void ValidaCFOP(const QString& vValor);
// Two or three characters: a CST (00) or a CSOSN (101).
void ValidaICMS(const QString& vValor);
