#pragma once

#include "business/Currency.h"

// The group increase's new price: with price p and percentage r, both in
// ten-thousandths, p + p × r / 10^6 in ten-thousandths, rounded once with a
// tie going to the even unit. Throws CurrencyError when it does not fit.
Currency precoAumentado(Currency preco, Currency percentual);

// A price brought to the two decimals of the suite's price columns the way
// the database converts a four-decimal number on storing it: to the nearest
// cent, a tie away from zero.
Currency precoDuasCasas(Currency preco);
