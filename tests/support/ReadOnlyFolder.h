#pragma once

#include <QString>

// Makes a folder refuse new files and replacements while it lives, even for
// root: the immutable attribute where the file system has it, else the
// permission bits. `effective()` tells whether a write really fails.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(QString path);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    bool effective() const;

private:
    QString m_path;
    bool m_immutable = false;
};
