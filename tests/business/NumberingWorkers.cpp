/*
 * Runs several numbering_worker processes side by side and collects the numbers they print, so
 * that numbers given out twice can be found. Every worker is started and handed its password
 * before any is waited for. Their outputs are then parsed into one result per process, in starting
 * order, and duplicates() compares numbers across all of them.
 */
#include "NumberingWorkers.h"

#include <QProcess>
#include <QSet>

#include <memory>
#include <stdexcept>

std::vector<WorkerResult> runWorkers(const QString& generator, const QString& path, const QString& password,
                                     int processes, int count)
{
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int i = 0; i < processes; ++i) {
        auto& worker = workers.emplace_back(std::make_unique<QProcess>());
        worker->start(QStringLiteral(NUMBERING_WORKER), {generator, path, QString::number(count)});
        if (!worker->waitForStarted(10000))
            throw std::runtime_error("numbering_worker did not start");
        // Handed over now: a QProcess otherwise writes only while it is waited
        // on, and the workers would run one after another.
        worker->write(password.toUtf8() + '\n');
        if (!worker->waitForBytesWritten(10000))
            throw std::runtime_error("numbering_worker did not take its password");
        // Ends the worker's input after the single password line.
        worker->closeWriteChannel();
    }
    std::vector<WorkerResult> results;
    for (auto& worker : workers) {
        // Each worker gets up to ten minutes, and a crash or a non-zero exit code stops the run
        // with its error output.
        if (!worker->waitForFinished(600000) || worker->exitStatus() != QProcess::NormalExit ||
            worker->exitCode() != 0)
            throw std::runtime_error("numbering_worker failed: " + worker->readAllStandardError().toStdString());
        WorkerResult result;
        for (const QByteArray& line : worker->readAllStandardOutput().split('\n')) {
            // A line "# 1.5 3" gives 1.5 seconds and 3 extras, and a missing field reads as 0. A
            // lone "-" is a request without a number.
            if (line.startsWith("# ")) {
                const QList<QByteArray> fields = line.mid(2).split(' ');
                result.seconds = fields.value(0).toDouble();
                result.extra = fields.value(1).toInt();
            } else if (line == "-") {
                ++result.failures;
            } else if (!line.isEmpty()) {
                result.numbers << QString::fromUtf8(line);
            }
        }
        results.push_back(result);
    }
    return results;
}

// Counts the repeats after the first sighting: a number seen three times adds 2.
int duplicates(const std::vector<WorkerResult>& results)
{
    QSet<QString> seen;
    int repeated = 0;
    for (const WorkerResult& result : results)
        for (const QString& number : result.numbers)
            if (seen.contains(number))
                ++repeated;
            else
                seen.insert(number);
    return repeated;
}
