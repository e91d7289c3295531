#pragma once

#include <QList>
#include <QStringList>
#include <deque>

#include "app/prompts.h"

namespace app {

// Prompts answered from a script, for tests: every message and question is recorded; questions take
// the next scripted answer (No when none is left), input boxes the next scripted text (cancelled when
// none is left).
class ScriptedPrompts : public Prompts {
public:
    enum class Kind { Message, Question, Input };
    struct Entry {
        Kind kind;
        Icon icon;
        QString text;  // the message, the question or the input box's prompt
    };

    void message(Icon icon, const QString& text) override;
    bool question(Icon icon, const QString& text) override;
    std::optional<QString> input(const QString& title, const QString& prompt, const QString& value) override;

    void setNextAnswer(bool yes) { answers_.push_back(yes); }
    void setNextInput(const QString& text) { inputs_.push_back({true, text}); }
    void setNextInputCancelled() { inputs_.push_back({false, QString()}); }

    const QList<Entry>& entries() const { return entries_; }
    // The texts of the message boxes, in order.
    QStringList messages() const;
    void clear() { entries_.clear(); }

private:
    QList<Entry> entries_;
    std::deque<bool> answers_;
    struct Input {
        bool accepted;
        QString text;
    };
    std::deque<Input> inputs_;
};

}  // namespace app
