#pragma once

#include "ui/ProgressGauge.h"

class QProgressBar;

namespace ui {

// A QProgressBar as a progress gauge. Positions beyond the bar's range show
// as its end, where the bar itself would ignore them and stay behind.
class ProgressBarGauge final : public ProgressGauge
{
public:
    explicit ProgressBarGauge(QProgressBar& bar) : m_bar(bar) {}

    void setPosition(qint64 position) override;
    void setMaximum(qint64 maximum);

private:
    QProgressBar& m_bar;
};

} // namespace ui
