#pragma once

#include <QString>

// The library's process-wide values, set by the suite's screens and read by
// the numbering, invoice and import routines.
extern int gCodEmpresa;          // current company; 1 until a screen sets another
extern QString gIdSerie;         // current invoice series; empty when none is selected
extern QString gUsuario;         // user logged in to the suite
extern QString gMascaraData;     // date mask of the screens
extern QString gPedidoCliente;   // the customer's own order reference, added to invoice notes
// Invoice recalculation switches.
extern bool gIpi;
extern bool gIcms;
extern bool gIcmsSubs;
