/*
 * Parses a report template's XML into a ReportTemplate. Reader walks the tree from the root,
 * through its data set and variable lists and its pages, down to the bands and their objects. Each
 * element's attributes are copied into an Attributes whose getters clamp numbers to sane ranges,
 * and one read function per object kind fills that kind's fields. Features that are read but not
 * carried out are recorded in readerNotes, and unknown band or object elements go to
 * skippedObjects. After a page is read, alignObjects places the objects that ask for alignment.
 * Inheritance is resolved before any of this parsing.
 */
#include "report/reader.h"

#include "report/error.h"
#include "report/limits.h"
#include "report/units.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>

namespace report {
namespace {

// Keeps a band or object inside sane bounds whatever the file says, so a damaged template cannot
// ask the layout for a band of a billion pixels.
constexpr double kMaxCoordinate = 100000.0;

// For example, a Left of 2e9 becomes 100000 and one of -5e9 becomes -100000.
double clampCoordinate(double v) {
    return std::clamp(v, -kMaxCoordinate, kMaxCoordinate);
}

class Attributes {
public:
    // Copies the element's attributes into a hash, so that each lookup below is a keyed search by
    // name.
    explicit Attributes(const QXmlStreamAttributes& attrs) {
        for (const auto& a : attrs) values_.insert(a.name().toString(), a.value().toString());
    }
    bool has(QAnyStringView name) const { return values_.contains(name.toString()); }
    QString text(QAnyStringView name, const QString& fallback = QString()) const {
        return values_.value(name.toString(), fallback);
    }
    double number(QAnyStringView name, double fallback) const {
        // An absent attribute returns the fallback without parsing; a present one passes the same
        // fallback on to parseNumber.
        return has(name) ? parseNumber(text(name), fallback) : fallback;
    }
    double coordinate(QAnyStringView name) const { return clampCoordinate(number(name, 0)); }
    bool flag(QAnyStringView name, bool fallback) const {
        return has(name) ? parseBool(text(name), fallback) : fallback;
    }
    int integer(QAnyStringView name, int fallback) const {
        if (!has(name)) return fallback;
        const double v = parseNumber(text(name), fallback);
        // The value is clamped before the conversion to int so that a huge number cannot overflow:
        // "1e12" becomes 1000000.
        return int(std::clamp(v, -1.0e6, 1.0e6));
    }
    // Whether any attribute starts with `prefix` ("Frame.LeftLine.").
    bool hasPrefix(const QString& prefix) const {
        // Linear scan over every attribute; used to tell whether a frame side has any attribute of
        // its own.
        for (auto it = values_.cbegin(); it != values_.cend(); ++it)
            if (it.key().startsWith(prefix)) return true;
        return false;
    }
    // The script handlers named on the element (OnBeforePrint="Memo1OnBeforePrint"), by attribute name.
    std::vector<std::pair<QString, QString>> handlers() const {
        std::vector<std::pair<QString, QString>> out;
        for (auto it = values_.cbegin(); it != values_.cend(); ++it) {
            const QString& key = it.key();
            // The third character must be upper case, so a key like "Only" is not taken for a
            // handler, and a handler with an empty value is left out.
            if (key.size() > 2 && key.startsWith(QLatin1String("On")) && key[2].isUpper() && !it.value().isEmpty())
                out.emplace_back(key, it.value());
        }
        // Hash order is arbitrary; sorting keeps the notes that noteFeatures writes in the same
        // order on every run.
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    QHash<QString, QString> values_;
};

void readGeometry(const Attributes& a, Object& o) {
    // Geometry values go through coordinate, so a missing Left, Top, Width or Height reads as 0.
    o.name = a.text("Name");
    o.left = a.coordinate("Left");
    o.top = a.coordinate("Top");
    o.width = a.coordinate("Width");
    o.height = a.coordinate("Height");
    o.visible = a.flag("Visible", true);
    static const QHash<QString, Object::Align> aligns = {
        {QStringLiteral("baLeft"), Object::Align::Left},     {QStringLiteral("baRight"), Object::Align::Right},
        {QStringLiteral("baTop"), Object::Align::Top},       {QStringLiteral("baBottom"), Object::Align::Bottom},
        {QStringLiteral("baCenter"), Object::Align::Center}, {QStringLiteral("baWidth"), Object::Align::Width},
        {QStringLiteral("baClient"), Object::Align::Client},
    };
    // A missing or unknown Align reads as None, which alignObjects leaves where it is.
    o.align = aligns.value(a.text("Align"), Object::Align::None);
}

// `prefix` is "Font." for the object's own font, "Highlight.Font." for its highlight.
void readFont(const Attributes& a, QFont& font, QColor* color, const QString& prefix = QStringLiteral("Font.")) {
    // Every key is built from the prefix, so the same code reads the object's font and its
    // highlight font. Only attributes that are present change the font passed in.
    const QString name = prefix + QLatin1String("Name"), height = prefix + QLatin1String("Height"),
                  size = prefix + QLatin1String("Size"), style = prefix + QLatin1String("Style"),
                  colorName = prefix + QLatin1String("Color");
    if (a.has(name) && !a.text(name).isEmpty()) font.setFamily(a.text(name));
    if (a.has(height)) {
        // Height is in pixels and usually stored negative, hence abs; 13 px becomes 13 * 72 / 96 =
        // 9.75 pt. A value outside 1 to 1000 keeps the font's current size.
        const double px = std::abs(a.number(height, -13));
        if (px >= 1 && px <= 1000) font.setPointSizeF(px * 72.0 / 96.0);
    } else if (a.has(size)) {
        const double pt = a.number(size, 10);
        if (pt >= 1 && pt <= 1000) font.setPointSizeF(pt);
    }
    if (a.has(style)) {
        // A Style of 5 turns on bold and underline. Each of the four flags is set either way, so
        // an explicit 0 clears all of them.
        const int bits = a.integer(style, 0);
        font.setBold(bits & 1);
        font.setItalic(bits & 2);
        font.setUnderline(bits & 4);
        font.setStrikeOut(bits & 8);
    }
    if (color && a.has(colorName)) *color = colorFromValue(a.text(colorName), Qt::black, Qt::black);
    // A color that could not be parsed falls back to black, so text is never drawn with an invalid
    // color.
    if (color && !color->isValid()) *color = Qt::black;
}

Qt::PenStyle penStyle(const QString& s) {
    if (s == QLatin1String("fsDash")) return Qt::DashLine;
    if (s == QLatin1String("fsDot") || s == QLatin1String("fsAltDot")) return Qt::DotLine;
    if (s == QLatin1String("fsDashDot")) return Qt::DashDotLine;
    if (s == QLatin1String("fsDashDotDot")) return Qt::DashDotDotLine;
    // Any other name, fsDouble among them, draws solid; fsDouble is marked separately through
    // isDouble.
    return Qt::SolidLine;
}

// "15" in most files; newer designers write the set: "[ftLeft,ftRight,ftTop,ftBottom]".
int frameSides(const QString& text) {
    // The numeric form is clamped to 0..15 and masked, so "15" sets all four sides and "99" also
    // reads as 15.
    if (!text.contains(QLatin1String("ft"))) return int(std::clamp(parseNumber(text, 0), 0.0, 15.0)) & 15;
    // In the set form each side is found by substring, so the order and the brackets do not
    // matter.
    int sides = 0;
    if (text.contains(QLatin1String("ftLeft"))) sides |= Frame::Left;
    if (text.contains(QLatin1String("ftRight"))) sides |= Frame::Right;
    if (text.contains(QLatin1String("ftTop"))) sides |= Frame::Top;
    if (text.contains(QLatin1String("ftBottom"))) sides |= Frame::Bottom;
    return sides;
}

// The colour, width and style under `prefix` ("Frame." or "Frame.LeftLine."), over `base`.
FrameLine readFrameLine(const Attributes& a, const QString& prefix, FrameLine line) {
    const QString color = prefix + QLatin1String("Color"), width = prefix + QLatin1String("Width"),
                  style = prefix + QLatin1String("Style");
    // Only attributes that are present override the line passed in; the width stays within 0..100.
    if (a.has(color)) line.color = colorFromValue(a.text(color), Qt::black, Qt::black);
    if (a.has(width)) line.width = std::clamp(a.number(width, 1), 0.0, 100.0);
    if (a.has(style)) {
        line.style = penStyle(a.text(style));
        line.isDouble = a.text(style) == QLatin1String("fsDouble");
    }
    return line;
}

void readFrame(const Attributes& a, Frame& f) {
    // The sides to draw come from Frame.Typ alone; the colour, width and style come from the
    // common Frame.* attributes.
    f.sides = frameSides(a.text("Frame.Typ"));
    const FrameLine common = readFrameLine(a, QStringLiteral("Frame."), FrameLine());
    f.color = common.color;
    f.width = common.width;
    f.style = common.style;
    f.isDouble = common.isDouble;
    static const char* const sideNames[] = {"Frame.LeftLine.", "Frame.RightLine.", "Frame.TopLine.",
                                            "Frame.BottomLine."};
    // Each side starts as a copy of the common line, and a side with any attribute of its own is
    // reread over it.
    std::array<FrameLine, 4> lines;
    bool anySide = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const QString prefix = QLatin1String(sideNames[i]);
        lines[i] = common;
        if (a.hasPrefix(prefix)) {
            lines[i] = readFrameLine(a, prefix, common);
            anySide = true;
        }
    }
    // The per-side array is created only when at least one side differs, so a plain frame keeps
    // sideLines empty. Copies of the Frame share the same const array.
    if (anySide) f.sideLines = std::make_shared<const std::array<FrameLine, 4>>(lines);
}

QColor readFill(const Attributes& a) {
    // Fill.BackColor takes precedence over the older Color attribute; with neither, the result is
    // an invalid color.
    if (a.has("Fill.BackColor")) return colorFromValue(a.text("Fill.BackColor"), Qt::white, QColor());
    if (a.has("Color")) return colorFromValue(a.text("Color"), Qt::white, QColor());
    return QColor();
}

QString dataSetName(const Attributes& a) {
    const QString name = a.text("DataSetName");
    // DataSetName wins; DataSet is used only when DataSetName is empty or missing.
    return name.isEmpty() ? a.text("DataSet") : name;
}

// Rotation as the designer writes it, as 0, 90, 180 or 270 counter-clockwise; nullopt for other angles.
std::optional<int> quarterTurn(const Attributes& a) {
    // -90 % 360 is -90, which becomes 270; 450 becomes 90. A value of 45 leaves a remainder of 45
    // against 90, so the angle is not a quarter turn.
    int degrees = a.integer("Rotation", 0) % 360;
    if (degrees < 0) degrees += 360;
    if (degrees % 90) return std::nullopt;
    return degrees;
}

std::unique_ptr<Object> readText(const Attributes& a, const QFont& pageFont, bool dotMatrix) {
    auto t = std::make_unique<TextObject>();
    readGeometry(a, *t);
    t->dotMatrix = dotMatrix;
    t->font = pageFont;
    // The dot-matrix font is set before readFont, so explicit Font.* attributes still override it.
    if (dotMatrix) {
        t->font = QFont(QStringLiteral("Courier New"));
        t->font.setPointSizeF(12);  // ten characters an inch, the grid of the form
    }
    readFont(a, t->font, &t->fontColor);
    QString text = a.text("Text");
    // Text wins; otherwise the first non-empty alternative in this order is taken.
    for (const char* alt : {"Memo.UTF8W", "Memo.UTF8", "Memo.Text"})
        if (text.isEmpty() && a.has(alt)) text = a.text(alt);
    const QString ds = dataSetName(a);
    const QString field = a.text("DataField");
    // A data binding replaces any literal text: DataSet "Orders" with DataField "Total" becomes
    // [Orders."Total"].
    if (!ds.isEmpty() && !field.isEmpty()) text = QStringLiteral("[%1.\"%2\"]").arg(ds, field);
    // CRLF is replaced before lone CR, so each Windows line end becomes one newline rather than
    // two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t->setText(text);

    // A missing or unknown HAlign is left, and haBlock maps to justified text; VAlign likewise
    // falls back to top.
    Qt::Alignment h = Qt::AlignLeft;
    const QString ha = a.text("HAlign");
    if (ha == QLatin1String("haRight"))
        h = Qt::AlignRight;
    else if (ha == QLatin1String("haCenter"))
        h = Qt::AlignHCenter;
    else if (ha == QLatin1String("haBlock"))
        h = Qt::AlignJustify;
    Qt::Alignment v = Qt::AlignTop;
    const QString va = a.text("VAlign");
    if (va == QLatin1String("vaCenter"))
        v = Qt::AlignVCenter;
    else if (va == QLatin1String("vaBottom"))
        v = Qt::AlignBottom;
    t->alignment = h | v;

    t->wordWrap = a.flag("WordWrap", true);
    t->allowExpressions = a.flag("AllowExpressions", true);
    t->hideZeros = a.flag("HideZeros", false);
    t->gapX = std::clamp(a.number("GapX", 2), 0.0, 1000.0);
    t->gapY = std::clamp(a.number("GapY", 1), 0.0, 1000.0);
    readFrame(a, t->frame);
    t->fill = readFill(a);
    t->allowHtmlTags = a.flag("AllowHTMLTags", false);
    // An angle that is not a quarter turn prints unturned; noteFeatures records that it was not
    // applied.
    t->rotation = quarterTurn(a).value_or(0);
    // Line spacing may be negative, down to -100, while the paragraph gap and the gaps stay
    // non-negative.
    t->lineSpacing = std::clamp(a.number("LineSpacing", kDefaultLineSpacing), -100.0, 1000.0);
    t->paragraphGap = std::clamp(a.number("ParagraphGap", 0), 0.0, 1000.0);
    t->underlines = a.flag("Underlines", false);
    t->clipped = a.flag("Clipped", true);
    // A highlight exists only when its condition has some non-blank text.
    if (a.has("Highlight.Condition") && !a.text("Highlight.Condition").trimmed().isEmpty()) {
        TextObject::Highlight hl;
        hl.condition = a.text("Highlight.Condition").trimmed();
        // Brackets are optional around the condition, as in group conditions.
        if (hl.condition.startsWith(QLatin1Char('[')) && hl.condition.endsWith(QLatin1Char(']')))
            hl.condition = hl.condition.mid(1, hl.condition.size() - 2);
        // The highlight starts from the object's own font and colour, so Highlight.Font.*
        // attributes change only what they name.
        hl.font = t->font;
        hl.fontColor = t->fontColor;
        readFont(a, hl.font, &hl.fontColor, QStringLiteral("Highlight.Font."));
        // The same precedence as readFill; with neither attribute the highlight keeps its default
        // fill.
        if (a.has("Highlight.Fill.BackColor"))
            hl.fill = colorFromValue(a.text("Highlight.Fill.BackColor"), Qt::white, QColor());
        else if (a.has("Highlight.Color"))
            hl.fill = colorFromValue(a.text("Highlight.Color"), Qt::white, QColor());
        t->highlight = std::move(hl);
    }

    const QString kind = a.text("DisplayFormat.Kind");
    // An unknown kind leaves displayFormat.kind at whatever the object starts with.
    if (kind == QLatin1String("fkNumeric"))
        t->displayFormat.kind = DisplayFormat::Kind::Numeric;
    else if (kind == QLatin1String("fkDateTime"))
        t->displayFormat.kind = DisplayFormat::Kind::DateTime;
    else if (kind == QLatin1String("fkBoolean"))
        t->displayFormat.kind = DisplayFormat::Kind::Boolean;
    t->displayFormat.format = a.text("DisplayFormat.FormatStr");
    // The designer leaves the kind out when it is numeric by default only if a format is given.
    if (kind.isEmpty() && !t->displayFormat.format.isEmpty()) t->displayFormat.kind = DisplayFormat::Kind::Numeric;

    const QString stretch = a.text("StretchMode");
    // Any other StretchMode keeps the object's initial stretch mode.
    if (stretch == QLatin1String("smActualHeight"))
        t->stretchMode = StretchMode::ActualHeight;
    else if (stretch == QLatin1String("smMaxHeight"))
        t->stretchMode = StretchMode::MaxHeight;
    return t;
}

std::unique_ptr<Object> readLine(const Attributes& a) {
    auto l = std::make_unique<LineObject>();
    readGeometry(a, *l);
    l->diagonal = a.flag("Diagonal", false);
    readFrame(a, l->frame);
    // A plain Color counts only when Frame.Color is absent, and an unreadable one falls back to
    // black.
    if (!a.has("Frame.Color") && a.has("Color")) l->frame.color = colorFromValue(a.text("Color"), Qt::black, Qt::black);
    if (!l->frame.color.isValid()) l->frame.color = Qt::black;
    return l;
}

std::unique_ptr<Object> readShape(const Attributes& a) {
    auto s = std::make_unique<ShapeObject>();
    readGeometry(a, *s);
    static const QHash<QString, ShapeObject::Shape> shapes = {
        {QStringLiteral("skRectangle"), ShapeObject::Shape::Rectangle},
        {QStringLiteral("skRoundRectangle"), ShapeObject::Shape::RoundRectangle},
        {QStringLiteral("skEllipse"), ShapeObject::Shape::Ellipse},
        {QStringLiteral("skTriangle"), ShapeObject::Shape::Triangle},
        {QStringLiteral("skDiamond"), ShapeObject::Shape::Diamond},
        {QStringLiteral("skDiagonal1"), ShapeObject::Shape::Diagonal1},
        {QStringLiteral("skDiagonal2"), ShapeObject::Shape::Diagonal2},
    };
    // An unknown or missing Shape draws a rectangle; Curve is clamped to 0..1000.
    s->shape = shapes.value(a.text("Shape"), ShapeObject::Shape::Rectangle);
    s->curve = std::clamp(a.number("Curve", 0), 0.0, 1000.0);
    // A shape always draws its outline (Frame.Typ only concerns boxes); clNone is what hides it.
    readFrame(a, s->frame);
    s->fill = readFill(a);
    return s;
}

// A damaged or hostile file cannot make us decode more than this.
constexpr qsizetype kMaxPictureHex = 64 * 1024 * 1024;

// Picture.PropData: a small property stream in hexadecimal, then the picture's own bytes. The stream
// names the picture's class and length; the picture is found by its signature right after it.
QImage storedPicture(const QString& hex) {
    // The cap is checked on hex characters before decoding, so at most half that many bytes are
    // ever allocated.
    if (hex.isEmpty() || hex.size() > kMaxPictureHex) return QImage();
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    static const QByteArray signatures[] = {QByteArray("\x89PNG", 4), QByteArray("\xFF\xD8\xFF", 3), QByteArray("GIF8"),
                                            QByteArray("BM")};
    // The header is a few dozen bytes; a signature further in is part of some other picture's data.
    constexpr qsizetype kHeaderSearch = 300;
    // Signatures are tried in table order and each occurrence within the first 300 bytes is tried
    // in turn, so the first signature whose data decodes wins, even if another signature sits
    // earlier in the bytes.
    for (const QByteArray& signature : signatures) {
        for (qsizetype at = bytes.indexOf(signature); at >= 0 && at <= kHeaderSearch;
             at = bytes.indexOf(signature, at + 1)) {
            // The image is decoded from the signature to the end of the data; a failed decode
            // moves on to the next occurrence.
            QImage image = QImage::fromData(QByteArrayView(bytes).sliced(at));
            if (!image.isNull()) return image;
        }
    }
    return QImage();
}

std::unique_ptr<Object> readPicture(const Attributes& a) {
    auto p = std::make_unique<PictureObject>();
    readGeometry(a, *p);
    p->dataSetName = dataSetName(a);
    p->dataField = a.text("DataField");
    p->center = a.flag("Center", false);
    p->stretched = a.flag("Stretched", true);
    p->keepAspectRatio = a.flag("KeepAspectRatio", true);
    readFrame(a, p->frame);
    if (a.has("Picture.PropData")) p->stored = storedPicture(a.text("Picture.PropData"));
    return p;
}

// The value of HexData: UTF-16LE bytes written in hexadecimal.
QString fromHexUtf16(const QString& hex) {
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    QString out;
    // Two bytes make one UTF-16 unit, low byte first: 41 00 gives 'A'. A trailing odd byte is
    // dropped.
    out.reserve(bytes.size() / 2);
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        out += QChar(char16_t(quint8(bytes[i]) | (quint8(bytes[i + 1]) << 8)));
    return out;
}

std::unique_ptr<Object> readBarcode(const Attributes& a, bool twoDimensional) {
    auto b = std::make_unique<BarcodeObject>();
    readGeometry(a, *b);
    // The default bar type depends on which barcode element this is, and it is used only when
    // BarType is missing.
    b->barType = a.text("BarType", twoDimensional ? QStringLiteral("bcCodeQR") : QStringLiteral("bcCode39"));
    b->text = a.text("Text");
    b->expression = a.text("Expression").trimmed();
    // The expression's brackets are optional and are removed when they enclose it.
    if (b->expression.startsWith(QLatin1Char('[')) && b->expression.endsWith(QLatin1Char(']')))
        b->expression = b->expression.mid(1, b->expression.size() - 2);
    b->dataSetName = dataSetName(a);
    b->dataField = a.text("DataField");
    // Non-empty HexData replaces Text and marks it literal.
    if (!a.text("HexData").isEmpty()) {
        b->text = fromHexUtf16(a.text("HexData"));
        b->textIsLiteral = true;
    }
    b->rotation = quarterTurn(a).value_or(0);
    b->showText = a.flag("ShowText", true);
    b->calcCheckSum = a.flag("CalcCheckSum", false);
    b->errorLevel = a.text("BarProperties.ErrorLevels");
    b->quietZone = a.flag("BarProperties.QuietZone", true);
    b->fill = readFill(a);
    readFrame(a, b->frame);
    return b;
}

std::unique_ptr<Object> readGradient(const Attributes& a) {
    auto g = std::make_unique<GradientObject>();
    readGeometry(a, *g);
    if (a.has("BeginColor")) g->startColor = colorFromValue(a.text("BeginColor"), Qt::white, Qt::white);
    // Color is read after BeginColor, so it wins when both are present.
    if (a.has("Color")) g->startColor = colorFromValue(a.text("Color"), Qt::white, Qt::white);
    if (a.has("EndColor")) g->endColor = colorFromValue(a.text("EndColor"), Qt::white, Qt::black);
    // Colours that could not be parsed fall back to white for either end.
    if (!g->startColor.isValid()) g->startColor = Qt::white;
    if (!g->endColor.isValid()) g->endColor = Qt::white;
    // Only gsVertical gives a vertical gradient; any other or missing Style is horizontal.
    g->horizontal = a.text("Style") != QLatin1String("gsVertical");
    readFrame(a, g->frame);
    return g;
}

std::unique_ptr<Object> readObject(const QString& cls, const Attributes& a, const QFont& pageFont, bool dotMatrix) {
    // Each known class goes to its kind's reader; the dot-matrix memo class forces a dot-matrix
    // text.
    if (cls == QLatin1String("TfrxMemoView") || cls == QLatin1String("TfrxSysMemoView"))
        return readText(a, pageFont, false);
    if (cls == QLatin1String("TfrxDMPMemoView")) return readText(a, pageFont, true);
    if (cls == QLatin1String("TfrxLineView") || cls == QLatin1String("TfrxDMPLineView")) return readLine(a);
    if (cls == QLatin1String("TfrxShapeView")) return readShape(a);
    if (cls == QLatin1String("TfrxPictureView")) return readPicture(a);
    if (cls == QLatin1String("TfrxGradientView")) return readGradient(a);
    if (cls == QLatin1String("TfrxBarCodeView")) return readBarcode(a, false);
    if (cls == QLatin1String("TfrxBarcode2DView")) return readBarcode(a, true);
    (void)dotMatrix;
    // For an unknown class the caller records the element as skipped.
    return nullptr;
}

bool bandKindOf(const QString& cls, BandKind& kind) {
    static const QHash<QString, BandKind> kinds = {
        {QStringLiteral("TfrxReportTitle"), BandKind::ReportTitle},
        {QStringLiteral("TfrxPageHeader"), BandKind::PageHeader},
        {QStringLiteral("TfrxHeader"), BandKind::Header},
        {QStringLiteral("TfrxGroupHeader"), BandKind::GroupHeader},
        {QStringLiteral("TfrxMasterData"), BandKind::MasterData},
        {QStringLiteral("TfrxDetailData"), BandKind::DetailData},
        {QStringLiteral("TfrxSubdetailData"), BandKind::SubdetailData},
        {QStringLiteral("TfrxDataBand4"), BandKind::DataBand4},
        {QStringLiteral("TfrxDataBand5"), BandKind::DataBand5},
        {QStringLiteral("TfrxDataBand6"), BandKind::DataBand6},
        {QStringLiteral("TfrxFooter"), BandKind::Footer},
        {QStringLiteral("TfrxGroupFooter"), BandKind::GroupFooter},
        {QStringLiteral("TfrxReportSummary"), BandKind::ReportSummary},
        {QStringLiteral("TfrxPageFooter"), BandKind::PageFooter},
        {QStringLiteral("TfrxChild"), BandKind::Child},
    };
    // On an unknown class kind is left untouched and false is returned.
    auto it = kinds.constFind(cls);
    if (it == kinds.constEnd()) return false;
    kind = *it;
    return true;
}

// Whether two objects share a row (their heights overlap) or a column (their widths overlap). A line
// of no height or width still occupies its one pixel.
bool shareRow(const Object& a, const Object& b) {
    // The overlap is strict: a box at top 10 with height 10 and one at top 20 only touch, so 10 <
    // 25 holds but 20 < 20 fails and they do not share a row.
    return a.top < b.top + std::max(b.height, 1.0) && b.top < a.top + std::max(a.height, 1.0);
}
bool shareColumn(const Object& a, const Object& b) {
    return a.left < b.left + std::max(b.width, 1.0) && b.left < a.left + std::max(a.width, 1.0);
}

// Lays out the objects of a band that ask for it (Align), in their order: each takes its place in the
// room that the aligned objects before it left in its own row (left and right) or column (top and
// bottom), so a designer's grid of several rows keeps its rows.
void alignObjects(Band& band, double bandWidth) {
    // Holds the objects already placed. An object is pushed after its own move, so later objects
    // measure against its final position.
    std::vector<const Object*> aligned;
    for (const auto& o : band.objects) {
        if (o->align == Object::Align::None) continue;
        // The room starts as the whole band and is narrowed by earlier aligned objects that share
        // a row or column.
        double left = 0, right = bandWidth, top = 0, bottom = band.height;
        for (const Object* p : aligned) {
            if (shareRow(*p, *o)) {
                // Example: band width 500, A is Left with width 100, B is Right with width 50. A
                // ends at 100, B moves to 450, and a Client object in the same row gets left 100
                // and width 350.
                if (p->align == Object::Align::Left) left = std::max(left, p->left + p->width);
                if (p->align == Object::Align::Right) right = std::min(right, p->left);
            }
            if (shareColumn(*p, *o)) {
                if (p->align == Object::Align::Top) top = std::max(top, p->top + p->height);
                if (p->align == Object::Align::Bottom) bottom = std::min(bottom, p->top);
            }
        }
        // Center and Width ignore the room left by others. Because only Left, Right, Top and
        // Bottom narrow the room, they do not narrow it for later objects either.
        switch (o->align) {
            case Object::Align::None:
                break;
            case Object::Align::Left:
                o->left = left;
                break;
            case Object::Align::Right:
                o->left = right - o->width;
                break;
            case Object::Align::Top:
                o->top = top;
                break;
            case Object::Align::Bottom:
                o->top = bottom - o->height;
                break;
            case Object::Align::Center:
                o->left = (bandWidth - o->width) / 2;
                break;
            case Object::Align::Width:
                o->left = 0;
                o->width = bandWidth;
                break;
            case Object::Align::Client:
                o->left = left;
                o->top = top;
                // When earlier objects overlap the room, the size is clamped at zero rather than
                // going negative.
                o->width = std::max(0.0, right - left);
                o->height = std::max(0.0, bottom - top);
                break;
        }
        aligned.push_back(o.get());
    }
}

// A script that only has the designer's empty main block does nothing, so skipping it changes nothing.
bool isEmptyScript(QString script) {
    // Whitespace is removed first, so "begin\n\nend." counts as empty, as does a script with no
    // text.
    script.remove(QRegularExpression(QStringLiteral("\\s")));
    return script.isEmpty() || script.compare(QLatin1String("beginend."), Qt::CaseInsensitive) == 0;
}

bool isBandOrObjectElement(const QString& cls) {
    // Only elements with this prefix are reported as skipped; anything else is skipped silently.
    return cls.startsWith(QLatin1String("Tfrx"));
}

// Reads one template in one pass: read points template_ at its local result, and the note helpers
// write through it while the reading lasts.
class Reader {
public:
    Reader(const QByteArray& xml, const QString& source) : xml_(xml), source_(source) {}

