#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class DbConnection;

// A Firebird server of its own, as several workstations reach the suite's
// database: the `firebird` binary on a free loopback port, with its own
// firebird.conf, its own security database (SYSDBA with a password made up
// for the run) and its lock and temporary files, all in a temporary folder.
// Nothing of the system's Firebird service is used or needs to run.
class FirebirdServer
{
public:
    FirebirdServer() = default;
    ~FirebirdServer();
    FirebirdServer(const FirebirdServer&) = delete;
    FirebirdServer& operator=(const FirebirdServer&) = delete;

    // Creates the configuration and the security database, starts the server
    // and waits until it answers; throws with the tools' output.
    void start();
    void stop() noexcept;

    quint16 port() const { return m_port; }
    const QString& password() const { return m_password; }
    // A file in the server's folder, where its databases live.
    QString file(const QString& name) const;
    // "127.0.0.1/<port>:<file>", the path a workstation connects to.
    QString remotePath(const QString& databaseFile) const;
    // Makes a copy of the template database (built from db/schema.sql) in the
    // server's folder and returns its file.
    QString copyOfTemplate(const QString& name) const;
    // Points a connection at a database of this server as SYSDBA in WIN1252.
    void pointAt(DbConnection& connection, const QString& databaseFile) const;
    // The CONNECT line for isql-fb to reach a database through this server.
    QString isqlConnect(const QString& databaseFile) const;

    // The one server of a process, started on first use.
    static FirebirdServer& shared();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_process;
    quint16 m_port = 0;
    QString m_password;
};
