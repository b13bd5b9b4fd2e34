#pragma once

#include <memory>

class TDmConexao;
class TdmInstalacao;
class TdmCorrigeProdutos;
class TdmConfigCaixa;
class TdmCadastroSerie;
class TdmObsNFNotas;
class TdmRastreioNotas;
class TdmRegras;
class TdmRegras2;
class TdmDiaCreditoCobranca;
class TdmImportaNota;
class TdmNota;
class TdmCadastro;
class TdmPesquisa;
class TfrPrincipal;
class TdmRestAtivacao;

// The single owner of the data modules and the main window. It creates them
// in their fixed order (later modules bind to the first one's connection, the
// signature client comes after the window) and destroys them in reverse.
// Nothing touches the database while they are created.
class ModuleSet
{
public:
    ModuleSet();
    ~ModuleSet();
    ModuleSet(const ModuleSet&) = delete;
    ModuleSet& operator=(const ModuleSet&) = delete;

    TfrPrincipal& mainWindow() const { return *m_frPrincipal; }

private:
    void destroyAll() noexcept;

    std::unique_ptr<TDmConexao> m_dmConexao;
    std::unique_ptr<TdmInstalacao> m_dmInstalacao;
    std::unique_ptr<TdmCorrigeProdutos> m_dmCorrigeProdutos;
    std::unique_ptr<TdmConfigCaixa> m_dmConfigCaixa;
    std::unique_ptr<TdmCadastroSerie> m_dmCadastroSerie;
    std::unique_ptr<TdmObsNFNotas> m_dmObsNFNotas;
    std::unique_ptr<TdmRastreioNotas> m_dmRastreioNotas;
    std::unique_ptr<TdmRegras> m_dmRegras;
    std::unique_ptr<TdmRegras2> m_dmRegras2;
    std::unique_ptr<TdmDiaCreditoCobranca> m_dmDiaCreditoCobranca;
    std::unique_ptr<TdmImportaNota> m_dmImportaNota;
    std::unique_ptr<TdmNota> m_dmNota;
    std::unique_ptr<TdmCadastro> m_dmCadastro;
    std::unique_ptr<TdmPesquisa> m_dmPesquisa;
    std::unique_ptr<TfrPrincipal> m_frPrincipal;
    std::unique_ptr<TdmRestAtivacao> m_dmRestAtivacao;
};
