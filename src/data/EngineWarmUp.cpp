#include "data/EngineWarmUp.h"

#include "data/DriverSessions.h"
#include "data/FirebirdSession.h"
#include "data/FirebirdStatement.h"

#include <mutex>
#include <thread>

namespace engine_warm_up {

namespace {

std::mutex g_mutex;
std::thread g_worker;
bool g_pending = false;  // started, and neither taken nor finished yet
ConnectionParams g_params;
// Written by the worker, read only after it has been joined.
std::unique_ptr<FirebirdSession> g_session;
thread_local bool t_warmingUp = false;

// What an attachment is made of (see FirebirdSession::attach).
bool sameAttachment(const ConnectionParams& a, const ConnectionParams& b)
{
    for (const QString& name : {param::Database, param::UserName, param::Password, param::ServerCharSet,
                                param::SqlDialect, param::VendorLib})
        if (a.value(name) != b.value(name))
            return false;
    return true;
}

// Ends the warm-up: its session once the worker is done; g_mutex is held.
std::unique_ptr<FirebirdSession> joined()
{
    if (g_worker.joinable())
        g_worker.join();
    g_pending = false;
    return std::move(g_session);
}

} // namespace

void start(const ConnectionParams& params)
{
    const std::lock_guard lock(g_mutex);
    if (g_pending)
        return;
    g_pending = true;
    g_params = params;
    g_worker = std::thread([params] {
        t_warmingUp = true;
        auto session = std::make_unique<FirebirdSession>(driver_sessions::firebirdDialect());
        try {
            session->attach(params);
        } catch (...) {
            return;
        }
        g_session = std::move(session);
    });
}

std::unique_ptr<FirebirdSession> take(const ConnectionParams& params)
{
    if (t_warmingUp)
        return nullptr;
    const std::lock_guard lock(g_mutex);
    std::unique_ptr<FirebirdSession> session = joined();
    if (!session || !sameAttachment(params, g_params))
        return nullptr;
    return session;
}

void finish()
{
    const std::lock_guard lock(g_mutex);
    joined().reset();
}

} // namespace engine_warm_up