    ReportTemplate read() {
        ReportTemplate t;
        template_ = &t;
        // False here means the document has no start element or the XML is broken; fail tells the
        // two apart.
        if (!xml_.readNextStartElement()) fail();
        if (xml_.name() != QLatin1String("TfrxReport"))
            throw Error(QStringLiteral("%1, line %2: not a report template (root element %3)")
                            .arg(source_)
                            .arg(xml_.lineNumber())
                            .arg(xml_.name().toString()));
        readRoot(t);
        // Anything after the root must still be well-formed.
        while (!xml_.atEnd()) xml_.readNext();
        if (xml_.hasError()) fail();
        return t;
    }

private:
    [[noreturn]] void fail() {
        // Every error names the source and the reader's current line, so the file can be found and
        // fixed.
        const QString why = xml_.hasError() ? xml_.errorString() : QStringLiteral("no root element");
        throw Error(QStringLiteral("%1, line %2: %3").arg(source_).arg(xml_.lineNumber()).arg(why));
    }

    [[noreturn]] void tooManyObjects(const QString& holder) {
        throw Error(QStringLiteral("%1, line %2: %3 holds more than %4 objects, the most a band or page may hold")
                        .arg(source_)
                        .arg(xml_.lineNumber())
                        .arg(holder.isEmpty() ? QStringLiteral("(unnamed)") : holder)
                        .arg(limits::kObjectsPerBand));
    }

