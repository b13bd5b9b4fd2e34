#pragma once

#include <QByteArray>
#include <QString>

// A file of this process's own in the temporary folder, for the readers that
// take a path. The same name is reused by every run of one process.
QString fuzzFile(const QString& name, const QByteArray& contents);
