#pragma once

#include "connection/ConnectedModule.h"
#include "data/CachedDataSet.h"
#include "data/DataSetTableModel.h"
#include "products/SqlCommand.h"

class TdmCorrigeProdutos;
extern TdmCorrigeProdutos* dmCorrigeProdutos;

// The lists of products whose fiscal data is incomplete, one per fiscal
// column, each with the table model a grid shows it through, and the command
// channel the bulk corrections run on. The lists are for display only:
// nothing edited in them is ever written back.
class TdmCorrigeProdutos : public ConnectedModule<TdmCorrigeProdutos, dmCorrigeProdutos>
{
public:
    TdmCorrigeProdutos();

    CachedDataSet cdsUnidade;
    CachedDataSet cdsNCM;
    CachedDataSet cdsCFOP;
    CachedDataSet cdsCFOPSAT;
    CachedDataSet cdsICMS;
    CachedDataSet cdsICMSSAT;

    DataSetTableModel dtsUnidade{&cdsUnidade};
    DataSetTableModel dtsNCM{&cdsNCM};
    DataSetTableModel dtsCFOP{&cdsCFOP};
    DataSetTableModel dtsCFOPSAT{&cdsCFOPSAT};
    DataSetTableModel dtsICMS{&cdsICMS};
    DataSetTableModel dtsICMSSAT{&cdsICMSSAT};

    SqlCommand qryAux{connection()};
};
