#pragma once

#include "connection/ConnectedModule.h"
#include "data/CachedDataSet.h"
#include "ui/Messages.h"

class TdmRegras;
extern TdmRegras* dmRegras;

// Shared rule statements, the configuration view and the message component
// `msg` that the library routines report through.
class TdmRegras : public ConnectedModule<TdmRegras, dmRegras>
{
public:
    TdmRegras();

    ui::MessageBoxes msg;

    CachedDataSet cdsConfig;        // one CONFIG key, read afresh by fLerConfig
    CachedDataSet cdsFuncao;        // maximum-plus-one lookups of the generators
    CachedDataSet cdsAux;           // the module's own auxiliary view (user check)
    CachedDataSet cdsAuxEstoque;    // production movements of one document
    CachedDataSet cdsCondiPgto;     // instalments of one document
    CachedDataSet cdsIntegReceber;  // receivables of one document
    CachedDataSet cdsNotasAux;      // orders grouped into one invoice, by :NR_NOTA
    CachedDataSet cdsPesqProduto;   // what an invoice item takes from one product, by :CODIGO

    // Production stock movements of a document, left open in cdsAuxEstoque.
    // Errors reach the caller.
    void AbrirEstoqueProducao(const QString& vDocumento);
};
