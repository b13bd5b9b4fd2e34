#pragma once

#include "ui/StatusWindow.h"
#include "ui/widgets/ProgressBarGauge.h"

#include <QWidget>

class QLabel;
class QProgressBar;

// The wait window "Status": a text line and a progress gauge, shown without
// blocking other windows while a long operation runs on the UI thread. Every
// change is painted at once, since no event loop runs until the work ends.
class TfrStatus final : public QWidget, public ui::StatusDisplay
{
public:
    explicit TfrStatus(QWidget* parent = nullptr);

    void begin(const QString& text) override;
    void setText(const QString& text) override;
    void setMaximum(qint64 maximum) override;
    void setPosition(qint64 position) override;
    void end() override;

    QLabel* lblStatus;
    QProgressBar* ggStatus;

private:
    void paintNow();

    ui::ProgressBarGauge m_gauge;
    int m_depth = 0;
};
