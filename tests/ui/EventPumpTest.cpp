#include "ui/EventPump.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QTimer>

#include <gtest/gtest.h>

// Every step delivers what was posted, and a loop that keeps stepping still
// reaches the events only the event dispatcher hands out, such as timers.
TEST(EventPump, PostedEventsRunAtEveryStepAndTimersWithinALongLoop)
{
    ui::EventPump pump;
    int entregues = 0;
    for (int passo = 1; passo <= 50; ++passo) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&entregues] { ++entregues; }, Qt::QueuedConnection);
        pump.step();
        ASSERT_EQ(entregues, passo);
    }

    bool disparou = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&disparou] { disparou = true; });
    timer.start(1);
    QElapsedTimer limite;
    limite.start();
    // Bounded only so that a pump that never polls ends the loop.
    while (!disparou && !limite.hasExpired(5000))
        pump.step();
    EXPECT_TRUE(disparou);
}