    void skip() {
        // Consumes the rest of the current element, children included. Each child loop relies on
        // this, so that the next readNextStartElement reaches a sibling rather than a child.
        xml_.skipCurrentElement();
        if (xml_.hasError()) fail();
    }

    void readRoot(ReportTemplate& t) {
        const Attributes a(xml_.attributes());
        // The script is only noted, never executed; an empty designer stub makes no note.
        if (!isEmptyScript(a.text("ScriptText.Text")))
            t.readerNotes << QStringLiteral("the report's script is not run");
        noteFeatures(QStringLiteral("Report"), a);
        t.printOptions.printer = a.text("PrintOptions.Printer", QStringLiteral("Default"));
        // An explicit empty Printer is also treated as Default.
        if (t.printOptions.printer.isEmpty()) t.printOptions.printer = QStringLiteral("Default");
        t.printOptions.showDialog = a.flag("PrintOptions.ShowDialog", true);
        t.printOptions.modal = a.flag("PreviewOptions.Modal", true);
        t.dotMatrixReport = a.flag("DotMatrixReport", false);
        // Unknown children of the root are skipped whole, with no note.
        while (xml_.readNextStartElement()) {
            const auto name = xml_.name();
            if (name == QLatin1String("Datasets"))
                readItems(t, true);
            else if (name == QLatin1String("Variables"))
                readItems(t, false);
            else if (name == QLatin1String("TfrxReportPage"))
                readPage(t, false);
            else if (name == QLatin1String("TfrxDMPPage"))
                readPage(t, true);
            else
                skip();
        }
        if (xml_.hasError()) fail();
    }

