#pragma once

#include "ui/Messages.h"

#include <QStringList>

#include <vector>

// Records every message box instead of showing it, while it lives.
class MessageRecorder final : public ui::MessagePresenter
{
public:
    struct Message
    {
        ui::MessageKind kind;
        QString text;
        bool operator==(const Message&) const = default;
    };

    MessageRecorder();
    ~MessageRecorder() override;
    void present(ui::MessageKind kind, const QString& text) override;
    // Questions are recorded apart and answered with `answer`.
    bool ask(const QString& question) override;

    const std::vector<Message>& messages() const { return m_messages; }
    const QStringList& questions() const { return m_questions; }
    bool answer = false;

private:
    std::vector<Message> m_messages;
    QStringList m_questions;
};

void PrintTo(const MessageRecorder::Message& message, std::ostream* os);
