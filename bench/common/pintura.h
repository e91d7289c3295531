#pragma once

#include <QEvent>
#include <QObject>

namespace benchsupport {

// Notes that the widget it filters painted: a figure that ends "when the rows are on screen" ends at the
// first paint after they came in.
class Pintura : public QObject {
public:
    bool pintou = false;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) pintou = true;
        return false;
    }
};

}  // namespace benchsupport
