// What templates made elsewhere draw: stored pictures, shape outlines and frames, style tags and
// barcodes, checked on the drawn pixels (barcodes read back by a scanner program).
#include "helpers.h"
#include "report/painter.h"
#include "report/pdfoutput.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

using namespace report;
using namespace testing_report;

namespace {

// The zero margins put every object's Left and Top straight onto the page, so the pixel positions
// checked below are the object's own coordinates times the render scale.
const char* kDrawingPage =
    R"(PaperWidth="100" PaperHeight="60" PaperSize="256" LeftMargin="0" RightMargin="0" TopMargin="0" BottomMargin="0")";

// Wraps the objects in one report title at the top of the page; the first arg fills %1 with the
// objects and the second fills %2 with the height, 200 unless a test asks for more room.
QString title(const QString& objects, int height = 200) {
    return QStringLiteral(
               R"(<TfrxReportTitle Name="Titulo" Left="0" Top="0" Width="378" Height="%2">%1</TfrxReportTitle>)")
        .arg(objects)
        .arg(height);
}

// Draws the page onto an image scale times its pixel size, so a page point (x, y) lands at
// (x*scale, y*scale). For example, a shape at Left 20, Width 100, drawn at scale 2, spans x 40 to
// 240: x 40 is its left side and x 140 its centre.
QImage render(const PreparedPage& page, double scale) {
    const QSizeF px = page.sizePx() * scale;
    QImage image(px.toSize(), QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels; filling with white gives every spot that nothing
    // draws on a known colour for the checks.
    image.fill(Qt::white);
    QPainter p(&image);
    paintPageScaled(p, page, scale);
    // Ends painting before the image is returned, so every stroke is in the pixels the caller
    // reads.
    p.end();
    return image;
}

// Compares the sum of the three channel differences, ignoring alpha. For example, pure red against
// (230, 20, 20) differs by 25+20+20 = 65: that fails at the default 60 but passes at 150.
bool near(QColor a, QColor b, int tolerance = 60) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= tolerance;
}

// Fixture that loads one title band on the drawing page and prepares it; files is a member so
// derived tests can load templates of their own through it, as Barcodes does.
class Drawing : public ::testing::Test {
protected:
    std::unique_ptr<Report> prepare(const QString& objects, int height = 200) {
        auto r = files.load(reportXml(title(objects, height), kDrawingPage));
        r->prepare();
        return r;
    }
    TemplateFiles files;
};

// ---- stored pictures ----

QByteArray encoded(const char* format) {
    // A 6 x 4 blue picture, which is what every case except GIF expects to decode.
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 255));
    if (QByteArray(format) == "GIF") {
        // Qt reads GIF but does not write it: a 1x1 red picture written by hand.
        return QByteArray::fromHex(
            "47494638396101000100800000ff000000000021f90400000000002c00000000010001000002024401003b");
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Writes the low four bytes of n, least significant first; for example 300 becomes 2C 01 00 00,
// and anything above 32 bits is dropped.
QByteArray le32(qsizetype n) {
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i) b[i] = char((n >> (8 * i)) & 0xFF);
    return b;
}

// The two property streams designers write: class name then length, or "Data", length and class name.
QString propData(const QByteArray& picture, const QByteArray& shortName, const QByteArray& className, bool dataForm) {
    // The data form's length counts the class-name length byte and the class name as well as the
    // picture, because both sit between the length and the picture. The short form counts only the
    // picture. Each name is written after a single length byte, so names must stay under 256
    // bytes.
    QByteArray stream;
    if (dataForm) {
        stream += char(4) + QByteArray("Data") + char(0x0A) + le32(picture.size() + 1 + className.size());
        stream += char(className.size()) + className;
    } else {
        stream += char(shortName.size()) + shortName + char(0x0A) + le32(picture.size());
    }
    stream += picture;
    // Templates store the stream as upper-case hexadecimal text, so the bytes are turned into that
    // before they go into the attribute.
    return QString::fromLatin1(stream.toHex().toUpper());
}

// size and color are what the decoded picture must have; shortName is used only in the short form
// and className only in the data form.
struct PictureCase {
    const char* name;
    const char* format;
    const char* shortName;
    const char* className;
    bool dataForm;
    QSize size;
    QColor color;
};

