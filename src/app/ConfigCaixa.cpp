/*
 * Reads and writes single settings in two INI files kept in the executable's folder. The getters
 * and setters name a fixed file, section and key and leave the work to LerIni and EscreveIni,
 * which ask filePath for the file at each call. Yes/no settings are written through ValorTexto and
 * read back by comparison with kSim. The folder is the only state, so calls need no particular
 * order.
 */
#include "app/ConfigCaixa.h"

#include "business/AsciiCase.h"
#include "connection/ApplicationFolder.h"
#include "connection/IniFile.h"

#include <QDir>

#include <stdexcept>

namespace {

// Written and compared through this one constant; with another text here, settings already stored
// as SIM would read as false.
const QString kSim = QStringLiteral("SIM");
// Serves both as the [SAT] section of config.ini and as the SAT key under [NFC] in
// ConfigCAIXA.ini, so a change here moves both.
const QString kSat = QStringLiteral("SAT");
const QString kEmpresa = QStringLiteral("EMPRESA");
const QString kCaixa = QStringLiteral("CAIXA");
const QString kNfc = QStringLiteral("NFC");

} // namespace

// The separator is added by hand because QDir::absolutePath gives a folder without one at its end.
TConfigCaixa::TConfigCaixa() : vCaminhoExe(QDir(application_folder::path()).absolutePath() + QLatin1Char('/')) {}

// Any value other than CfgConfig selects ConfigCAIXA.ini, so a third enumerator would need its own
// case here.
QString TConfigCaixa::filePath(TConfig vCfg) const
{
    // config.ini is shared with the connection settings under whatever case it has.
    const QString name = vCfg == TConfig::CfgConfig ? QStringLiteral("config.ini") : QStringLiteral("ConfigCAIXA.ini");
    return ini_file::resolveCaseInsensitive(vCaminhoExe, name);
}

QString TConfigCaixa::LerIni(TConfig vCfg, const QString& vSessao, const QString& vCampo) const
{
    return ini_file::read(filePath(vCfg), vSessao, vCampo);
}

void TConfigCaixa::EscreveIni(TConfig vCfg, const QString& vSessao, const QString& vCampo, const QString& vValor) const
{
    ini_file::write(filePath(vCfg), vSessao, vCampo, vValor);
}

// The readers test for SIM alone and with exact case, so a missing key, an empty value and NÃO all
// read as false.
QString TConfigCaixa::ValorTexto(bool vB)
{
    return vB ? kSim : QStringLiteral("NÃO");
}

QString TConfigCaixa::GetCaminhoSAT() const { return LerIni(TConfig::CfgConfig, kSat, QStringLiteral("CAMINHO")); }
void TConfigCaixa::SetCaminhoSAT(const QString& value) const
{
    EscreveIni(TConfig::CfgConfig, kSat, QStringLiteral("CAMINHO"), value);
}

QString TConfigCaixa::GetImpressoraSAT() const { return LerIni(TConfig::CfgConfig, kSat, QStringLiteral("IMPRESSORA")); }
void TConfigCaixa::SetImpressoraSAT(const QString& value) const
{
    EscreveIni(TConfig::CfgConfig, kSat, QStringLiteral("IMPRESSORA"), asciiUpper(value));
}

int TConfigCaixa::GetCodEmpresa() const
{
    const QString stored = LerIni(TConfig::CfgConfig, kEmpresa, QStringLiteral("CODIGO"));
    bool ok = false;
    // The leading zero lets a missing or empty value parse as 0, while "12" becomes "012" and
    // still reads as 12, since toInt works in base 10. "-5" becomes "0-5" and ends in the
    // exception.
    const int code = (QLatin1Char('0') + stored).toInt(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' não é um valor inteiro válido").arg(stored).toStdString());
    return code == 0 ? 1 : code;
}

void TConfigCaixa::SetCodEmpresa(int value) const
{
    EscreveIni(TConfig::CfgConfig, kEmpresa, QStringLiteral("CODIGO"), QString::number(value));
}

QString TConfigCaixa::GetNomeEmpresa() const { return LerIni(TConfig::CfgConfig, kEmpresa, QStringLiteral("NOME")); }
void TConfigCaixa::SetNomeEmpresa(const QString& value) const
{
    EscreveIni(TConfig::CfgConfig, kEmpresa, QStringLiteral("NOME"), value);
}

// Returned as text, unchecked; equipamento_sat::pedido trims and converts it for itself.
QString TConfigCaixa::GetNroCaixa() const { return LerIni(TConfig::CfgConfigCaixa, kCaixa, QStringLiteral("NUMERO")); }
void TConfigCaixa::SetNroCaixa(const QString& value) const
{
    EscreveIni(TConfig::CfgConfigCaixa, kCaixa, QStringLiteral("NUMERO"), value);
}

bool TConfigCaixa::GetImpressao() const
{
    return LerIni(TConfig::CfgConfigCaixa, kCaixa, QStringLiteral("IMPRESSAO")) == kSim;
}
void TConfigCaixa::SetImpressao(bool value) const
{
    EscreveIni(TConfig::CfgConfigCaixa, kCaixa, QStringLiteral("IMPRESSAO"), ValorTexto(value));
}

bool TConfigCaixa::GetImpressaoPrincipal() const
{
    return LerIni(TConfig::CfgConfigCaixa, kCaixa, QStringLiteral("IMPRESSAOPRINCIPAL")) == kSim;
}
void TConfigCaixa::SetImpressaoPrincipal(bool value) const
{
    EscreveIni(TConfig::CfgConfigCaixa, kCaixa, QStringLiteral("IMPRESSAOPRINCIPAL"), ValorTexto(value));
}

bool TConfigCaixa::GetNFCImpre() const { return LerIni(TConfig::CfgConfigCaixa, kNfc, QStringLiteral("NFCIMPRE")) == kSim; }
void TConfigCaixa::SetNFCImpre(bool value) const
{
    EscreveIni(TConfig::CfgConfigCaixa, kNfc, QStringLiteral("NFCIMPRE"), ValorTexto(value));
}

// This switch is in ConfigCAIXA.ini, apart from the path and printer that config.ini keeps under
// [SAT].
bool TConfigCaixa::GetSAT() const { return LerIni(TConfig::CfgConfigCaixa, kNfc, kSat) == kSim; }
void TConfigCaixa::SetSAT(bool value) const
{
    EscreveIni(TConfig::CfgConfigCaixa, kNfc, kSat, ValorTexto(value));
}
