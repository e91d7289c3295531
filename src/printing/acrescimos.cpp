/*
 * Turns settings text into page set-up values and lays them, with other per-document values, onto
 * a loaded report template. Matricial settings fall back on each key's default when they cannot be
 * read, while the PDV margins must parse. aplicarAcrescimos walks the requested additions in list
 * order and calls the readers below only for the additions it meets.
 */
#include "printing/acrescimos.h"

#include <limits>
#include <stdexcept>

#include "db/conversions.h"
#include "printing/valorporextenso.h"
#include "report/report.h"

namespace printing {

namespace {

// The fallback numbers passed by lerPaginaMatricial equal the default texts it gives lerChave, so
// an absent key and a malformed one both give the same value.
double decimalOu(const QString& texto, double seNaoNumero, const QLocale& locale) {
    return db::parseRegionalDecimal(texto, locale).value_or(seNaoNumero);
}

double decimalEstrito(const QString& texto, const QLocale& locale) {
    const std::optional<double> valor = db::parseRegionalDecimal(texto, locale);
    if (!valor) throw std::runtime_error(db::invalidFloatMessage(texto).toStdString());
    return *valor;
}

}  // namespace

PaginaMatricial lerPaginaMatricial(const std::function<QString(const QString& chave, const QString& padrao)>& lerChave,
                                   const QLocale& locale) {
    PaginaMatricial pagina;
    // For example, MAT_LEFT_MARGIN set to "abc" parses to nothing, so the left margin becomes 4.
    pagina.margemEsquerda = decimalOu(lerChave(QStringLiteral("MAT_LEFT_MARGIN"), QStringLiteral("4")), 4, locale);
    pagina.margemDireita = decimalOu(lerChave(QStringLiteral("MAT_RIGHT_MARGIN"), QStringLiteral("5")), 5, locale);
    pagina.margemSuperior = decimalOu(lerChave(QStringLiteral("MAT_TOP_MARGIN"), QStringLiteral("5")), 5, locale);
    pagina.margemInferior = decimalOu(lerChave(QStringLiteral("MAT_BOTTOM_MARGIN"), QStringLiteral("10")), 10, locale);
    pagina.alturaPapel = decimalOu(lerChave(QStringLiteral("MAT_PAPER_HEIGHT"), QStringLiteral("150")), 150, locale);

    // The size is a 32-bit whole number, as the settings dialog writes it; anything else means 9.
    const std::optional<qint64> fonte = db::parseStrictInteger(lerChave(QStringLiteral("MAT_FONT_SIZE"), "9"));
    // A value such as "3000000000" parses as a 64-bit integer but exceeds int, so the size falls
    // back to 9. Zero or a negative size passes through, and mudaFonte then leaves the template's
    // fonts alone.
    const bool cabe = fonte && *fonte >= std::numeric_limits<int>::min() && *fonte <= std::numeric_limits<int>::max();
    pagina.tamFonte = cabe ? int(*fonte) : 9;
    return pagina;
}

MargensPdv converterMargensPdv(const QString& leftmargin, const QString& rightmargin, const QLocale& locale) {
    MargensPdv margens;
    // The left margin is converted first, so when both are malformed the error names the left
    // text.
    margens.esquerda = decimalEstrito(leftmargin, locale);
    margens.direita = decimalEstrito(rightmargin, locale);
    return margens;
}

QString literalExtenso(const QString& palavras) {
    // For example, the words dez reais become '(dez reais)'. An apostrophe inside the words is
    // doubled so that it stays within the quoted literal.
    QString texto = u'(' + palavras + u')';
    texto.replace(u'\'', QStringLiteral("''"));
    return u'\'' + texto + u'\'';
}

void aplicarAcrescimos(report::Report& rel, const QList<Acrescimo>& acrescimos, const ConfiguracaoImpressao& config,
                       const std::function<QString(const QString& chave, const QString& padrao)>& lerChave,
                       const DocumentoAcrescimos& documento, const QLocale& locale) {
    // A kind listed twice is applied twice, and a later addition overwrites what an earlier one
    // set.
    for (Acrescimo a : acrescimos) {
        switch (a) {
            case Acrescimo::VarMostAp:
                rel.setVariable(QStringLiteral("varmostap"), config.zrMosApTotal);
                break;
            case Acrescimo::TextoParcelas: {
                // With no installment reader given, the text is empty and the memo is hidden.
                const QString texto = documento.textoParcelas ? documento.textoParcelas() : QString();
                if (report::TextObject* memo = rel.findTextObject(QStringLiteral("MemoParcelas"))) {
                    memo->setText(texto);
                    memo->setVisible(!texto.isEmpty());
                }
                break;
            }
            case Acrescimo::MargensPdv: {
                // The margins are converted before the page is looked up, so malformed settings
                // throw even when the template has no Page1.
                const MargensPdv m = converterMargensPdv(config.leftmargin, config.rightmargin, locale);
                if (report::Page* page = rel.findPage(QStringLiteral("Page1"))) {
                    page->setLeftMargin(m.esquerda);
                    page->setRightMargin(m.direita);
                }
                break;
            }
            case Acrescimo::PaginaMatricial: {
                const PaginaMatricial p = lerPaginaMatricial(lerChave, locale);
                if (report::Page* page = rel.findPage(QStringLiteral("Page1"))) {
                    page->setLeftMargin(p.margemEsquerda);
                    page->setRightMargin(p.margemDireita);
                    page->setTopMargin(p.margemSuperior);
                    page->setBottomMargin(p.margemInferior);
                    page->setPaperHeight(p.alturaPapel);
                }
                // The font size applies to every text object even when Page1 is absent.
                if (p.mudaFonte()) rel.setFontSizeOfAllTextObjects(p.tamFonte);
                break;
            }
            case Acrescimo::ValorExtenso:
                // The document total is read only here, when this addition is requested.
                rel.setVariable(QStringLiteral("extenso"), literalExtenso(ValorPorExtenso(documento.total())));
                break;
        }
    }
}

}  // namespace printing
