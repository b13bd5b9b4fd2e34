#pragma once

#include <QObject>

class QSocketNotifier;

namespace ui {

// Ends the event loop on SIGINT or SIGTERM (Ctrl+C in a terminal, `kill`),
// so the modules are destroyed and the database detached as on a normal end.
// Install it before the database client loads: the client chains to the
// handlers it finds instead of replacing them.
class QuitOnSignal : public QObject
{
public:
    explicit QuitOnSignal(QObject* parent = nullptr);
    ~QuitOnSignal() override;

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace ui
