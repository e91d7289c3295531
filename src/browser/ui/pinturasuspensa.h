#pragma once

#include <QPointer>
#include <QWidget>

namespace browser {

// Holds a widget's painting for the length of a scope, then has it paint once. A walk over the list
// moves the grid's current row at every step; the operator should see the grid once, at the end, not
// every row going by.
class PinturaSuspensa {
public:
    explicit PinturaSuspensa(QWidget& widget) : widget_(&widget), pintava_(widget.updatesEnabled()) {
        widget.setUpdatesEnabled(false);
    }
    ~PinturaSuspensa() {
        // Turning updates back on schedules the one repaint.
        if (widget_ && pintava_) widget_->setUpdatesEnabled(true);
    }
    PinturaSuspensa(const PinturaSuspensa&) = delete;
    PinturaSuspensa& operator=(const PinturaSuspensa&) = delete;

private:
    QPointer<QWidget> widget_;
    bool pintava_;
};

}  // namespace browser
