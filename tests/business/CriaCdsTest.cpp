/*
 * Follows the shared cdsAux and cdsAux2 pointers through two overlapping owners: CriarCds points
 * them at new views, and destroying the owner that set them last leaves both null.
 */
#include "business/CriaCds.h"
#include "connection/DmConexao.h"
#include "data/CachedDataSet.h"
#include "support/TempAppFolder.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

namespace {

TEST(CriaCds, AuxiliaryViewsLiveWithTheirOwnerAndTheNewestReplacesThem)
{
    TempAppFolder folder;
    TempDatabase db;
    TDmConexao conexao;
    ASSERT_TRUE(conexao.ConectaLocal(db.path()));
    {
        TCriaCds first;
        EXPECT_EQ(cdsAux, nullptr);
        first.CriarCds();
        ASSERT_NE(cdsAux, nullptr);
        ASSERT_NE(cdsAux2, nullptr);
        EXPECT_EQ(cdsAux->connection(), &conexao.FBConnection);
        cdsAux->setCommandText(QStringLiteral("select count(*) as n from produto"));
        cdsAux->open();
        EXPECT_EQ(cdsAux->value(QStringLiteral("N")).toInt(), 0);

        // Held by pointer so that reset can destroy the newer owner while first is still alive.
        auto second = std::make_unique<TCriaCds>();
        second->CriarCds();
        CachedDataSet* newest = cdsAux;
        EXPECT_FALSE(newest->active());
        // The older owner must not point cdsAux back at its own view.
        first.ManterConex();
        EXPECT_EQ(cdsAux, newest);
        second.reset();
        EXPECT_EQ(cdsAux, nullptr);
        EXPECT_EQ(cdsAux2, nullptr);
    }
    EXPECT_EQ(cdsAux, nullptr);
}

} // namespace
