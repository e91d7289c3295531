#include "app/seletordata.h"

#include <QDateEdit>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace app {

namespace {

class ParteAoClicar : public QObject {
public:
    ParteAoClicar(QDateEdit& seletor, QLineEdit& campo) : QObject(&seletor), seletor_(seletor) {
        campo.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        // The press has put the field's cursor where the pointer is, which names the part.
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            seletor_.setSelectedSection(seletor_.currentSection());
        return false;
    }

private:
    QDateEdit& seletor_;
};

}  // namespace

void selecionarParteAoClicar(QDateEdit& seletor) {
    // The picker's own field, which the pointer reaches; the picker has no other.
    if (auto* campo = seletor.findChild<QLineEdit*>()) new ParteAoClicar(seletor, *campo);
}

}  // namespace app
