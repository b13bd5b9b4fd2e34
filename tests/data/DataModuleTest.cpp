/*
 * Checks that fDesativaCDS() closes the datasets a module registered with own(), and that
 * claimInstance() and releaseInstance() keep one published module at a time.
 */
#include "data/DataModule.h"

#include <gtest/gtest.h>

namespace {

class FakeDataSet : public DataSetBase
{
public:
    bool active() const override { return m_active; }
    void close() override { m_active = false; }
    bool m_active = true;
};

class Module;
Module* module = nullptr;

class Module : public DataModule
{
public:
    Module() : DataModule(QStringLiteral("TModule"))
    {
        claimInstance(module, this, "TModule");
        own(first);
        own(second);
    }
    ~Module() override { releaseInstance(module, this); }
    FakeDataSet first;
    FakeDataSet second;
};

TEST(DataModule, DesativaCdsClosesEveryOwnedDataset)
{
    Module m;
    fDesativaCDS(m);
    EXPECT_FALSE(m.first.active());
    EXPECT_FALSE(m.second.active());
}

TEST(DataModule, ExistsOnceAndIsPublishedWhileItLives)
{
    {
        Module m;
        EXPECT_EQ(module, &m);
        // Because the constructor throws, ~Module() does not run for the rejected object, so
        // releaseInstance() is not reached and m stays published.
        EXPECT_THROW(Module(), std::logic_error);
        EXPECT_EQ(module, &m);
    }
    EXPECT_EQ(module, nullptr);
}

} // namespace
