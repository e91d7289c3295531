/*
 * Records every message, question and input box as an Entry in call order, before any answer is
 * taken, so even unanswered prompts show in entries(). Questions and input boxes are answered by
 * popping the front of the queues that setNextAnswer, setNextInput and setNextInputCancelled fill,
 * so a test must script answers in the order the code asks for them.
 */
#include "scriptedprompts.h"

namespace app {

void ScriptedPrompts::message(Icon icon, const QString& text) {
    entries_.append({Kind::Message, icon, text});
}

bool ScriptedPrompts::question(Icon icon, const QString& text) {
    entries_.append({Kind::Question, icon, text});
    if (answers_.empty()) return false;
    const bool yes = answers_.front();
    answers_.pop_front();
    return yes;
}

std::optional<QString> ScriptedPrompts::input(const QString& /*title*/, const QString& prompt,
                                              const QString& /*value*/) {
    entries_.append({Kind::Input, Icon::None, prompt});
    if (inputs_.empty()) return std::nullopt;
    const Input next = inputs_.front();
    inputs_.pop_front();
    // A cancelled scripted input is still used up, yet it returns no text, just like an empty
    // queue.
    if (!next.accepted) return std::nullopt;
    return next.text;
}

QStringList ScriptedPrompts::messages() const {
    QStringList texts;
    for (const Entry& e : entries_)
        if (e.kind == Kind::Message) texts.append(e.text);
    return texts;
}

}  // namespace app
