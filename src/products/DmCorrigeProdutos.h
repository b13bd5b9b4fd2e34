#pragma once

#include "connection/ConnectedModule.h"

class TdmCorrigeProdutos;
extern TdmCorrigeProdutos* dmCorrigeProdutos;

// The lists of products whose fiscal data is incomplete.
class TdmCorrigeProdutos : public ConnectedModule<TdmCorrigeProdutos, dmCorrigeProdutos>
{
public:
    TdmCorrigeProdutos() : ConnectedModule("TdmCorrigeProdutos") {}
};
