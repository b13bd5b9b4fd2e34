/*
 * Sets up the query for one bank's collection days and leaves it closed; the caller sets :codbanco
 * and then opens it.
 */
#include "business/DmDiaCreditoCobranca.h"

TdmDiaCreditoCobranca* dmDiaCreditoCobranca = nullptr;

TdmDiaCreditoCobranca::TdmDiaCreditoCobranca()
    : ConnectedModule("TdmDiaCreditoCobranca"),
      cdsDLiberacaoCobranca(QStringLiteral("cdsDLiberacaoCobranca"), &connection())
{
    publish();
    cdsDLiberacaoCobranca.setCommandText(
        QStringLiteral("select codBanco, diasCobranca from bancos where codBanco = :codbanco"));
    own(cdsDLiberacaoCobranca);
}
