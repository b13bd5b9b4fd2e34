/*
 * Sets up three datasets on the module's connection. Two have fixed statements that select by
 * company, so their codempresa parameter needs a value before they are opened; cdsAux gets no
 * statement here and needs one before use.
 */
#include "app/DmInstalacao.h"

TdmInstalacao* dmInstalacao = nullptr;

TdmInstalacao::TdmInstalacao()
    : ConnectedModule("TdmInstalacao"),
      cdsEmpresa(QStringLiteral("cdsEmpresa"), &connection()),
      cdsConfigFiscal(QStringLiteral("cdsConfigFiscal"), &connection()),
      cdsAux(QStringLiteral("cdsAux"), &connection())
{
    publish();
    cdsEmpresa.setCommandText(QStringLiteral(
        "select codempresa, razaosocial, nomefantasia, cnpj, ie, uf, assinaturaac, codativacao, camarqsat from empresa"
        " where codempresa = :codempresa"));
    cdsConfigFiscal.setCommandText(QStringLiteral(
        "select codempresa, assinaturasat, codativacaosat, pathsat, versaosat from config_fiscal"
        " where codempresa = :codempresa"));
    own(cdsEmpresa);
    own(cdsConfigFiscal);
    own(cdsAux);
}
