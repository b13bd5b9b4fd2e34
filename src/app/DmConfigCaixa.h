#pragma once

#include "connection/ConnectedModule.h"

class TdmConfigCaixa;
extern TdmConfigCaixa* dmConfigCaixa;

// Created at start-up with the others and holds nothing: the cashier
// settings live in INI files, not in the database.
class TdmConfigCaixa : public ConnectedModule<TdmConfigCaixa, dmConfigCaixa>
{
public:
    TdmConfigCaixa() : ConnectedModule("TdmConfigCaixa") { publish(); }
};
