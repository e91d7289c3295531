#pragma once

#include <QObject>
#include <QPointer>
#include <QVector>
#include <functional>

class QEvent;
class QKeyEvent;
class QWidget;

namespace app {

// The window sees every key before the control that has the focus: an application-wide event filter
// that takes the key presses meant for the widgets of one window. Each key press is offered once, at
// the widget it was sent to; its delivery to that widget and, when ignored there, to the parents is
// left as Qt does it.
class KeyPreview : public QObject {
    Q_OBJECT
public:
    // Return true to swallow the key: the control never receives it.
    using Handler = std::function<bool(QWidget* receiver, QKeyEvent* event)>;

    KeyPreview(QWidget* window, Handler handler);
    ~KeyPreview() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool entregue(QWidget* receiver, QEvent* event);

    QWidget* window_;
    Handler handler_;
    // A key's address names it only while it lives, and the next key is often built where the last one
    // was. So the filter delivers each previewed key itself and knows its whole delivery: the keys
    // being delivered now, innermost last (a control may send keys of its own while handling one).
    QVector<const QEvent*> emEntrega_;
    // Once that delivery is over, Qt's own loop may still offer an ignored key to the parents of the
    // widget it was sent to, one step after the other with nothing in between: those steps are done.
    struct Restante {
        const QEvent* event = nullptr;
        QPointer<QWidget> origem;
        QPointer<QWidget> ultimo;
    } restante_;
};

}  // namespace app
