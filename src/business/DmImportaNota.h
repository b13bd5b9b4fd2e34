#pragma once

#include "connection/ConnectedModule.h"

class TdmImportaNota;
extern TdmImportaNota* dmImportaNota;

// Order-to-invoice import statements.
class TdmImportaNota : public ConnectedModule<TdmImportaNota, dmImportaNota>
{
public:
    TdmImportaNota() : ConnectedModule("TdmImportaNota") {}
};
