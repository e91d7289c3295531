/*
 * Shows the program's prompts as modal Qt dialogs over the window held in parent_. message and
 * question share one helper that builds a message box with no title, the mapped icon and the given
 * buttons, and returns the button that exec reports. input wraps the standard one-line text input
 * dialog.
 */
#include "app/qtprompts.h"

#include <QInputDialog>
#include <QMessageBox>

namespace app {

namespace {

QMessageBox::Icon boxIcon(Icon icon) {
    switch (icon) {
        case Icon::Information:
            return QMessageBox::Information;
        case Icon::Warning:
            return QMessageBox::Warning;
        case Icon::Error:
            return QMessageBox::Critical;
        case Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

int run(Icon icon, const QString& text, QMessageBox::StandardButtons buttons, QWidget* parent) {
    // An empty title: the window system shows nothing rather than the program's name.
    QMessageBox box(boxIcon(icon), QString(), text, buttons, parent);
    // The message text is the box's accessible name, so an accessibility client announces it as
    // the box's name.
    box.setAccessibleName(text);
    return box.exec();
}

}  // namespace

void QtPrompts::message(Icon icon, const QString& text) {
    run(icon, text, QMessageBox::Ok, parent_);
}

bool QtPrompts::question(Icon icon, const QString& text) {
    return run(icon, text, QMessageBox::Yes | QMessageBox::No, parent_) == QMessageBox::Yes;
}

std::optional<QString> QtPrompts::input(const QString& title, const QString& prompt, const QString& value) {
    bool ok = false;
    const QString text = QInputDialog::getText(parent_, title, prompt, QLineEdit::Normal, value, &ok);
    // Only cancelling gives nothing; an empty text accepted with OK comes back as an empty string.
    if (!ok) return std::nullopt;
    return text;
}

}  // namespace app