class StoredPictures : public Drawing, public ::testing::WithParamInterface<PictureCase> {};

// At scale 2 the picture's box (10, 10, 60 x 40) covers x 20 to 140 and y 20 to 100. So (40, 40)
// lies inside the picture, and (20, 60) lies on the box's left edge, where the frame is drawn. The
// tolerance of 150 there allows for an antialiased line.
TEST_P(StoredPictures, AreDecodedFromTheTemplate) {
    const PictureCase& c = GetParam();
    const QString hex = propData(encoded(c.format), c.shortName, c.className, c.dataForm);
    auto r = prepare(QStringLiteral(R"(<TfrxPictureView Name="Logo" Left="10" Top="10" Width="60" Height="40" )"
                                    R"(Frame.Typ="15" Picture.PropData="%1"/>)")
                         .arg(hex));
    const auto& items = r->preparedPages()[0].items;
    // Only one item is expected, so the frame is drawn as part of the picture item and not as an
    // item of its own.
    ASSERT_EQ(items.size(), 1u);
    const auto* pic = std::get_if<PictureItem>(&items[0]);
    ASSERT_NE(pic, nullptr);
    ASSERT_FALSE(pic->image.isNull());
    EXPECT_EQ(pic->image.size(), c.size);
    // The tolerance of 30 leaves room for JPEG, which does not keep colours exactly.
    EXPECT_TRUE(near(pic->image.pixelColor(0, 0), c.color, 30)) << pic->image.pixelColor(0, 0).name().toStdString();
    // Drawn inside its frame.
    const QImage page = render(r->preparedPages()[0], 2);
    EXPECT_TRUE(near(page.pixelColor(40, 40), c.color, 60)) << page.pixelColor(40, 40).name().toStdString();
    EXPECT_TRUE(near(page.pixelColor(20, 60), Qt::black, 150));  // the frame's left side
}

INSTANTIATE_TEST_SUITE_P(
    MadeElsewhere, StoredPictures,
    ::testing::Values(PictureCase{"Png", "PNG", "PNG", "TPNGObject", false, QSize(6, 4), QColor(0, 0, 255)},
                      PictureCase{"PngDataForm", "PNG", "PNG", "TPNGObject", true, QSize(6, 4), QColor(0, 0, 255)},
                      PictureCase{"Jpeg", "JPEG", "JPEG", "TJPEGImage", true, QSize(6, 4), QColor(0, 0, 255)},
                      PictureCase{"Bmp", "BMP", "BMP", "TBitmap", true, QSize(6, 4), QColor(0, 0, 255)},
                      PictureCase{"BmpShortForm", "BMP", "BMP", "TBitmap", false, QSize(6, 4), QColor(0, 0, 255)},
                      PictureCase{"Gif", "GIF", "GIF", "TGIFImage", false, QSize(1, 1), QColor(255, 0, 0)}),
    [](const auto& param) { return std::string(param.param.name); });

// A picture whose stored bytes do not decode still yields a PictureItem, with a null image, and
// the text after it is still printed. items[0] is read as the picture because it is the band's
// first object.
TEST_F(Drawing, DamagedStoredPictureDrawsNothingAndKeepsThePage) {
    auto r = prepare(
        R"(<TfrxPictureView Name="Logo" Left="0" Top="0" Width="60" Height="40" Picture.PropData="03504E470A0500000089504E47FF"/>
                        <TfrxMemoView Name="T" Left="0" Top="50" Width="100" Height="18" Text="ainda aqui"/>)");
    ASSERT_NE(r->preparedPages()[0].findText("ainda aqui"), nullptr);
    const auto* pic = std::get_if<PictureItem>(&r->preparedPages()[0].items[0]);
    ASSERT_NE(pic, nullptr);
    EXPECT_TRUE(pic->image.isNull());
}

// ---- shapes and frames ----

struct OutlineCase {
    const char* name;
    const char* attributes;
    QColor edge;    // at the middle of the left side
    QColor inside;  // at the centre
};

class ShapeOutlines : public Drawing, public ::testing::WithParamInterface<OutlineCase> {};

