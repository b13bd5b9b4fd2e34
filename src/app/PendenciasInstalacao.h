#pragma once

#include <QStringList>

class TInstalacao;

// What still keeps the workstation from issuing a coupon once the installation
// is saved: no SAT (or MF-e) library in the program's folder or one that fails its
// check, a device not checked with the data given or that failed its checks,
// products still incomplete (one line per product check, as last
// counted), no AC signature or one the device cannot take. Finishing is still
// allowed; these lines only say what is left, so that "done" is never claimed
// for a register that is not.
namespace pendencias_instalacao {

// One plain sentence per missing piece; empty when nothing is missing.
QStringList lista(const TInstalacao& instalacao);

// The list's line about the AC signature: missing, or what keeps it from
// being one the device takes; empty when it is in order.
QString assinatura(const TInstalacao& instalacao);

// The line shown in place of the list when it is empty.
QString textoTudoVerificado(const TInstalacao& instalacao);

// The list, or the one line saying everything was checked.
QStringList linhas(const TInstalacao& instalacao);

} // namespace pendencias_instalacao