    void readItems(ReportTemplate& t, bool dataSets) {
        // Children other than item are skipped too. A repeated data set name is kept once;
        // variables are not deduplicated.
        while (xml_.readNextStartElement()) {
            if (xml_.name() == QLatin1String("item")) {
                const Attributes a(xml_.attributes());
                if (dataSets) {
                    const QString n = dataSetName(a);
                    if (!n.isEmpty() && !t.dataSetNames.contains(n)) t.dataSetNames << n;
                } else {
                    const QString n = a.text("Name");
                    // A name that starts with a blank is a category heading in the designer.
                    if (!n.isEmpty() && !n.startsWith(QLatin1Char(' '))) t.variables.push_back({n, a.text("Value")});
                }
            }
            skip();
        }
        if (xml_.hasError()) fail();
    }

    void readPage(ReportTemplate& t, bool dotMatrix) {
        const Attributes a(xml_.attributes());
        auto page = std::make_unique<Page>();
        page->name = a.text("Name");
        page->dotMatrix = dotMatrix || t.dotMatrixReport;
        // The defaults in millimetres are 210 x 297 for PaperSize 9 and any unlisted code; codes
        // 1, 8 and 11 switch to the sizes below.
        double w = 210, h = 297;
        switch (a.integer("PaperSize", 9)) {
            case 1:
                w = 215.9;
                h = 279.4;
                break;
            case 8:
                w = 297;
                h = 420;
                break;
            case 11:
                w = 148;
                h = 210;
                break;
            default:
                break;
        }
        // An explicit PaperWidth already describes the turned sheet, so the defaults are swapped
        // only without one: landscape with PaperSize 9 gives 297 x 210.
        if (a.text("Orientation") == QLatin1String("poLandscape") && !a.has("PaperWidth")) std::swap(w, h);
        page->landscape = a.text("Orientation") == QLatin1String("poLandscape");
        // Paper sizes are clamped to 1..5000 mm and margins to 0..1000 mm.
        page->paperWidth = std::clamp(a.number("PaperWidth", w), 1.0, 5000.0);
        page->paperHeight = std::clamp(a.number("PaperHeight", h), 1.0, 5000.0);
        page->leftMargin = std::clamp(a.number("LeftMargin", 10), 0.0, 1000.0);
        page->rightMargin = std::clamp(a.number("RightMargin", 10), 0.0, 1000.0);
        page->topMargin = std::clamp(a.number("TopMargin", 10), 0.0, 1000.0);
        page->bottomMargin = std::clamp(a.number("BottomMargin", 10), 0.0, 1000.0);
        page->printIfEmpty = a.flag("PrintIfEmpty", true);
        page->endlessHeight = a.flag("EndlessHeight", false);
        page->printOnPreviousPage = a.flag("PrintOnPreviousPage", false);
        page->titleBeforeHeader = a.flag("TitleBeforeHeader", true);
        page->visible = a.flag("Visible", true);
        // The page font starts as 10-point Arial; the page's own Font.* attributes change it, and
        // texts begin from it.
        page->font = QFont(QStringLiteral("Arial"));
        page->font.setPointSizeF(10);
        readFont(a, page->font, nullptr);
        noteFeatures(page->name, a);

        while (xml_.readNextStartElement()) {
            const QString cls = xml_.name().toString();
            const Attributes ca(xml_.attributes());
            BandKind kind;
            // readBand reads the band's children up to its end tag itself, so skipping here would
            // consume a sibling.
            if (bandKindOf(cls, kind)) {
                page->bands.push_back(readBand(kind, ca, page->font, page->dotMatrix));
                continue;  // readBand consumed the element
            }
            // An object is read from its attributes only; the skip below discards its children.
            if (auto o = readObject(cls, ca, page->font, page->dotMatrix)) {
                noteFeatures(*o, ca);
                // The check comes before the push, so the page may hold exactly kObjectsPerBand
                // objects and the next one throws.
                if (page->objects.size() >= size_t(limits::kObjectsPerBand)) tooManyObjects(page->name);
                page->objects.push_back(std::move(o));
            } else {
                noteSkipped(cls, ca);
            }
            skip();
        }
        if (xml_.hasError()) fail();
        // Printable width is the paper width less both margins, converted from millimetres to
        // pixels.
        const double printable = mmToPx(page->paperWidth - page->leftMargin - page->rightMargin);
        // Alignment runs once every band is read; a band without a positive width of its own uses
        // the printable width.
        for (const auto& band : page->bands) alignObjects(*band, band->width > 0 ? band->width : printable);
        t.pages.push_back(std::move(page));
    }

