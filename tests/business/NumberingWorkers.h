#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// What one numbering_worker process printed.
struct WorkerResult
{
    QStringList numbers;  // handed out (or stored), one per request
    int failures = 0;     // requests that gave no number
    int extra = 0;        // numbers a save met as duplicates and replaced
    double seconds = 0;   // the worker's own time for its requests
};

// Starts `processes` numbering_worker processes at once, each taking `count`
// numbers from `generator` on the database at `path`, and waits for them all.
// Throws when one does not finish cleanly.
std::vector<WorkerResult> runWorkers(const QString& generator, const QString& path, const QString& password,
                                     int processes, int count);

// Numbers handed out more than once across every worker.
int duplicates(const std::vector<WorkerResult>& results);
