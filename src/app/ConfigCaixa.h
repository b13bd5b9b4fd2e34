#pragma once

#include <QString>

// The two workstation settings files beside the executable.
enum class TConfig { CfgConfig, CfgConfigCaixa };

// Single keys of Config.ini ([SAT], [EMPRESA]) and ConfigCAIXA.ini ([CAIXA],
// [NFC]). Each call is one complete read or write of the file: nothing is
// cached, and a write the system refuses raises an error naming the file.
class TConfigCaixa
{
public:
    TConfigCaixa();

    QString vCaminhoExe;  // the executable's folder, with a trailing separator

    QString LerIni(TConfig vCfg, const QString& vSessao, const QString& vCampo) const;
    void EscreveIni(TConfig vCfg, const QString& vSessao, const QString& vCampo, const QString& vValor) const;
    // "SIM" or "NÃO".
    static QString ValorTexto(bool vB);

    QString GetCaminhoSAT() const;
    void SetCaminhoSAT(const QString& value) const;
    QString GetImpressoraSAT() const;
    // Stored with the letters a to z in capitals; other characters unchanged.
    void SetImpressoraSAT(const QString& value) const;
    // Missing, empty or 0 reads as 1; a value that is not a number throws.
    int GetCodEmpresa() const;
    void SetCodEmpresa(int value) const;
    QString GetNomeEmpresa() const;
    void SetNomeEmpresa(const QString& value) const;
    QString GetNroCaixa() const;
    void SetNroCaixa(const QString& value) const;
    bool GetImpressao() const;
    void SetImpressao(bool value) const;
    bool GetImpressaoPrincipal() const;
    void SetImpressaoPrincipal(bool value) const;
    bool GetNFCImpre() const;
    void SetNFCImpre(bool value) const;
    bool GetSAT() const;
    void SetSAT(bool value) const;

    // Where the file is, under whatever letter case it already has.
    QString filePath(TConfig vCfg) const;
};
