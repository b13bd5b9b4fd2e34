#pragma once

#include "ui/StatusWindow.h"

#include <QString>

#include <vector>

// Records what the wait window would show instead of showing it, while it
// lives: every text, every gauge position, the last maximum, and whether the
// window is up.
class StatusRecorder final : public ui::StatusDisplay
{
public:
    StatusRecorder() { ui::setStatusDisplay(this); }
    ~StatusRecorder() override { ui::setStatusDisplay(nullptr); }
    StatusRecorder(const StatusRecorder&) = delete;
    StatusRecorder& operator=(const StatusRecorder&) = delete;

    void begin(const QString& text) override
    {
        ++depth;
        texts.push_back(text);
    }
    void setText(const QString& text) override { texts.push_back(text); }
    void setMaximum(qint64 value) override { maximum = value; }
    void setPosition(qint64 position) override { positions.push_back(position); }
    void end() override { --depth; }

    bool shown() const { return depth > 0; }

    int depth = 0;
    qint64 maximum = 0;
    std::vector<QString> texts;
    std::vector<qint64> positions;
};
