#pragma once

#include <QString>

#include <functional>
#include <vector>

// Runs isql-fb on a script (UTF-8) and returns its wall time in seconds.
double runIsqlTimed(const QString& script, const QString& outputFile = QStringLiteral("/dev/null"));
// Creates a database from the schema at `path`, followed by `extraSql`.
void createDatabase(const QString& path, const QString& extraSql = {});
void copyFile(const QString& from, const QString& to);
double median(std::vector<double> values);
// Seconds taken by `work`.
double timed(const std::function<void()>& work);
// Resident and peak resident memory of this process, in bytes.
long residentBytes();
long peakResidentBytes();
