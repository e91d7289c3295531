#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

namespace report {

// What a barcode object asks for, in the template's own words.
struct BarcodeRequest {
    QString barType;  // bcCodeEAN13, bcCode128, bcCode_2_5_interleaved, bcCodeQR...
    QString value;
    bool showText = true;
    bool calcCheckSum = false;
    QString errorLevel;     // 2D: ecL, ecM, ecQ, ecH
    bool quietZone = true;  // 2D
    QSizeF box;             // the size the symbol must fill, unrotated
};

struct SymbolText {
    QPointF baseline;  // the anchor of the text, on its baseline
    double size = 0;   // pixel size of the font
    Qt::Alignment alignment = Qt::AlignHCenter;
    QString text;
};

// A drawn symbol as vector geometry in the request's box: bars (or modules) and the digits under them.
struct Symbol {
    std::vector<QRectF> bars;
    std::vector<SymbolText> texts;
    QString error;  // why nothing could be drawn; empty when drawn
};

// Encodes and lays out a symbol to fill `request.box`. Linear symbols take the box's whole width and
// height; 2D symbols keep square modules. Never throws: an invalid value gives an error and no bars.
Symbol drawBarcode(const BarcodeRequest& request);

// True for the 2D kinds (QR, PDF417, Data Matrix).
bool isTwoDimensional(const QString& barType);

}  // namespace report
