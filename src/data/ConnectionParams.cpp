/*
 * Looks parameters up by a linear search that ignores case, using the predicate sameName builds.
 */
#include "data/ConnectionParams.h"

#include <algorithm>

namespace {

// The lambda refers to name without copying it, so it must not outlive the caller's string.
auto sameName(const QString& name)
{
    return [&name](const std::pair<QString, QString>& entry) {
        return entry.first.compare(name, Qt::CaseInsensitive) == 0;
    };
}

} // namespace

// An absent name and an empty value both give an empty string; contains tells them apart.
QString ConnectionParams::value(const QString& name) const
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), sameName(name));
    return it == m_entries.end() ? QString() : it->second;
}

bool ConnectionParams::contains(const QString& name) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), sameName(name));
}

void ConnectionParams::set(const QString& name, const QString& value)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), sameName(name));
    if (it == m_entries.end())
        m_entries.emplace_back(name, value);
    else
        it->second = value;
}

void ConnectionParams::remove(const QString& name)
{
    std::erase_if(m_entries, sameName(name));
}
