#pragma once

#include "connection/ConnectedModule.h"

class TdmInstalacao;
extern TdmInstalacao* dmInstalacao;

// The issuer (company) and fiscal-configuration statements of the setup assistant.
class TdmInstalacao : public ConnectedModule<TdmInstalacao, dmInstalacao>
{
public:
    TdmInstalacao() : ConnectedModule("TdmInstalacao") {}
};
