#pragma once

#include <QString>

// The column a search caption stands for, from the PESQUISAS table: the table
// name, a full stop and the column name; "." alone when the caption has no
// row. A failing lookup is reported in a plain message box and gives the
// empty text.
QString fDefineCampo(const QString& vTabela, const QString& vNomeCampo);
