#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <utility>

namespace browser {

// Runs `depois` once, on the event loop right after `widget` first paints (a paint that has finished,
// so what it starts never competes with it), or after `limite` if the widget has not painted by then
// (a window that opens hidden). Goes with the widget; gone, it runs nothing.
class DepoisDaPintura : public QObject {
public:
    DepoisDaPintura(QWidget& widget, std::chrono::milliseconds limite, std::function<void()> depois)
        : QObject(&widget), depois_(std::move(depois)) {
        widget.installEventFilter(this);
        QTimer::singleShot(limite, this, [this] { rodar(); });
    }

protected:
    bool eventFilter(QObject* observado, QEvent* evento) override {
        if (evento->type() == QEvent::Paint) {
            observado->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { rodar(); });
        }
        return false;
    }

private:
    void rodar() {
        if (!depois_) return;
        std::exchange(depois_, nullptr)();
        deleteLater();
    }

    std::function<void()> depois_;
};

}  // namespace browser
