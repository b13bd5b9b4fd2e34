#pragma once

#include <QString>

#include <optional>

// How the general registry search reads a typed CPF, CNPJ or telephone number:
// the form CADASTRO stores it in, or nothing when the text is not one. Masks
// are the characters fTiraMascara strips; a blank is not one of them.

// 11 digits give a CPF (ddd.ddd.ddd-dd); 14 characters whose first twelve are
// digits or letters and whose last two are digits give a CNPJ
// (dd.ddd.ddd/dddd-dd), letters raised to capitals. Check digits are not
// verified.
std::optional<QString> cnpjCpfPesquisa(const QString& vConteudo);

// Exactly 10 digits (area code and number) give (dd)dddd-dddd.
std::optional<QString> telefonePesquisa(const QString& vConteudo);
