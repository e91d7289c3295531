/*
 * Turns a barcode request into bars and text placed within the request's box, using the zint
 * library. kinds() maps the report's type names to a zint symbology and its digit limits.
 * drawBarcode checks the request, sets up and encodes a zint symbol, and renders it as vectors.
 * For linear codes it renders again at a height that matches the box's proportions. It then scales
 * the rectangles and strings into Symbol. Every failure returns a Symbol carrying only an error
 * text.
 */
#include "report/barcode.h"

#include <zint.h>

#include <QHash>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace report {
namespace {

// The zint settings for one report barcode type.
struct Kind {
    int symbology = 0;
    bool twoDimensional = false;
    // A maxDigits of 0 turns the digit check off; otherwise the value must be all digits and
    // within these lengths.
    int minDigits = 0;  // digits-only kinds: the lengths they accept (check digit included or not)
    int maxDigits = 0;
    bool checkOption = false;  // CalcCheckSum adds a check digit through option_2
};

// Looked up by exact type name. Several names share one symbology; for example, the Code 128 A and
// C variants both use zint's automatic Code 128.
const QHash<QString, Kind>& kinds() {
    static const QHash<QString, Kind> table = {
        {QStringLiteral("bcCode128"), {BARCODE_CODE128}},
        {QStringLiteral("bcCode128A"), {BARCODE_CODE128}},
        {QStringLiteral("bcCode128B"), {BARCODE_CODE128B}},
        {QStringLiteral("bcCode128C"), {BARCODE_CODE128}},
        {QStringLiteral("bcCode39"), {BARCODE_CODE39, false, 0, 0, true}},
        {QStringLiteral("bcCode39Extended"), {BARCODE_EXCODE39, false, 0, 0, true}},
        {QStringLiteral("bcCode93"), {BARCODE_CODE93}},
        {QStringLiteral("bcCode93Extended"), {BARCODE_CODE93}},
        {QStringLiteral("bcCodeEAN13"), {BARCODE_EANX, false, 12, 13}},
        {QStringLiteral("bcCodeEAN8"), {BARCODE_EANX, false, 7, 8}},
        {QStringLiteral("bcCodeUPC_A"), {BARCODE_UPCA, false, 11, 12}},
        {QStringLiteral("bcCodeUPC_E0"), {BARCODE_UPCE, false, 6, 8}},
        {QStringLiteral("bcCodeUPC_E1"), {BARCODE_UPCE, false, 6, 8}},
        {QStringLiteral("bcCode_2_5_interleaved"), {BARCODE_C25INTER, false, 1, 90, true}},
        {QStringLiteral("bcCode_2_5_industrial"), {BARCODE_C25IND, false, 1, 45, true}},
        {QStringLiteral("bcCode_2_5_matrix"), {BARCODE_C25STANDARD, false, 1, 80, true}},
        {QStringLiteral("bcCodeCodabar"), {BARCODE_CODABAR}},
        {QStringLiteral("bcCodeMSI"), {BARCODE_MSI_PLESSEY, false, 1, 65}},
        {QStringLiteral("bcCodePostNet"), {BARCODE_POSTNET, false, 5, 11}},
        {QStringLiteral("bcCodeEAN128"), {BARCODE_GS1_128}},
        {QStringLiteral("bcCodeEAN128A"), {BARCODE_GS1_128}},
        {QStringLiteral("bcCodeEAN128B"), {BARCODE_GS1_128}},
        {QStringLiteral("bcCodeEAN128C"), {BARCODE_GS1_128}},
        {QStringLiteral("bcCodeQR"), {BARCODE_QRCODE, true}},
        {QStringLiteral("bcCodePDF417"), {BARCODE_PDF417, true}},
        {QStringLiteral("bcCodeDataMatrix"), {BARCODE_DATAMATRIX, true}},
    };
    return table;
}

struct SymbolDeleter {
    // Frees the zint symbol on every return path of drawBarcode.
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

// ecL gives 1, ecQ 3 and ecH 4; ecM and any unknown text give 2. The result is used only for QR
// codes.
int errorCorrection(const QString& level) {
    if (level == QLatin1String("ecL")) return 1;
    if (level == QLatin1String("ecQ")) return 3;
    if (level == QLatin1String("ecH")) return 4;
    return 2;  // ecM, the usual default
}

// Accepts only ASCII digits 0 to 9. An empty text passes, but drawBarcode rejects an empty value
// first.
bool allDigits(const QString& s) {
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

}  // namespace

bool isTwoDimensional(const QString& barType) {
    // An unknown type reads as a default Kind and counts as not two-dimensional.
    return kinds().value(barType).twoDimensional;
}

Symbol drawBarcode(const BarcodeRequest& r) {
    Symbol out;
    const auto it = kinds().constFind(r.barType);
    if (it == kinds().constEnd()) {
        out.error = QStringLiteral("barcode type %1 is not supported").arg(r.barType);
        return out;
    }
    const Kind& kind = *it;
    if (r.value.isEmpty()) {
        out.error = QStringLiteral("no value to encode");
        return out;
    }
    // Example: bcCodeEAN13 with "789123" has only 6 digits, below the minimum of 12, so the error
    // ends with "(12 to 13 digits)".
    if (kind.maxDigits > 0 &&
        (!allDigits(r.value) || r.value.size() < kind.minDigits || r.value.size() > kind.maxDigits)) {
        out.error = QStringLiteral("'%1' is not a valid %2 value (%3 to %4 digits)")
                        .arg(r.value, r.barType)
                        .arg(kind.minDigits)
                        .arg(kind.maxDigits);
        return out;
    }
    if (r.box.width() <= 0 || r.box.height() <= 0) {
        out.error = QStringLiteral("no room to draw the symbol");
        return out;
    }

    std::unique_ptr<zint_symbol, SymbolDeleter> sym(ZBarcode_Create());
    if (!sym) {
        out.error = QStringLiteral("out of memory");
        return out;
    }
    sym->symbology = kind.symbology;
    // GS1-128 kinds have their value parsed as GS1 data; every other kind takes it as Unicode
    // text.
    sym->input_mode = kind.symbology == BARCODE_GS1_128 ? GS1_MODE : UNICODE_MODE;
    // Human-readable text is drawn only under linear symbols.
    sym->show_hrt = r.showText && !kind.twoDimensional ? 1 : 0;
    // Only the kinds marked checkOption support the option_2 check digit; for the others
    // CalcCheckSum has no effect.
    if (kind.checkOption && r.calcCheckSum) sym->option_2 = 1;
    if (kind.symbology == BARCODE_QRCODE) sym->option_1 = errorCorrection(r.errorLevel);
    // Only 2D symbols get an explicit quiet-zone setting; linear ones keep zint's default.
    if (kind.twoDimensional) sym->output_options |= r.quietZone ? BARCODE_QUIET_ZONES : BARCODE_NO_QUIET_ZONES;
    // Beyond ASCII, 2D symbols say that they hold UTF-8; without it readers guess a Japanese or Latin-1 page.
    bool ascii = true;
    for (QChar c : r.value) ascii = ascii && c.unicode() < 128;
    if (kind.twoDimensional && !ascii) sym->eci = 26;
    const QByteArray data = r.value.toUtf8();
    const int encoded =
        ZBarcode_Encode(sym.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()));
    if (encoded >= ZINT_ERROR) {
        out.error =
            QStringLiteral("'%1' cannot be drawn as %2: %3").arg(r.value, r.barType, QString::fromUtf8(sym->errtxt));
        return out;
    }
    // Renders the symbol without rotation; the vector output is what gets scaled below.
    if (ZBarcode_Buffer_Vector(sym.get(), 0) >= ZINT_ERROR || !sym->vector) {
        out.error = QString::fromUtf8(sym->errtxt);
        return out;
    }
    if (!kind.twoDimensional) {
        // Bars grow to the box's height: find how much a unit of the symbol's height adds to the drawing,
        // then ask for the height that gives the box's proportions, so the digits keep their shape.
        const float h0 = sym->height;
        // Renders a second time with the height raised by 10 to measure how the drawing grows per
        // unit of height.
        const double drawn0 = sym->vector->height;
        sym->height = h0 + 10;
        if (ZBarcode_Buffer_Vector(sym.get(), 0) < ZINT_ERROR && sym->vector) {
            // Worked example: drawn0 is 50 at h0 50, and the probe draws 60, so perUnit is 1. For
            // a 200 by 100 box and a vector width of 120, wanted is 60, so the new height is 50 +
            // 10 / 1 = 60. The height never goes below 1.
            const double perUnit = (sym->vector->height - drawn0) / 10.0;
            const double wanted = sym->vector->width * r.box.height() / r.box.width();
            if (perUnit > 0) sym->height = float(std::max(1.0, h0 + (wanted - drawn0) / perUnit));
        }
        // Renders the final height; if perUnit was not positive, the probe height stays.
        if (ZBarcode_Buffer_Vector(sym.get(), 0) >= ZINT_ERROR || !sym->vector) {
            out.error = QString::fromUtf8(sym->errtxt);
            return out;
        }
    }
    const zint_vector& v = *sym->vector;
    if (v.width <= 0 || v.height <= 0) {
        out.error = QStringLiteral("empty symbol");
        return out;
    }
    // One scale for both axes keeps the symbol's shape, so it fits the tighter side. Coordinates
    // are relative to the box's top-left corner and are not centred.
    const double scale = std::min(r.box.width() / v.width, r.box.height() / v.height);
    for (const zint_vector_rect* rect = v.rectangles; rect; rect = rect->next) {
        if (rect->colour > 0 && rect->colour != 7) continue;  // only the foreground (or explicit black)
        out.bars.emplace_back(rect->x * scale, rect->y * scale, rect->width * scale, rect->height * scale);
    }
    for (const zint_vector_string* s = v.strings; s; s = s->next) {
        SymbolText t;
        t.baseline = QPointF(s->x * scale, s->y * scale);
        t.size = s->fsize * scale;
        // A halign of 1 means left, 2 means right, and any other value centres the text.
        t.alignment = s->halign == 1 ? Qt::AlignLeft : s->halign == 2 ? Qt::AlignRight : Qt::AlignHCenter;
        t.text = QString::fromUtf8(reinterpret_cast<const char*>(s->text));
        out.texts.push_back(std::move(t));
    }
    return out;
}

}  // namespace report
