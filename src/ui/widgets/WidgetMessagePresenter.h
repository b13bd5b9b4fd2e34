#pragma once

#include "ui/Messages.h"

namespace ui {

// Message boxes as Qt dialogs with the program's title, centred on the window
// the user is working in (on the screen when there is none).
class WidgetMessagePresenter final : public MessagePresenter
{
public:
    void present(MessageKind kind, const QString& text) override;
    // "Sim" and "Não", "Não" the default: a question asked before something is
    // lost is not answered by a stray Enter.
    bool ask(const QString& question) override;
};

} // namespace ui
