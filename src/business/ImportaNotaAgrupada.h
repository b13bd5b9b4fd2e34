#pragma once

#include <QDate>
#include <QString>

// Invoices, in one new invoice of the invoice module, every order marked
// (IMPORTA "S") in its order list: the items of the marked orders of one
// customer issued between the two dates are added up per product, one
// invoice item per product whose total is exactly the sum of its lines.
//
// A marked order of another customer, issued outside the dates or of another
// form contributes nothing and is neither marked as invoiced nor linked to the
// invoice; the user is told which and why. A bonus order (CFOP 5.949 while
// bonuses are set apart) is marked and linked without contributing.
//
// The invoice with its items, the marking of every order it invoices and its
// links to them (NOTASAUX) are stored in one transaction: all of them or none.
// An order another workstation invoiced meanwhile refuses the whole import,
// naming the orders; so does a product whose lines add up to no quantity but
// to some value. A refused save shows the save routine's message; marked
// orders with no item to invoice are told in an information box. Nothing is
// stored in any of these cases, and other errors reach the caller with
// nothing stored. Either way the order list is shown whole again.
// vTipoNota's first field before "-" names the invoice type (NF or NE);
// vFormulario, when not empty, keeps only the orders of that form.
void ImportarNotaAgrupada(const QDate& vDataIni, const QDate& vDataFim, const QString& vCodCli,
                          const QString& vFormulario, const QString& vTipoNota);
