#pragma once

#include "app/BibliotecaSat.h"
#include "app/EquipamentoSat.h"
#include "business/EmissaoCfeUf.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A value the issuer, SAT and printer pages require, in the order they check them.
enum class CampoObrigatorio {
    RazaoSocial,
    CNPJ,
    IE,
    ChaveAtivacao,
    CaminhoSAT,
    AssinaturaAC,
    ModeloImpressora,
    CaminhoImpressora,
};

// The assistant's controller: every value its pages show and collect, the
// company list, the issuer with its fiscal configuration, the product counts,
// and the save to the settings files and the database.
class TInstalacao
{
public:
    bool SAT = false;
    QString ModeloImpressora;
    QString CaminhoImpressora;
    int CodEmpresa = 0;
    QString RazaoSocial;
    QString Fantasia;
    QString CNPJ;
    QString IE;
    QString UF;
    QString ACSign;
    QString ACOld;
    QString CodAtivacao;
    QString CaminhoArquivo;
    QString VersaoSAT;
    int ProdSemNCM = 0;
    int ProdSemICMSSAT = 0;
    int ProdSemCFOPSAT = 0;
    int ProdSemUnidade = 0;
    QStringList ListaCodEmpresa;
    QStringList ListaNomeEmpresa;

    // Every company in the database's order; false (lists empty) when none.
    bool CarregaListaDeEmpresas();
    // Chooses the issuer: its data, the printer settings and its fiscal
    // configuration, left open for editing until SalvaDados.
    void AbreDadosEmpresa(int vCod);
    void CalculaCadastrosIncompletos();
    // What the issuer's state allows today: SAT, MF-e or neither.
    emissao_cfe::Veredito VereditoEmissao() const;
    // "SAT", or "MF-e" for an issuer in a state that uses it: what the texts
    // call the device.
    QString NomeDispositivo() const;

    // The page checks. Each gives the required values left empty, in its
    // order (a value of blanks counts as filled); the SAT and printer checks
    // store every filled value. One of the system's own failure texts, or the
    // last failed request's (`ultimaFalha`), is no signature.
    QList<CampoObrigatorio> VerificaEmissor(const QString& razao, const QString& cnpj, const QString& ie) const;
    QList<CampoObrigatorio> VerificaDadosSat(const QString& chave, const QString& pasta, const QString& assinatura,
                                             const QString& ultimaFalha);
    QList<CampoObrigatorio> VerificaImpressora(const QString& modelo, const QString& caminho);
    // The SAT values (activation code, SAT folder, AC signature) longer than
    // the fiscal configuration's columns hold, one line each naming the value,
    // its length and the width; empty when all fit. Checked before anything is
    // written, so a value is never stored cut.
    QStringList ExcedemColunas() const;
    // Whether the text can be a signature: not empty and none of the
    // system's own failure texts, nor the last failed request's.
    static bool EhAssinatura(const QString& texto, const QString& ultimaFalha);
    // What keeps a stored signature from being one the device takes, as a
    // clause for "A assinatura AC do emissor ...": empty when it is 344
    // characters of base64 holding 256 bytes (an RSA-2048 signature) or the
    // development kit's text of the settings.
    static QString ProblemaAssinatura(const QString& texto);
    // Control characters other than line breaks (a tab pasted from a
    // spreadsheet, say) are never part of a signature, never stored in one:
    // how many the text holds, and the text without them.
    static int ControlesNaAssinatura(const QString& texto);
    static QString SemControles(const QString& texto);
    // The caption the value carries on its page.
    static QString RotuloCampo(CampoObrigatorio campo);
    // What a page shows beside an empty required value.
    static QString TextoCampoObrigatorio();
    // The product check's verdict: "Ok", or how many products lack the value.
    static QString TextoContagem(int vCount, const QString& vNome);
    // One line of the product check: its caption, what the products lack and
    // how many lack it, as CalculaCadastrosIncompletos last counted.
    struct VerificacaoProduto
    {
        QString rotulo;
        QString falta;
        int quantos;
    };
    // Unit, NCM, CFOP and ICMS, in the page's order.
    QList<VerificacaoProduto> VerificacoesProdutos() const;
    // The text shown for the signature when the workstation has no network.
    static QString TextoFalhaInternet();

    // The signing service's text for `cnpj` (its punctuation and blanks
    // removed): the signature or the service's own explanation. Throws
    // SignatureTransportError when no answer came.
    static QString RequisitaACSign(const QString& cnpj);
    // The companies whose CNPJ has the digits of `cnpj`, in the database's order.
    QList<int> EmpresasDoCnpj(const QString& cnpj);
    // Writes the settings files, then the fiscal configuration. False when the
    // database did not store it; MotivoFalha then says why. A database that
    // cannot be reached is also reported by the save routine, and the record
    // keeps its values for the next save. A settings file that cannot be
    // written raises an error before the database is touched.
    bool SalvaDados();
    QString MotivoFalha;
    // Installs the SAT maker's library as dllsat.dll beside the executable;
    // when it cannot, MotivoFalha says which file failed and why.
    bool EscreveDll(const QString& vCam);
    // Where EscreveDll installs the library: the file the cash program loads.
    static QString CaminhoDllSat();
    // The check of a library as it would be once installed: a Windows one for
    // the cash program's architecture, its imports looked for beside
    // dllsat.dll; one of this system as this machine's loader finds it.
    static biblioteca_sat::Verificacao VerificaDllSat(const QString& vCam);
    // The device's last checks, with the data they were made with; none
    // before the first, or after another library was installed.
    std::optional<equipamento_sat::Veredito> VereditoEquipamento;

private:
    void AbreConfigFiscal();
    void reopenConfigFiscal();
};