// At scale 2 the shape spans x 40 to 240 and y 40 to 160, so (40, 100) is the middle of its left
// side and (140, 100) its centre.
TEST_P(ShapeOutlines, FollowTheFrameColourWhateverTheSides) {
    auto r = prepare(QStringLiteral(R"(<TfrxShapeView Name="S" Left="20" Top="20" Width="100" Height="60" %1/>)")
                         .arg(QString::fromUtf8(GetParam().attributes)));
    const QImage image = render(r->preparedPages()[0], 2);
    EXPECT_TRUE(near(image.pixelColor(40, 100), GetParam().edge)) << image.pixelColor(40, 100).name().toStdString();
    EXPECT_TRUE(near(image.pixelColor(140, 100), GetParam().inside)) << image.pixelColor(140, 100).name().toStdString();
}

// The cases check that an outline is drawn with or without a frame type, and that it is black when
// no colour is given. In the case whose expected edge and centre are both green, only the fill
// shows at both points.
INSTANTIATE_TEST_SUITE_P(
    MadeElsewhere, ShapeOutlines,
    ::testing::Values(OutlineCase{"NoFrameTypeStillOutlined", R"(Frame.Color="255" Frame.Width="4")", Qt::red,
                                  Qt::white},
                      OutlineCase{"FrameTypeZeroStillOutlined", R"(Frame.Typ="0" Frame.Color="255" Frame.Width="4")",
                                  Qt::red, Qt::white},
                      OutlineCase{"DefaultOutlineIsBlack", R"(Frame.Width="4")", Qt::black, Qt::white},
                      OutlineCase{"ClNoneHasNoOutline",
                                  R"(Frame.Typ="15" Frame.Color="536870911" Frame.Width="4" Fill.BackColor="65280")",
                                  Qt::green, Qt::green},
                      OutlineCase{"EllipseOutlined", R"(Shape="skEllipse" Frame.Color="16711680" Frame.Width="4")",
                                  Qt::blue, Qt::white}),
    [](const auto& param) { return std::string(param.param.name); });

// Same geometry as the outlines: right side at (240, 100), top at (140, 40), bottom at (140, 160).
// The right and top lines are only 2 wide and antialiased, hence the loose tolerance of 200. The
// bottom must stay white because its colour value draws no line there.
TEST_F(Drawing, EachSideOfAFrameTakesItsOwnLine) {
    auto r = prepare(R"(<TfrxMemoView Name="M" Left="20" Top="20" Width="100" Height="60" Frame.Typ="15" Frame.Width="2"
                          Frame.LeftLine.Color="255" Frame.LeftLine.Width="4" Frame.BottomLine.Color="536870911"/>)");
    const QImage image = render(r->preparedPages()[0], 2);
    EXPECT_TRUE(near(image.pixelColor(40, 100), Qt::red)) << "left";
    EXPECT_TRUE(near(image.pixelColor(240, 100), Qt::black, 200)) << "right";
    EXPECT_TRUE(near(image.pixelColor(140, 40), Qt::black, 200)) << "top";
    EXPECT_TRUE(near(image.pixelColor(140, 160), Qt::white)) << "bottom: clNone";
}

TEST_F(Drawing, DoubleFrameIsTwoLinesWithAGap) {
    auto r = prepare(R"(<TfrxMemoView Name="M" Left="20" Top="20" Width="100" Height="60" Frame.Typ="4" Frame.Width="4"
                          Frame.Style="fsDouble"/>)");
    const QImage image = render(r->preparedPages()[0], 4);
    // At four times: the outer line on the edge (y 80), a gap, the inner line six pixels below the edge.
    auto dark = [&](int y) { return image.pixelColor(280, y).lightness() < 128; };
    EXPECT_TRUE(dark(80));
    EXPECT_FALSE(dark(92));
    EXPECT_TRUE(dark(104));
    // y 120 is well inside the memo, where neither line reaches, so it must be light.
    EXPECT_FALSE(dark(120));
}

// ---- style tags drawn ----

TEST_F(Drawing, StyleTagsColourTheirStretchOnly) {
    auto r = prepare(
        R"(<TfrxMemoView Name="M" Left="0" Top="0" Width="300" Height="40" Font.Height="-27" AllowHTMLTags="True"
                          Text="Total &lt;font color=&#34;#FF0000&#34;&gt;RRRR&lt;/font&gt;"/>)");
    const QImage image = render(r->preparedPages()[0], 2);
    int red = 0, black = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Strongly red pixels are counted apart from dark ones. More than 100 of each shows
            // that "Total" stayed black while only the tagged RRRR turned red.
            if (c.red() > 180 && c.green() < 80 && c.blue() < 80) ++red;
            if (c.lightness() < 60) ++black;
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(black, 100);
}

