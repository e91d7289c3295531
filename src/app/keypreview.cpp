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

bool KeyPreview::entregue(QWidget* receiver, QEvent* event) {
    Restante& r = restante_;
    if (r.event != event || !r.origem || !r.ultimo || r.ultimo->isWindow() || r.ultimo->parentWidget() != receiver) {
        r = {};
        return false;
    }
    r.ultimo = receiver;
    // Qt accepts the key again before each step; it ends as the delivery left it.
    event->ignore();
    return true;
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    // A step of a delivery under way: the key is alive, so its address is surely its own.
    if (emEntrega_.contains(event)) return false;
    auto* receiver = static_cast<QWidget*>(watched);
    if (entregue(receiver, event)) return true;
    if (receiver->window() != window_) return false;

    if (handler_(receiver, static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    const QPointer<KeyPreview> vivo(this);
    const QPointer<QWidget> origem(receiver);
    emEntrega_.append(event);
    // The same delivery Qt was about to make: to the receiver, then up its parents while ignored. Not
    // sendEvent, which would make a key from the window system look synthetic.
    qApp->notify(receiver, event);
    if (!vivo) return true;
    emEntrega_.removeLast();
    if (!event->isAccepted() && origem && !origem->isWindow()) restante_ = {event, origem, origem};
    return true;
}

}  // namespace app