    // What an element asks for that is not done, named by the element: script handlers, several columns.
    void noteFeatures(const QString& name, const Attributes& a) {
        // Notes only: handlers are listed in sorted attribute order, and Columns above 1 is
        // reported because output stays in one column.
        const QString who = name.isEmpty() ? QStringLiteral("(unnamed)") : name;
        for (const auto& [event, handler] : a.handlers())
            template_->readerNotes << QStringLiteral("%1: %2 handler %3 is not run").arg(who, event, handler);
        if (a.integer("Columns", 1) > 1)
            template_->readerNotes
                << QStringLiteral("%1: Columns %2 is not applied; printed in one column").arg(who, a.text("Columns"));
    }

    // The same for an object, with what its kind cannot do.
    void noteFeatures(const Object& o, const Attributes& a) {
        noteFeatures(o.name, a);
        const QString who = o.name.isEmpty() ? QStringLiteral("(unnamed)") : o.name;
        // Text and barcodes turn by quarter turns, so only other angles are noted for them; other
        // kinds note any angle that is not a multiple of 360, so Rotation 90 on a line is noted
        // but 360 is not.
        const bool turns = o.kind() == ObjectKind::Text || o.kind() == ObjectKind::Barcode;
        if (a.has("Rotation") && (turns ? !quarterTurn(a) : a.integer("Rotation", 0) % 360 != 0))
            template_->readerNotes << QStringLiteral("%1: Rotation %2 is not applied").arg(who, a.text("Rotation"));
        // CharSpacing is reported only for texts, and only when it is non-zero.
        if (o.kind() == ObjectKind::Text && a.number("CharSpacing", 0) != 0)
            template_->readerNotes
                << QStringLiteral("%1: CharSpacing %2 is not applied").arg(who, a.text("CharSpacing"));
    }

