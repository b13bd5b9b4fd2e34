#include "data/SessionStandIn.h"

#include "data/DbSession.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// Stand-ins begin and end on a test's thread while a connection of a worker
// thread may be looking.
std::mutex standInsMutex;
std::vector<const SessionStandIn*> standIns;
unsigned long long lastSerial = 0;

} // namespace

SessionStandIn::SessionStandIn(const SqlDialect& dialect, Factory factory)
    : SessionStandIn(nullptr, &dialect, std::move(factory))
{
}

SessionStandIn::SessionStandIn(const DbConnection& connection, const SqlDialect* dialect, Factory factory)
    : SessionStandIn(&connection, dialect, std::move(factory))
{
}

SessionStandIn::SessionStandIn(const DbConnection* only, const SqlDialect* dialect, Factory factory)
    : m_only(only), m_dialect(dialect), m_factory(std::move(factory))
{
    const std::lock_guard lock(standInsMutex);
    m_serial = ++lastSerial;
    standIns.push_back(this);
}

SessionStandIn::~SessionStandIn()
{
    const std::lock_guard lock(standInsMutex);
    standIns.erase(std::remove(standIns.begin(), standIns.end(), this), standIns.end());
}

const SessionStandIn* SessionStandIn::covering(const DbConnection& connection)
{
    const std::lock_guard lock(standInsMutex);
    const auto newest = std::find_if(standIns.rbegin(), standIns.rend(),
                                     [&](const SessionStandIn* standIn) { return standIn->covers(connection); });
    return newest == standIns.rend() ? nullptr : *newest;
}

const SqlDialect* SessionStandIn::dialectFor(const DbConnection& connection)
{
    const std::lock_guard lock(standInsMutex);
    const auto newest = std::find_if(standIns.rbegin(), standIns.rend(), [&](const SessionStandIn* standIn) {
        return standIn->covers(connection) && standIn->m_dialect;
    });
    return newest == standIns.rend() ? nullptr : (*newest)->m_dialect;
}

std::unique_ptr<DbSession> SessionStandIn::makeSession() const
{
    return m_factory();
}
