/*
 * Gives the process-wide values their single definition and their starting state.
 */
#include "business/LibraryValues.h"

int gCodEmpresa = 1;
QString gIdSerie;
QString gUsuario;
QString gMascaraData;
QString gPedidoCliente;
bool gIpi = false;
bool gIcms = false;
bool gIcmsSubs = false;
