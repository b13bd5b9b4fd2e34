#include "ui/widgets/ProgressBarGauge.h"

#include <QProgressBar>

#include <algorithm>
#include <limits>

namespace ui {
namespace {

int toBarValue(qint64 value, int minimum, int maximum)
{
    return int(std::clamp<qint64>(value, minimum, maximum));
}

} // namespace

void ProgressBarGauge::setPosition(qint64 position)
{
    // The bar paints itself at once whenever the change shows.
    m_bar.setValue(toBarValue(position, m_bar.minimum(), m_bar.maximum()));
}

void ProgressBarGauge::setMaximum(qint64 maximum)
{
    m_bar.setMaximum(toBarValue(maximum, m_bar.minimum(), std::numeric_limits<int>::max()));
}

} // namespace ui
