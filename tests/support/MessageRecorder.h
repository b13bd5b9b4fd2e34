#pragma once

#include "ui/Messages.h"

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

    const std::vector<Message>& messages() const { return m_messages; }

private:
    std::vector<Message> m_messages;
};

void PrintTo(const MessageRecorder::Message& message, std::ostream* os);
