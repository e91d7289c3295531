#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QKeyEvent;
class QWidget;

namespace app {

// The window sees every key before the control that has the focus: an application-wide event filter
// that takes the key events meant for the widgets of one window. Each key press is offered once, at
// the widget it was sent to; when that widget ignores it and Qt hands it on to the parents, the filter
// lets it pass.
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
    QWidget* window_;
    Handler handler_;
    // The last key event seen and where, to recognise its propagation to the parents.
    const QEvent* lastEvent_ = nullptr;
    int lastType_ = 0;
    QPointer<QWidget> lastReceiver_;
};

}  // namespace app
