#pragma once

#include "ui/Messages.h"

namespace ui {

// Message boxes as Qt dialogs, centred on the screen, with the program's title.
class WidgetMessagePresenter final : public MessagePresenter
{
public:
    void present(MessageKind kind, const QString& text) override;
};

} // namespace ui
