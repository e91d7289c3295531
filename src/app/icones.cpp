/*
 * Draws the toolbar icons in code. icone makes a transparent 32-pixel square pixmap and lets the
 * figure's drawing function paint on it with antialiasing. It then wraps the pixmap in a QIcon.
 * Each drawing function works directly in 0–32 coordinates. The ruled page (folha) is shared by
 * the preview, print and index figures.
 */
#include "app/icones.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace app {

namespace {

// Every coordinate in the drawing functions assumes this side. Changing it alone rescales nothing:
// figures get clipped or sit in a corner.
constexpr int kLado = 32;

void lupa(QPainter& p) {
    p.setPen(QPen(QColor(40, 70, 120), 3));
    p.setBrush(QColor(200, 225, 255));
    p.drawEllipse(QRectF(4, 4, 17, 17));
    p.setPen(QPen(QColor(90, 60, 30), 5, Qt::SolidLine, Qt::RoundCap));
    // The lens has centre (12.5, 12.5) and radius 8.5. Its rim crosses the diagonal near (18.5,
    // 18.5), so a handle from 19.5 starts just outside the glass.
    p.drawLine(QPointF(19.5, 19.5), QPointF(28, 28));
}

void setasCirculares(QPainter& p) {
    const QColor verde(30, 130, 60);
    p.setPen(QPen(verde, 3.5, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    const QRectF arco(5, 5, 22, 22);
    // Angles are in sixteenths of a degree. Two 150° arcs starting at 30° and 210° leave two 30°
    // gaps, where the arrowheads sit.
    p.drawArc(arco, 30 * 16, 150 * 16);
    p.drawArc(arco, 210 * 16, 150 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(verde);
    p.drawPolygon(QPolygonF({QPointF(22, 4), QPointF(29, 11), QPointF(20, 13)}));
    p.drawPolygon(QPolygonF({QPointF(10, 28), QPointF(3, 21), QPointF(12, 19)}));
}

void folha(QPainter& p, const QRectF& r) {
    p.setPen(QPen(QColor(90, 90, 90), 1.2));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setPen(QPen(QColor(120, 120, 120), 1));
    // Rules start 4 below the top, then every 3.5, stopping 2 short of the bottom. For the eye's
    // page, top 2 and bottom 26 give six lines: y = 6, 9.5, 13, 16.5, 20, 23.5.
    for (qreal y = r.top() + 4; y < r.bottom() - 2; y += 3.5)
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
}

void olho(QPainter& p) {
    folha(p, QRectF(5, 2, 18, 24));
    QPainterPath contorno;
    contorno.moveTo(8, 23);
    contorno.quadTo(18, 13, 30, 23);
    // Two quadratic curves between the same ends, (8,23) and (30,23), bulge up and down to form
    // the eye's outline over the page's lower half.
    contorno.quadTo(18, 33, 8, 23);
    p.setPen(QPen(QColor(30, 30, 30), 1.5));
    p.setBrush(QColor(250, 250, 250));
    p.drawPath(contorno);
    p.setBrush(QColor(40, 90, 170));
    p.drawEllipse(QPointF(19, 23), 3.5, 3.5);
}

void impressora(QPainter& p) {
    folha(p, QRectF(9, 2, 14, 12));
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    p.setBrush(QColor(170, 170, 175));
    p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);
    p.setBrush(Qt::white);
    // Drawn after the body, so the paper sheet covers the body's lower edge.
    p.drawRect(QRectF(8, 20, 16, 9));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 180, 60));
    p.drawEllipse(QPointF(25, 16), 1.5, 1.5);
}

// dx shifts the whole tick sideways. MarcarTodos draws a pale tick at -3 and a full one at +3, so
// it reads as two.
void visto(QPainter& p, const QColor& cor, qreal dx) {
    p.setPen(QPen(cor, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(5 + dx, 17), QPointF(12 + dx, 24), QPointF(26 + dx, 8)}));
}

void xis(QPainter& p, const QColor& cor, qreal dx) {
    p.setPen(QPen(cor, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8 + dx, 8), QPointF(24 + dx, 24));
    p.drawLine(QPointF(24 + dx, 8), QPointF(8 + dx, 24));
}

// Two overlapping pages, with an arrow pointing to the lower-right corner.
void indexar(QPainter& p) {
    folha(p, QRectF(3, 3, 16, 20));
    folha(p, QRectF(8, 7, 16, 20));
    p.setPen(QPen(QColor(30, 90, 170), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(22, 22), QPointF(29, 29));
    p.drawLine(QPointF(29, 22), QPointF(29, 29));
    p.drawLine(QPointF(22, 29), QPointF(29, 29));
}

void lixeira(QPainter& p) {
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(QColor(200, 60, 50));
    p.drawRect(QRectF(8, 9, 16, 20));
    p.drawRect(QRectF(5, 6, 22, 3));
    p.drawRect(QRectF(13, 3, 6, 3));
    p.setPen(QPen(QColor(250, 220, 220), 1.5));
    for (qreal x : {12.0, 16.0, 20.0}) p.drawLine(QPointF(x, 12), QPointF(x, 26));
}

}  // namespace

QIcon icone(Figura figura) {
    QPixmap pixmap(kLado, kLado);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A Figura not listed here leaves the pixmap fully transparent.
    switch (figura) {
        case Figura::Pesquisar:
            lupa(p);
            break;
        case Figura::Atualizar:
            setasCirculares(p);
            break;
        case Figura::Visualizar:
            olho(p);
            break;
        case Figura::Imprimir:
            impressora(p);
            break;
        case Figura::Marcar:
            visto(p, QColor(30, 140, 50), 0);
            break;
        case Figura::Desmarcar:
            xis(p, QColor(200, 40, 40), 0);
            break;
        case Figura::MarcarTodos:
            visto(p, QColor(120, 190, 130), -3);
            visto(p, QColor(30, 140, 50), 3);
            break;
        case Figura::DesmarcarTodos:
            xis(p, QColor(230, 150, 150), -4);
            xis(p, QColor(200, 40, 40), 3);
            break;
        case Figura::Indexar:
            indexar(p);
            break;
        case Figura::Apagar:
            lixeira(p);
            break;
    }
    // The painter is ended before the pixmap is wrapped in the icon, so all drawing is finished
    // first.
    p.end();
    return QIcon(pixmap);
}

}  // namespace app
