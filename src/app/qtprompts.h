#pragma once

#include <QPointer>
#include <QWidget>

#include "app/prompts.h"

namespace app {

// The prompts as the operator sees them: modal Qt message boxes over the given window.
class QtPrompts : public Prompts {
public:
    explicit QtPrompts(QWidget* parent) : parent_(parent) {}

    void message(Icon icon, const QString& text) override;
    bool question(Icon icon, const QString& text) override;
    std::optional<QString> input(const QString& title, const QString& prompt, const QString& value) override;

private:
    QPointer<QWidget> parent_;
};

}  // namespace app
