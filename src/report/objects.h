#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace report {

enum class ObjectKind { Page, Band, Text, Line, Shape, Picture, Gradient, Barcode };

// Anything a template names: pages, bands and the objects on them. Positions are pixels at 96 per
// inch, relative to the band (or to the printable area for objects placed straight on a page).
class Object {
public:
    explicit Object(ObjectKind kind) : kind_(kind) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectKind kind() const { return kind_; }

    // Where an object stands in its band when the band lays it out (Align): none keeps its position.
    enum class Align { None, Left, Right, Top, Bottom, Center, Width, Client };

    QString name;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool visible = true;
    Align align = Align::None;

    QRectF rect() const { return QRectF(left, top, width, height); }
    bool isVisible() const { return visible; }
    void setVisible(bool v) { visible = v; }

private:
    ObjectKind kind_;
};

// One line of a frame. An invalid colour (clNone) draws nothing.
struct FrameLine {
    QColor color = Qt::black;
    double width = 1;
    Qt::PenStyle style = Qt::SolidLine;
    bool isDouble = false;  // two thin lines
};

struct Frame {
    enum Side { Left = 1, Right = 2, Top = 4, Bottom = 8 };
    int sides = 0;
    double width = 1;
    QColor color = Qt::black;  // invalid: no line (clNone)
    Qt::PenStyle style = Qt::SolidLine;
    bool isDouble = false;
    // Left, right, top and bottom lines, when a template sets any side apart from the rest; shared
    // between the items a frame is copied into.
    std::shared_ptr<const std::array<FrameLine, 4>> sideLines;

    FrameLine line(Side side) const;
    FrameLine common() const { return {color, width, style, isDouble}; }
};

// The designer's line spacing when a template names none: the font's own line spacing stands for it, and
// a template's LineSpacing adds or takes away the difference.
inline constexpr double kDefaultLineSpacing = 2;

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
    bool allowHtmlTags = false;
    int rotation = 0;                          // 0, 90, 180 or 270, counter-clockwise
    double lineSpacing = kDefaultLineSpacing;  // pixels between lines
    double paragraphGap = 0;                   // indent of each paragraph's first line, in pixels
    bool underlines = false;                   // a ruled line under every line, down to the bottom
    bool clipped = true;                       // false: text past the edges still prints

    // The font and fill a row takes when the condition holds (alternating shades, amounts in red).
    struct Highlight {
        QString condition;  // an expression, without brackets
        QFont font;
        QColor fontColor;
        QColor fill;  // invalid: the object's own fill
    };
    std::optional<Highlight> highlight;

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
    QImage stored;  // a picture kept inside the template (a logo)
    bool center = false;
    bool stretched = true;
    bool keepAspectRatio = true;
    Frame frame;
};

class GradientObject : public Object {
public:
    GradientObject() : Object(ObjectKind::Gradient) {}
    QColor startColor = Qt::white;
    QColor endColor = Qt::black;
    bool horizontal = true;
    Frame frame;
};

// A linear or 2D barcode. The value comes from a field, an expression or the text (with [...] inside).
class BarcodeObject : public Object {
public:
    BarcodeObject() : Object(ObjectKind::Barcode) {}
    QString barType;  // bcCodeEAN13, bcCode128, bcCode_2_5_interleaved, bcCodeQR...
    QString text;
    bool textIsLiteral = false;  // the value came as HexData: no [...] inside it
    QString expression;
    QString dataSetName;
    QString dataField;
    int rotation = 0;  // 0, 90, 180 or 270, counter-clockwise
    bool showText = true;
    bool calcCheckSum = false;
    QString errorLevel;  // 2D: ecL, ecM, ecQ, ecH
    bool quietZone = true;
    QColor color = Qt::black;
    QColor fill;
    Frame frame;
};

}  // namespace report
