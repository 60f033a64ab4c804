#pragma once

#include "app/Prompter.h"

class QWidget;

namespace wbq::gui {

// Shows prompts as message boxes over the active window.
class GuiPrompter final : public Prompter {
public:
    PromptAnswer show(const Prompt& prompt) override;
};

} // namespace wbq::gui