// ---- barcodes ----

QString zbarimg() {
    // Returns an empty string when zbarimg is not on the path, which makes the barcode tests skip.
    return QStandardPaths::findExecutable("zbarimg");
}

// What the scanner reads in a picture: one "TYPE:value" per symbol.
QStringList scan(const QImage& image, const QString& name) {
    // Each case saves its picture under its own name in the test output folder, so a failing scan
    // can be looked at afterwards.
    const QString path = QStringLiteral(VESTREL_TEST_OUTPUT_DIR "/barcode-%1.png").arg(name);
    image.save(path);
    QProcess p;
    p.start(zbarimg(), {"-q", path});
    // If the scanner fails to start or runs past 20 seconds, its output is empty and the
    // comparison in the test fails. It does not hang.
    p.waitForFinished(20000);
    QStringList out = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    return out;
}

struct BarcodeCase {
    const char* name;
    const char* attributes;
    const char* expected;  // as the scanner prints it
};

class Barcodes : public Drawing, public ::testing::WithParamInterface<BarcodeCase> {};

TEST_P(Barcodes, ReadBackAsTheyWereWritten) {
    if (zbarimg().isEmpty()) GTEST_SKIP() << "zbarimg is not installed";
    // ds is declared before r, so it is destroyed after the report that holds a pointer to it.
    auto ds = std::make_unique<MemoryDataSource>(QStringList{"CODIGO", "CHAVE"}, brazil());
    ds->addRow({QStringLiteral("7891000315507"), QStringLiteral("PED-2024/42")});
    auto r = files.load(reportXml(title(QString::fromUtf8(GetParam().attributes), 220), kDrawingPage,
                                  R"(<Datasets><item DataSet="ds" DataSetName="ds"/></Datasets>)"));
    r->registerDataSource("ds", ds.get());
    r->prepare();
    // A valid barcode must prepare without any message; the scan at scale 3 must then read exactly
    // one symbol.
    EXPECT_TRUE(r->messages().isEmpty()) << r->messages().join('\n').toStdString();
    const QImage image = render(r->preparedPages()[0], 3);
    EXPECT_EQ(scan(image, GetParam().name), QStringList{QString::fromUtf8(GetParam().expected)});
}

// The extra attributes are joined to the tag by literal concatenation, so a macro argument must
// itself be a string literal.
#define LINEAR(extra) "<TfrxBarCodeView Name=\"B\" Left=\"20\" Top=\"20\" Width=\"300\" Height=\"120\" " extra "/>"
#define SQUARE(extra) "<TfrxBarcode2DView Name=\"Q\" Left=\"20\" Top=\"20\" Width=\"150\" Height=\"150\" " extra "/>"

INSTANTIATE_TEST_SUITE_P(
    MadeElsewhere, Barcodes,
    ::testing::Values(
        BarcodeCase{"Ean13FromText", LINEAR("BarType=\"bcCodeEAN13\" Text=\"7891234567895\""), "EAN-13:7891234567895"},
        BarcodeCase{"Ean13CheckDigitAdded", LINEAR("BarType=\"bcCodeEAN13\" Text=\"789123456789\""),
                    "EAN-13:7891234567895"},
        BarcodeCase{"Ean13FromField",
                    LINEAR("BarType=\"bcCodeEAN13\" DataSet=\"ds\" DataSetName=\"ds\" DataField=\"CODIGO\""),
                    "EAN-13:7891000315507"},
        BarcodeCase{"Ean13Turned",
                    "<TfrxBarCodeView Name=\"B\" Left=\"20\" Top=\"10\" Width=\"100\" Height=\"200\" "
                    "BarType=\"bcCodeEAN13\" Rotation=\"90\" Text=\"7891234567895\"/>",
                    "EAN-13:7891234567895"},
        BarcodeCase{"Code128FromExpression",
                    LINEAR("BarType=\"bcCode128\" Expression=\"&lt;ds.&#34;CHAVE&#34;&gt; + '-A'\""),
                    "CODE-128:PED-2024/42-A"},
        BarcodeCase{"Code128TextWithBrackets", LINEAR("BarType=\"bcCode128\" Text=\"NF [2*21]\" ShowText=\"False\""),
                    "CODE-128:NF 42"},
        BarcodeCase{"Interleaved2of5BankSlip",
                    LINEAR("BarType=\"bcCode_2_5_interleaved\" Text=\"23790448095616862379336011058009740430\""),
                    "I2/5:23790448095616862379336011058009740430"},
        BarcodeCase{"QrFromText", SQUARE("BarType=\"bcCodeQR\" Text=\"Recibo 42: R$ 10,50\""),
                    "QR-Code:Recibo 42: R$ 10,50"},
        // "Pão" as UTF-16LE in hexadecimal.
        BarcodeCase{"QrFromHexData",
                    SQUARE("BarType=\"bcCodeQR\" HexData=\"5000E3006F00\" BarProperties.ErrorLevels=\"ecH\""),
                    "QR-Code:Pão"},
        BarcodeCase{"QrTurned", SQUARE("BarType=\"bcCodeQR\" Rotation=\"180\" Text=\"https://example.com/nfce?p=1\""),
                    "QR-Code:https://example.com/nfce?p=1"}),
    [](const auto& param) { return std::string(param.param.name); });

