/*
 * Checks the lifetime of the application's modules, which are reached through global pointers. A
 * ModuleSet fills those pointers while it lives and leaves them null when destroyed, so the tests
 * use nested scopes to look at both states. Creation must not reach for a database, and a module
 * built outside the set is refused.
 */
#include "app/DmConfigCaixa.h"
#include "app/DmInstalacao.h"
#include "app/DmRestAtivacao.h"
#include "app/ui/FrPrincipal.h"
#include "app/ui/ModuleSet.h"
#include "business/DmDiaCreditoCobranca.h"
#include "business/DmImportaNota.h"
#include "business/DmNota.h"
#include "business/DmRegras.h"
#include "business/DmRegras2.h"
#include "connection/DmConexao.h"
#include "products/DmCorrigeProdutos.h"
#include "registry/DmCadastro.h"
#include "registry/DmCadastroSerie.h"
#include "registry/DmObsNFNotas.h"
#include "registry/DmPesquisa.h"
#include "registry/DmRastreioNotas.h"
#include "support/MessageRecorder.h"
#include "support/TempAppFolder.h"

#include <gtest/gtest.h>

namespace {

std::vector<const void*> references()
{
    // The globals are read afresh on each call, so one list serves both the check inside the set's
    // scope and the one after it.
    return {DmConexao,     dmInstalacao,         dmCorrigeProdutos, dmConfigCaixa,  dmCadastroSerie, dmObsNFNotas,
            dmRastreioNotas, dmRegras,           dmRegras2,         dmDiaCreditoCobranca, dmImportaNota, dmNota,
            dmCadastro,    dmPesquisa,           frPrincipal,       dmRestAtivacao};
}

TEST(ModuleSet, CreatesEveryModuleOnceWithoutTouchingAnUnreachableDatabase)
{
    TempAppFolder folder;  // no settings at all: the default database does not exist
    MessageRecorder messages;
    {
        ModuleSet modules;
        for (const void* reference : references())
            EXPECT_NE(reference, nullptr);
        EXPECT_EQ(&modules.mainWindow(), frPrincipal);
        // Zero attempts is stricter than not being connected, which a failed attach would leave
        // true as well.
        EXPECT_EQ(DmConexao->FBConnection.activity().attachAttempts, 0);
        EXPECT_EQ(DmConexao->FBConnection.activity().statements, 0);
        EXPECT_EQ(DmConexao->FBServerDramel.activity().attachAttempts, 0);
        EXPECT_FALSE(DmConexao->FBConnection.connected());
        EXPECT_TRUE(messages.messages().empty());

        // The references are the only instances.
        EXPECT_THROW(TdmRegras(), std::logic_error);
        EXPECT_THROW(TdmRestAtivacao(), std::logic_error);
    }
    for (const void* reference : references())
        EXPECT_EQ(reference, nullptr);
}

TEST(ModuleSet, CanBeCreatedAgainAfterDestruction)
{
    TempAppFolder folder;
    for (int round = 0; round < 2; ++round) {
        // The first set is gone before the second round starts. A module that stayed registered
        // would be refused as a second instance.
        ModuleSet modules;
        EXPECT_EQ(DmConexao->FBConnection.params().value(param::Database), QStringLiteral("database.fdb"));
    }
}

TEST(ModuleSet, AModuleBeforeTheConnectionModuleIsRefused)
{
    // No set is alive here, so there is no connection module to build upon, and the refused
    // constructor must leave its global null.
    EXPECT_THROW(TdmInstalacao(), std::logic_error);
    EXPECT_EQ(dmInstalacao, nullptr);
}

} // namespace
