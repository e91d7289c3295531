#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

namespace report {

enum class ObjectKind { Page, Band, Text, Line, Shape, Picture, Gradient };

// Anything a template names: pages, bands and the objects on them. Positions are pixels at 96 per
// inch, relative to the band (or to the printable area for objects placed straight on a page).
class Object {
public:
    explicit Object(ObjectKind kind) : kind_(kind) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectKind kind() const { return kind_; }

    QString name;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool visible = true;

    QRectF rect() const { return QRectF(left, top, width, height); }
    bool isVisible() const { return visible; }
    void setVisible(bool v) { visible = v; }

private:
    ObjectKind kind_;
};

struct Frame {
    enum Side { Left = 1, Right = 2, Top = 4, Bottom = 8 };
    int sides = 0;
    double width = 1;
    QColor color = Qt::black;
    Qt::PenStyle style = Qt::SolidLine;
};

struct DisplayFormat {
    enum class Kind { Text, Numeric, DateTime, Boolean };
    Kind kind = Kind::Text;
    QString format;
};

enum class StretchMode { DontStretch, ActualHeight, MaxHeight };

class TextObject : public Object {
public:
    TextObject() : Object(ObjectKind::Text) {}

    QString text() const { return text_; }
    void setText(const QString& t) { text_ = t; }

    QFont font;
    QColor fontColor = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = true;
    bool allowExpressions = true;
    bool hideZeros = false;
    double gapX = 2;
    double gapY = 1;
    Frame frame;
    QColor fill;  // invalid: no fill
    DisplayFormat displayFormat;
    StretchMode stretchMode = StretchMode::DontStretch;
    bool dotMatrix = false;

private:
    QString text_;
};

class LineObject : public Object {
public:
    LineObject() : Object(ObjectKind::Line) {}
    bool diagonal = false;
    Frame frame;
};

class ShapeObject : public Object {
public:
    enum class Shape { Rectangle, RoundRectangle, Ellipse, Triangle, Diamond, Diagonal1, Diagonal2 };
    ShapeObject() : Object(ObjectKind::Shape) {}
    Shape shape = Shape::Rectangle;
    double curve = 0;
    Frame frame;
    QColor fill;
};

class PictureObject : public Object {
public:
    PictureObject() : Object(ObjectKind::Picture) {}
    QString dataSetName;
    QString dataField;
    bool center = false;
    bool stretched = true;
    bool keepAspectRatio = true;
};

class GradientObject : public Object {
public:
    GradientObject() : Object(ObjectKind::Gradient) {}
    QColor startColor = Qt::white;
    QColor endColor = Qt::black;
    bool horizontal = true;
    Frame frame;
};

}  // namespace report
