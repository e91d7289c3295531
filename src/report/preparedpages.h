#pragma once

#include "report/barcode.h"
#include "report/htmltext.h"
#include "report/objects.h"

#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <variant>
#include <vector>

namespace report {

// What preparation produces and what every output draws. Coordinates are pixels at 96 per inch from
// the top-left corner of the sheet (margins included).

struct TextItem {
    QRectF rect;
    QString text;
    QFont font;
    QColor color;
    Qt::Alignment alignment;
    bool wordWrap = true;
    double gapX = 2;
    double gapY = 1;
    Frame frame;
    QColor fill;
    QString objectName;
    QString bandName;
    std::vector<TextRun> runs;    // styled stretches of `text` (a text that allows style tags)
    int rotation = 0;             // counter-clockwise; at 90 and 270 the text runs across the box's height
    double extraLineSpacing = 0;  // pixels added between lines to the font's own spacing (may be negative)
    double paragraphGap = 0;      // indent of each paragraph's first line
    bool underlines = false;
    bool clipped = true;

    // Whether the lines need laying out one by one rather than drawing the text whole.
    bool laidOutByLine() const { return !runs.empty() || extraLineSpacing != 0 || paragraphGap != 0 || underlines; }
};

struct LineItem {
    QLineF line;
    Frame pen;
    QString objectName;
};

struct ShapeItem {
    QRectF rect;
    ShapeObject::Shape shape = ShapeObject::Shape::Rectangle;
    double curve = 0;
    Frame frame;
    QColor fill;
    QString objectName;
};

struct PictureItem {
    QRectF rect;
    QImage image;
    bool center = false;
    bool stretched = true;
    bool keepAspectRatio = true;
    QString objectName;
    Frame frame;
};

struct BarcodeItem {
    QRectF rect;
    QString value;  // what the symbol holds; empty when the value could not be drawn
    QString barType;
    int rotation = 0;
    Symbol symbol;  // laid out in the unrotated box (the rect's size, swapped at 90 and 270)
    QColor color = Qt::black;
    QColor fill;
    Frame frame;
    QString objectName;
};

struct GradientItem {
    QRectF rect;
    QColor startColor;
    QColor endColor;
    bool horizontal = true;
    Frame frame;
    QString objectName;
};

using PreparedItem = std::variant<TextItem, LineItem, ShapeItem, PictureItem, GradientItem, BarcodeItem>;

// Moves an item by (dx, dy): a line by its two ends, everything else by its box.
void translateItem(PreparedItem& item, double dx, double dy);
// The lowest point an item reaches.
double itemBottom(const PreparedItem& item);

struct PreparedPage {
    QSizeF sizeMm;  // paper size
    std::vector<PreparedItem> items;

    QSizeF sizePx() const;
    // Texts of the page in print order, for tests and text searches.
    std::vector<const TextItem*> texts() const;
    const TextItem* findText(const QString& text) const;          // the first item whose text equals `text`
    const TextItem* findObject(const QString& objectName) const;  // the first text item of that object
};

using PreparedPages = std::vector<PreparedPage>;

}  // namespace report
