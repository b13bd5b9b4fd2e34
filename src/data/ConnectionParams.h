#pragma once

#include <QString>

#include <utility>
#include <vector>

// A connection's named parameters (DATABASE, USER_NAME, PASSWORD, ...): names
// match ignoring case, the first spelling given is kept, order is preserved.
class ConnectionParams
{
public:
    QString value(const QString& name) const;
    bool contains(const QString& name) const;
    void set(const QString& name, const QString& value);
    void remove(const QString& name);
    const std::vector<std::pair<QString, QString>>& entries() const { return m_entries; }

private:
    std::vector<std::pair<QString, QString>> m_entries;
};

// The parameter names every driver understands.
namespace param {
inline const QString Database = QStringLiteral("DATABASE");
inline const QString UserName = QStringLiteral("USER_NAME");
inline const QString Password = QStringLiteral("PASSWORD");
inline const QString HostName = QStringLiteral("HOSTNAME");
inline const QString SqlDialect = QStringLiteral("SQLDialect");
inline const QString ServerCharSet = QStringLiteral("ServerCharSet");
// The client library a driver loads (a file name or path).
inline const QString VendorLib = QStringLiteral("VendorLib");
} // namespace param
