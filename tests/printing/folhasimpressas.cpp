/*
 * Reads printed sheets back for tests. pdftotext turns a PDF into one text per sheet, lerParcelas
 * picks labelled amounts out of that text, and centavos converts each amount. corte and tinta
 * measure one prepared text item with the same flags the painter uses. linhasDaFolha splits every
 * item into paragraphs with their ink rectangles, and rotulosSemValor searches those for a
 * colon-ended heading with nothing printed after it, beside it or under it. Every measurement
 * shares the single 96-dots-an-inch device from dispositivo96.
 */
#include "folhasimpressas.h"

#include <QFontMetricsF>
#include <QProcess>
#include <QRegularExpression>

#include <vector>

#include "report/textmetrics.h"

namespace testutil {

// The "-" argument sends the text to stdout. A process that fails to start, runs past 30 seconds
// or exits nonzero gives an empty list.
QStringList folhasDoPdf(const QString& arquivo) {
    QProcess p;
    p.start("pdftotext", {"-layout", arquivo, "-"});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    // pdftotext ends each sheet with a form feed, so "a\fb\f" splits into "a", "b" and a blank
    // tail, and dropping the tail leaves two sheets.
    QStringList folhas = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    if (!folhas.isEmpty() && folhas.last().trimmed().isEmpty()) folhas.removeLast();
    return folhas;
}

// Dots group thousands and the comma is the decimal sign. "1.234,50" becomes "1234.50", then
// 123450. qRound64 absorbs binary error such as 0.29*100 = 28.999…, which rounds to 29. Text that
// is not a number reads as 0.
qint64 centavos(QString texto) {
    texto.remove(u'.').replace(u',', u'.');
    return qRound64(texto.toDouble() * 100);
}

Parcelas lerParcelas(const QString& folha, QStringList& erros) {
    // Layout output separates columns with two or more spaces, so single spaces inside a label
    // keep it in one column.
    static const QRegularExpression colunas(QStringLiteral("\\s{2,}"));
    // Requires dot grouping and exactly two decimals. "1234,50" does not match, so an ungrouped
    // amount above 999 is skipped.
    static const QRegularExpression valor(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d{2}$"));
    Parcelas p;
    for (const QString& linha : folha.split(u'\n')) {
        const QStringList partes = linha.trimmed().split(colunas, Qt::SkipEmptyParts);
        if (partes.size() < 2) continue;
        QString ultimo = partes.last();
        if (!valor.match(ultimo).hasMatch()) continue;
        // The label is the column just before the amount, lowercased so that matching ignores
        // case.
        const QString rotulo = partes.at(partes.size() - 2).toLower();
        std::optional<qint64>* destino = nullptr;
        // The order of the tests decides ties: "Total dos produtos" contains "produtos" and goes
        // to produtos before the total test is reached. A total label mentioning "prazo" or
        // "parcelas" is not the document total.
        if (rotulo.contains(QLatin1String("produtos")))
            destino = &p.produtos;
        else if (rotulo.startsWith(QLatin1String("frete")))
            destino = &p.frete;
        else if (rotulo.startsWith(QLatin1String("seguro")))
            destino = &p.seguro;
        else if (rotulo.contains(QLatin1String("despesas")))
            destino = &p.despesas;
        else if (rotulo.startsWith(QLatin1String("desconto")))
            destino = &p.desconto;
        else if (rotulo.startsWith(QLatin1String("total")) && !rotulo.contains(QLatin1String("prazo")) &&
                 !rotulo.contains(QLatin1String("parcelas")))
            destino = &p.total;
        if (destino == nullptr) continue;
        // The later line still overwrites the earlier value.
        if (destino->has_value()) erros << "twice on one sheet: " + linha.trimmed();
        *destino = centavos(ultimo);
    }
    return p;
}

// 96 / 0.0254 = 3779.53, and adding 0.5 before truncating gives 3780 dots a metre. QFontMetricsF
// on this image measures at 96 dpi whatever the screen is. The image is built once, on the first
// call.
const QImage& dispositivo96() {
    static const QImage d = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        const int pontosPorMetro = int(96.0 / 0.0254 + 0.5);
        img.setDotsPerMeterX(pontosPorMetro);
        img.setDotsPerMeterY(pontosPorMetro);
        return img;
    }();
    return d;
}

// An empty text never overflows. Height is measured in an effectively unbounded box, so only the
// width forces wrapping, and max(…, 1) keeps the width positive when the padding exceeds the box.
// Half a pixel of tolerance absorbs rounding. Example: 100 wide with gapX 2 leaves 96; a need of
// 96.6 returns "96.6 px wide in 96.0 px". The height check subtracts the top gap only.
QString corte(const report::TextItem& t) {
    if (t.text.isEmpty()) return {};
    const QFontMetricsF fm(t.font, &dispositivo96());
    const double largura = t.rect.width() - 2 * t.gapX;
    const QRectF precisa = fm.boundingRect(QRectF(0, 0, std::max(largura, 1.0), 1.0e6),
                                           report::textFlags(t.alignment, t.wordWrap), t.text);
    if (precisa.width() > largura + 0.5)
        return QStringLiteral("%1 px wide in %2 px").arg(precisa.width(), 0, 'f', 1).arg(largura, 0, 'f', 1);
    if (precisa.height() > t.rect.height() - t.gapY + 0.5)
        return QStringLiteral("%1 px tall in %2 px").arg(precisa.height(), 0, 'f', 1).arg(t.rect.height(), 0, 'f', 1);
    return {};
}

// The result is intersected with the box because the painter clips at it, so ink that overflows is
// cut off here too.
QRectF tinta(const report::TextItem& t) {
    const QFontMetricsF fm(t.font, &dispositivo96());
    const QRectF dentro = t.rect.adjusted(t.gapX, t.gapY, -t.gapX, -t.gapY);
    return fm.boundingRect(dentro, report::textFlags(t.alignment, t.wordWrap), t.text).intersected(t.rect);
}

namespace {

// One line of a text as printed: a paragraph of its text, with the ink it takes (wrapped, it may take
// more than one line of the sheet).
struct Linha {
    const report::TextItem* item;
    // Index of the paragraph within its item's text, counting empty paragraphs.
    int paragrafo;
    // Trimmed, so a blank paragraph reads as empty.
    QString texto;
    QRectF tinta;
};

// Blank items are skipped. The first paragraph starts at the top of the item's whole ink, which
// already carries the vertical alignment. Each paragraph is then measured alone with horizontal
// flags only, and y advances by its height. An empty paragraph takes one line spacing with zero
// width.
std::vector<Linha> linhasDaFolha(const report::PreparedPage& folha) {
    static const QRegularExpression quebra(QStringLiteral("\r\n|\n|\r"));
    std::vector<Linha> linhas;
    for (const report::TextItem* t : folha.texts()) {
        if (t->text.trimmed().isEmpty()) continue;
        const QFontMetricsF fm(t->font, &dispositivo96());
        const QRectF todo = tinta(*t);
        const QRectF dentro = t->rect.adjusted(t->gapX, t->gapY, -t->gapX, -t->gapY);
        // Masks off the vertical alignment bits so paragraphs are not re-aligned inside the tall
        // measuring box.
        const int horizontal = report::textFlags(t->alignment & Qt::AlignHorizontal_Mask, t->wordWrap);
        double y = todo.top();
        const QStringList paragrafos = t->text.split(quebra);
        for (int k = 0; k < paragrafos.size(); ++k) {
            const QString& p = paragrafos[k];
            QRectF r = p.isEmpty() ? QRectF(dentro.left(), y, 0, fm.lineSpacing())
                                   : fm.boundingRect(QRectF(dentro.left(), y, dentro.width(), 1.0e6), horizontal, p);
            linhas.push_back({t, k, p.trimmed(), r});
            y += r.height();
        }
    }
    return linhas;
}

// A lone ":" is not a heading; "Vencimento:" is.
bool rotulo(const QString& texto) {
    return texto.size() > 1 && texto.endsWith(u':');
}

// Length of the overlap of two intervals, negative when they are apart: [0,10] and [8,20] give 2,
// [0,5] and [7,9] give −2.
double sobreposicao(double a1, double a2, double b1, double b2) {
    return std::min(a2, b2) - std::max(a1, b1);
}

}  // namespace

QStringList rotulosSemValor(const report::PreparedPage& folha) {
    const std::vector<Linha> linhas = linhasDaFolha(folha);
    QStringList sem;
    for (size_t a = 0; a < linhas.size(); ++a) {
        const Linha& l = linhas[a];
        if (!rotulo(l.texto)) continue;
        // Its value on the next line of its own box.
        if (a + 1 < linhas.size() && linhas[a + 1].item == l.item && !linhas[a + 1].texto.isEmpty() &&
            !rotulo(linhas[a + 1].texto))
            continue;
        // The nearest text to its right on its line, or the text right under it.
        const Linha* direita = nullptr;
        // Only lines of other items count as neighbours. The right neighbour must share at least
        // half the shorter line's height and start no more than 1 px left of the heading's end;
        // the leftmost such line wins. The neighbour below must overlap horizontally and start
        // between 2 px above the heading's bottom and half its height below it. Example: a heading
        // from 100 to 110 accepts tops from 108 to 115, and the highest wins.
        const Linha* abaixo = nullptr;
        for (const Linha& m : linhas) {
            if (m.item == l.item || m.texto.isEmpty()) continue;
            const double vertical = sobreposicao(l.tinta.top(), l.tinta.bottom(), m.tinta.top(), m.tinta.bottom());
            if (vertical >= 0.5 * std::min(l.tinta.height(), m.tinta.height()) &&
                m.tinta.left() >= l.tinta.right() - 1.0 && (!direita || m.tinta.left() < direita->tinta.left()))
                direita = &m;
            const double horizontal = sobreposicao(l.tinta.left(), l.tinta.right(), m.tinta.left(), m.tinta.right());
            if (horizontal > 0 && m.tinta.top() >= l.tinta.bottom() - 2.0 &&
                m.tinta.top() <= l.tinta.bottom() + 0.5 * l.tinta.height() &&
                (!abaixo || m.tinta.top() < abaixo->tinta.top()))
                abaixo = &m;
        }
        // Only the nearest candidate is judged. If it is itself a heading, no farther text is
        // tried.
        if (direita && !rotulo(direita->texto)) continue;
        if (abaixo && !rotulo(abaixo->texto)) continue;
        // Reached when neither neighbour exists or both are headings.
        sem << l.item->objectName + QStringLiteral(": ") + l.texto;
    }
    return sem;
}

}  // namespace testutil
