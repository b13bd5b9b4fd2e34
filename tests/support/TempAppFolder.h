#pragma once

#include <QString>
#include <QTemporaryDir>

// The whole content of a file; empty when it cannot be read.
QByteArray fileBytes(const QString& path);

// A temporary folder that stands for the executable's folder while it lives.
class TempAppFolder
{
public:
    TempAppFolder();
    ~TempAppFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const;
    // Writes a file in the folder (UTF-8).
    void write(const QString& name, const QString& text) const;

private:
    QTemporaryDir m_dir;
};
