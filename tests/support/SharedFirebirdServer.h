#pragma once

#include "support/FirebirdServer.h"

#include <gtest/gtest.h>

// Starts the process's shared Firebird server before the first test of a
// binary and stops it after the last; a server that does not start fails the
// run with the tools' output. Register once per binary:
//   const auto* const environment = ::testing::AddGlobalTestEnvironment(new SharedFirebirdServer);
class SharedFirebirdServer : public ::testing::Environment
{
public:
    void SetUp() override
    {
        try {
            FirebirdServer::shared();
        } catch (const std::exception& error) {
            FAIL() << "the Firebird server did not start: " << error.what();
        }
    }
    void TearDown() override { FirebirdServer::shared().stop(); }
};
