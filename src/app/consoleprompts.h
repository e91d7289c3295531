#pragma once

#include "app/prompts.h"

namespace app {

// For runs without an operator (the screenshot run): messages go to standard error, questions are
// answered No and input boxes cancelled, so nothing waits for a click that never comes.
class ConsolePrompts : public Prompts {
public:
    void message(Icon icon, const QString& text) override;
    bool question(Icon icon, const QString& text) override;
    std::optional<QString> input(const QString& title, const QString& prompt, const QString& value) override;
};

}  // namespace app
