#pragma once

#include "business/MailClient.h"
#include "connection/ConnectedModule.h"
#include "ui/ProgressGauge.h"

class TdmRegras2;
extern TdmRegras2* dmRegras2;

// Order write-off, system-log and price-maintenance statements and the mail client.
class TdmRegras2 : public ConnectedModule<TdmRegras2, dmRegras2>
{
public:
    TdmRegras2();

    MailClient mail;
    MailMessage mailMessage;
    // A caller that sends mail may attach a gauge here: it follows the bytes
    // sent and returns to 0 when the transfer ends.
    ui::ProgressGauge* ggBar = nullptr;

    // Sends mailMessage through the mail server of the settings, from the
    // settings' sender when the message names none. Throws MailError.
    void EnviarEmail();
};