    void noteSkipped(const QString& cls, const Attributes& a) {
        if (isBandOrObjectElement(cls)) template_->skippedObjects.emplace_back(a.text("Name"), cls);
    }

    std::unique_ptr<Band> readBand(BandKind kind, const Attributes& a, const QFont& pageFont, bool dotMatrix) {
        auto band = std::make_unique<Band>(kind);
        readGeometry(a, *band);
        // A negative height is read as zero.
        band->height = std::max(0.0, band->height);
        band->dataSetName = dataSetName(a);
        band->hasRowCount = a.has("RowCount");
        // A missing RowCount reads as 1; the value is clamped to 0..kRowCount, and a note is added
        // only when the file asked for more.
        band->rowCount = std::clamp(a.integer("RowCount", 1), 0, limits::kRowCount);
        if (band->hasRowCount && parseNumber(a.text("RowCount"), 0) > limits::kRowCount)
            template_->readerNotes << QStringLiteral("%1: RowCount %2 is cut to %3 rows")
                                          .arg(band->name.isEmpty() ? QStringLiteral("(unnamed)") : band->name,
                                               a.text("RowCount"))
                                          .arg(limits::kRowCount);
        band->condition = a.text("Condition");
        band->filter = a.text("Filter").trimmed();
        band->childName = a.text("Child");
        band->stretched = a.flag("Stretched", false);
        band->startNewPage = a.flag("StartNewPage", false);
        band->printOnFirstPage = a.flag("PrintOnFirstPage", true);
        band->reprintOnNewPage = a.flag("ReprintOnNewPage", false);
        band->printIfDetailEmpty = a.flag("PrintIfDetailEmpty", false);
        // Only group headers can reset page numbers; the attribute is ignored on every other band
        // kind.
        band->resetPageNumbers = kind == BandKind::GroupHeader && a.flag("ResetPageNumbers", false);
        noteFeatures(band->name, a);
        // Nested band elements are not read here: readObject returns null for them, so they are
        // recorded as skipped and consumed by skip.
        while (xml_.readNextStartElement()) {
            const QString cls = xml_.name().toString();
            const Attributes ca(xml_.attributes());
            if (auto o = readObject(cls, ca, pageFont, dotMatrix)) {
                noteFeatures(*o, ca);
                // Same limit as for a page: the band may hold exactly kObjectsPerBand objects.
                if (band->objects.size() >= size_t(limits::kObjectsPerBand)) tooManyObjects(band->name);
                band->objects.push_back(std::move(o));
            } else {
                noteSkipped(cls, ca);
            }
            skip();
        }
        if (xml_.hasError()) fail();
        return band;
    }

