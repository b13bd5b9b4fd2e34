#pragma once

#include <QDate>
#include <QString>

// Invoices, in one new invoice of the invoice module, every order marked
// (IMPORTA "S") in its order list: the items of the orders of one customer
// issued between the two dates are added up per product, one invoice item per
// product. The invoice with its items, the marking of every marked order and
// the links of the invoice to its orders (NOTASAUX) are stored in one
// transaction: all of them or none. A refused save shows the save routine's
// message and stores nothing; marked orders with no item to invoice are told
// in an information box and nothing is created. Other errors reach the caller
// with nothing stored. Either way the order list is shown whole again.
// vTipoNota's first field before "-" names the invoice type (NF or NE);
// vFormulario, when not empty, keeps only the orders of that form.
void ImportarNotaAgrupada(const QDate& vDataIni, const QDate& vDataFim, const QString& vCodCli,
                          const QString& vFormulario, const QString& vTipoNota);
