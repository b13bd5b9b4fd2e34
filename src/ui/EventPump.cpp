#include "ui/EventPump.h"

#include <QCoreApplication>

namespace ui {

namespace {
// Fast enough that typing and clicking never feel held up.
constexpr qint64 kPollIntervalMs = 20;
} // namespace

void EventPump::step()
{
    if (!m_sincePoll.isValid() || m_sincePoll.hasExpired(kPollIntervalMs)) {
        QCoreApplication::processEvents();
        m_sincePoll.start();
        return;
    }
    QCoreApplication::sendPostedEvents();
}

} // namespace ui
