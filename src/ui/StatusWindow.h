#pragma once

#include "ui/ProgressGauge.h"

#include <QString>

namespace ui {

// The wait window of long operations (a text line and a progress gauge) as
// modules see it: the program binds it to a small window, tests to a recorder.
class StatusDisplay
{
public:
    virtual ~StatusDisplay() = default;

    // Shows the window with the text and the gauge at 0; nested calls pair
    // with end(), and the window goes when the outermost ends.
    virtual void begin(const QString& text) = 0;
    virtual void setText(const QString& text) = 0;
    virtual void setMaximum(qint64 maximum) = 0;
    virtual void setPosition(qint64 position) = 0;
    virtual void end() = 0;
};

// Installs the display every StatusWindow goes through; nullptr removes it,
// and then nothing is shown.
void setStatusDisplay(StatusDisplay* display);

// Keeps the wait window up for as long as it lives, also when the work it
// guards throws. Its gauge can be handed to a module that reports progress.
class StatusWindow final : public ProgressGauge
{
public:
    explicit StatusWindow(const QString& text);
    ~StatusWindow() override;
    StatusWindow(const StatusWindow&) = delete;
    StatusWindow& operator=(const StatusWindow&) = delete;

    void setText(const QString& text);
    void setMaximum(qint64 maximum);
    void setPosition(qint64 position) override;

private:
    // The one begun with, so a binding changed meanwhile is not ended unbegun.
    StatusDisplay* m_display;
};

} // namespace ui