#undef LINEAR
#undef SQUARE

// The shown barcode's texts joined together, with spaces and angle marks removed, must give back
// the 13 digits. The hidden one keeps its bars but has no texts.
TEST_F(Drawing, DigitsPrintUnderTheBarsWhenAsked) {
    auto r = prepare(
        R"(<TfrxBarCodeView Name="B" Left="20" Top="20" Width="300" Height="120" BarType="bcCodeEAN13" Text="7891234567895"/>
                        <TfrxBarCodeView Name="C" Left="20" Top="150" Width="300" Height="40" BarType="bcCodeEAN13" ShowText="False" Text="7891234567895"/>)",
        220);
    const auto* shown = std::get_if<BarcodeItem>(&r->preparedPages()[0].items[0]);
    const auto* hidden = std::get_if<BarcodeItem>(&r->preparedPages()[0].items[1]);
    ASSERT_TRUE(shown && hidden);
    QString digits;
    for (const SymbolText& t : shown->symbol.texts) digits += t.text;
    EXPECT_EQ(digits.remove(' ').remove('>').remove('<'), "7891234567895");
    EXPECT_TRUE(hidden->symbol.texts.empty());
    EXPECT_FALSE(hidden->symbol.bars.empty());
    // The bars stay inside the object's box.
    for (const QRectF& bar : shown->symbol.bars)
        EXPECT_TRUE(QRectF(QPointF(0, 0), shown->rect.size()).adjusted(-0.01, -0.01, 0.01, 0.01).contains(bar));
}

struct InvalidCase {
    const char* name;
    const char* attributes;
    const char* message;
};

class InvalidBarcodes : public Drawing, public ::testing::WithParamInterface<InvalidCase> {};

// A value that cannot be encoded leaves no bars but keeps the declared box, the following memo
// still prints, and exactly one message starts with the expected text. At scale 1, (170, 80) is
// the box's centre, 20+150 by 20+60, and must stay white.
TEST_P(InvalidBarcodes, PrintAnEmptyBoxAndSayWhy) {
    auto r = prepare(
        QStringLiteral(R"(<TfrxBarCodeView Name="B" Left="20" Top="20" Width="300" Height="120" Frame.Typ="15" %1/>
                                       <TfrxMemoView Name="T" Left="0" Top="160" Width="100" Height="18" Text="depois"/>)")
            .arg(QString::fromUtf8(GetParam().attributes)),
        220);
    const auto* b = std::get_if<BarcodeItem>(&r->preparedPages()[0].items[0]);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->symbol.bars.empty());
    EXPECT_EQ(b->rect, QRectF(20, 20, 300, 120));
    EXPECT_NE(r->preparedPages()[0].findText("depois"), nullptr);
    ASSERT_EQ(r->messages().size(), 1) << r->messages().join('\n').toStdString();
    EXPECT_TRUE(r->messages()[0].startsWith(QString::fromUtf8(GetParam().message))) << r->messages()[0].toStdString();
    const QImage image = render(r->preparedPages()[0], 1);
    EXPECT_TRUE(near(image.pixelColor(170, 80), Qt::white));  // empty inside its frame
}

