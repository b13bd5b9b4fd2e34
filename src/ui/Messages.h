#pragma once

#include <QString>

namespace ui {

enum class MessageKind { Plain, Information, Warning, Error };

// Where message boxes go: the program binds it to Qt's boxes, tests to a recorder.
class MessagePresenter
{
public:
    virtual ~MessagePresenter() = default;
    // Blocks until the user closes the box.
    virtual void present(MessageKind kind, const QString& text) = 0;
    // A question answered "Sim" or "Não"; true for "Sim". Blocks until
    // answered. Where no one can answer, the question is shown as a message
    // and the answer is "Não".
    virtual bool ask(const QString& question);
};

// Installs the presenter every message goes to; nullptr restores the default,
// which writes to standard error (no display at all).
void setMessagePresenter(MessagePresenter* presenter);
MessagePresenter& messagePresenter();

// The shared message component (`msg`) that library routines report through.
class MessageBoxes
{
public:
    void warning(const QString& text) const;
    void error(const QString& text) const;
    void information(const QString& text) const;
    // A plain message box with no icon.
    void plain(const QString& text) const;
    // True when the user answers "Sim".
    bool question(const QString& text) const;
};

} // namespace ui