    QXmlStreamReader xml_;
    QString source_;
    ReportTemplate* template_ = nullptr;
};

}  // namespace

ReportTemplate TemplateReader::readFile(const QString& path) {
    QFile f(path);
    // Failure to open the file throws with the system's reason; parents are looked up in the same
    // folder.
    if (!f.open(QIODevice::ReadOnly)) throw Error(QStringLiteral("%1: cannot be read (%2)").arg(path, f.errorString()));
    const QDir folder = QFileInfo(path).absoluteDir();
    const ParentLoader parents = [folder](const QString& fileName) -> std::optional<QByteArray> {
        // Templates made on Windows name their parents without minding the letter case.
        QString found = folder.exists(fileName) ? fileName : QString();
        if (found.isEmpty())
            for (const QString& entry : folder.entryList(QDir::Files))
                if (entry.compare(fileName, Qt::CaseInsensitive) == 0) found = entry;
        QFile parent(folder.filePath(found));
        // found is tested first, so an empty name is never opened; a parent that is missing or
        // unreadable yields nullopt.
        if (found.isEmpty() || !parent.open(QIODevice::ReadOnly)) return std::nullopt;
        return parent.readAll();
    };
    return readData(f.readAll(), path, parents);
}

ReportTemplate TemplateReader::readData(const QByteArray& xml, const QString& sourceName, const ParentLoader& parents) {
    // Parent templates are merged into the XML first, and the merged document is then parsed once
    // under sourceName.
    return Reader(resolveInheritance(xml, sourceName, parents), sourceName).read();
}

}  // namespace report
