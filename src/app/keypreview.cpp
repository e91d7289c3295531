#include "app/keypreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace app {

KeyPreview::KeyPreview(QWidget* window, Handler handler)
    : QObject(window), window_(window), handler_(std::move(handler)) {
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview() {
    if (qApp) qApp->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    if (!watched->isWidgetType()) return false;
    auto* receiver = static_cast<QWidget*>(watched);
    if (receiver->window() != window_) return false;

    // Qt offers an ignored key to each parent in turn, through this filter again: the same event, one
    // step up the chain.
    const bool propagated =
        event == lastEvent_ && type == lastType_ && lastReceiver_ && lastReceiver_->parentWidget() == receiver;
    lastEvent_ = event;
    lastType_ = type;
    lastReceiver_ = receiver;
    if (propagated || type != QEvent::KeyPress) return false;
    return handler_(receiver, static_cast<QKeyEvent*>(event));
}

}  // namespace app