// Letters are refused as an invalid value, while 7891234567890 has the right form but the wrong
// last digit (5, as traced above), so it gets the "cannot be drawn" message.
INSTANTIATE_TEST_SUITE_P(
    MadeElsewhere, InvalidBarcodes,
    ::testing::Values(InvalidCase{"LettersInEan13", R"(BarType="bcCodeEAN13" Text="78912345ABC95")",
                                  "B: '78912345ABC95' is not a valid bcCodeEAN13 value"},
                      InvalidCase{"WrongCheckDigit", R"(BarType="bcCodeEAN13" Text="7891234567890")",
                                  "B: '7891234567890' cannot be drawn"},
                      InvalidCase{"Empty", R"(BarType="bcCode128" Text="")", "B: no value to encode"},
                      InvalidCase{"UnknownKind", R"(BarType="bcCodeNada" Text="1")",
                                  "B: barcode type bcCodeNada is not supported"},
                      InvalidCase{"OddInterleaved", R"(BarType="bcCode_2_5_interleaved" Text="12A4")",
                                  "B: '12A4' is not a valid bcCode_2_5_interleaved value"}),
    [](const auto& param) { return std::string(param.param.name); });

// ---- all of it on paper ----

TEST_F(Drawing, TemplateMadeElsewhereWritesAPdf) {
    // Puts pictures, style tags, shapes, per-side frames, three barcode kinds and one unreadable
    // barcode on a single page, to see that they all reach a PDF together.
    const QString logo = propData(encoded("PNG"), "PNG", "TPNGObject", false);
    auto r = files.load(reportXml(
        title(
            QStringLiteral(
                R"(<TfrxPictureView Name="Logo" Left="4" Top="4" Width="40" Height="30" Frame.Typ="15" Picture.PropData="%1"/>
              <TfrxMemoView Name="Html" Left="50" Top="4" Width="320" Height="24" Font.Height="-16" AllowHTMLTags="True"
                Text="&lt;b&gt;Loja&lt;/b&gt; &lt;i&gt;Modelo&lt;/i&gt; &lt;font color=&#34;red&#34;&gt;oferta&lt;/font&gt; H&lt;sub&gt;2&lt;/sub&gt;O"/>
              <TfrxShapeView Name="Elipse" Left="50" Top="34" Width="60" Height="30" Shape="skEllipse" Frame.Color="16711680" Frame.Width="2"/>
              <TfrxShapeView Name="Caixa" Left="120" Top="34" Width="60" Height="30" Frame.Typ="0" Frame.Color="255" Frame.Width="3" Fill.BackColor="15790320"/>
              <TfrxMemoView Name="Lados" Left="190" Top="34" Width="80" Height="30" Frame.Typ="15" Frame.Width="1" Frame.LeftLine.Color="255" Frame.LeftLine.Width="4" Frame.BottomLine.Style="fsDouble" Frame.BottomLine.Width="3" Text="lados"/>
              <TfrxBarCodeView Name="Ean" Left="4" Top="70" Width="160" Height="70" BarType="bcCodeEAN13" Text="7891234567895"/>
              <TfrxBarcode2DView Name="Qr" Left="180" Top="70" Width="70" Height="70" BarType="bcCodeQR" Text="Recibo 42"/>
              <TfrxBarCodeView Name="Boleto" Left="260" Top="70" Width="40" Height="130" Rotation="90" BarType="bcCode_2_5_interleaved" Text="12345678901234"/>
              <TfrxBarCodeView Name="Ruim" Left="4" Top="150" Width="160" Height="40" Frame.Typ="15" BarType="bcCodeEAN13" Text="ABC"/>)")
                .arg(logo),
            220),
        kDrawingPage));
    r->prepare();
    const QString pdf = QStringLiteral(VESTREL_TEST_OUTPUT_DIR "/made-elsewhere.pdf");
    PdfOutput out(pdf);
    r->print(out);
    // QFileInfo reports size 0 for a file that was never written, so this fails if printing
    // produced nothing.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    // Also saves the page at four times its size for looking at by eye; nothing checks this image.
    render(r->preparedPages()[0], 4).save(QStringLiteral(VESTREL_TEST_OUTPUT_DIR "/made-elsewhere.png"));
}

}  // namespace
