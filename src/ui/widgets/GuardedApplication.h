#pragma once

#include <QApplication>

namespace ui {

// The application object with the general error handler: an error that
// escapes any event handler is shown and the event loop goes on.
class GuardedApplication : public QApplication
{
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace ui
