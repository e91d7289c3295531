#pragma once

#include <QString>
#include <optional>

namespace app {

// The icon of a message box.
enum class Icon { None, Information, Warning, Error };

// Every message box, question and input box of the program goes through here, so tests can answer
// them in advance instead of racing a modal window. Message boxes have an empty title.
class Prompts {
public:
    virtual ~Prompts() = default;

    // A message with an OK button.
    virtual void message(Icon icon, const QString& text) = 0;
    // A question with the buttons Yes and No; true for Yes.
    virtual bool question(Icon icon, const QString& text) = 0;
    // An input box with OK and Cancel; nothing when cancelled.
    virtual std::optional<QString> input(const QString& title, const QString& prompt, const QString& value) = 0;
};

}  // namespace app
