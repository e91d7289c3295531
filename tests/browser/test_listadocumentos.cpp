// The document list on the fixture database: what each search lists, and the field values it shows.
#include <gtest/gtest.h>

#include <QLocale>

#include "browser/listadocumentos.h"
#include "browser/pesquisadocumentos.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/transaction.h"
#include "testdatabase.h"

namespace {

// SetUp points banco_ at the database path that testsupport::freshNorvoDatabase returns, so every
// search below runs against the fixture's own documents on one read-committed transaction.
class ListaDocumentos : public testing::Test {
protected:
    void SetUp() override {
        banco_.configure({testsupport::freshNorvoDatabase(), QStringLiteral("SYSDBA"), QStringLiteral("x"), {}});
        browser::configurarListaDocumentos(lista_);
        // The locale is set after configurarListaDocumentos, and
        // MoneyAndDatesShowInTheRegionalFormat checks against it: "2.245,00", "R$" and
        // "01/03/2026".
        lista_.setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }

    // Runs a search as "Pesquisar" does and returns the listed identifiers in order.
    QList<qint64> pesquisar(const browser::FiltrosDocumentos& f) {
        const browser::ConsultaDocumentos c = browser::montarConsultaDocumentos(f);
        // The list is closed before its text is replaced, so one DataSet can serve several
        // searches in one test; pFiltro is bound only when the built search reports usaFiltro, so
        // a search without text binds nothing.
        lista_.close();
        lista_.setSql(c.sql);
        if (c.usaFiltro) lista_.setParam(QStringLiteral("pFiltro"), c.pFiltro);
        lista_.open();
        QList<qint64> ids;
        // Identifiers are read by column index in row order, so the returned list keeps the order
        // the search's text gives.
        const int col = lista_.fieldIndex(QStringLiteral("ID_NFVENDA"));
        for (int r = 0; r < lista_.rowCount(); ++r) ids.append(lista_.asInteger(r, col));
        return ids;
    }

    db::Connection banco_;
    db::Transaction tr_{banco_, db::Transaction::Kind::ReadCommittedNoWait};
    db::DataSet lista_{tr_};
};

// 130 down to 37 spans 94 identifiers; the other 6 of the 100 rows repeat an identifier shared by
// an order and a document. This is why the check is a non-strict is_sorted over reversed
// iterators, which accepts equal neighbours.
TEST_F(ListaDocumentos, TheBaseSearchListsTheHundredHighestIdentifiersNewestFirst) {
    const QList<qint64> ids = pesquisar({});
    ASSERT_EQ(ids.size(), 100);
    EXPECT_EQ(ids.first(), 130);
    EXPECT_EQ(ids.last(), 37);
    EXPECT_TRUE(std::is_sorted(ids.rbegin(), ids.rend()));
    EXPECT_EQ(lista_.currentRow(), 0);
}

// The client text "maria", the kind and indexing items and the date range of 1 to 15 March
// together leave only identifier 125.
TEST_F(ListaDocumentos, TheWorkedExampleFindsOneDocument) {
    browser::FiltrosDocumentos f;
    f.tipoPesquisa = 1;
    f.textoPesquisa = QStringLiteral("maria");
    f.tipoDocumento = 2;
    f.filtroIndexado = 1;
    f.datas = 1;
    f.dataInicial = QDate(2026, 3, 1);
    f.dataFinal = QDate(2026, 3, 15);
    EXPECT_EQ(pesquisar(f), QList<qint64>{125});
}

// "12a" has letters and "99999999999" is out of range, yet each gives the same four rows as "0". A
// text that does not read as a number is therefore searched as zero.
TEST_F(ListaDocumentos, ANumberThatIsNotOneSearchesForDocumentsNumberedZero) {
    for (const char* texto : {"12a", "99999999999", "0"}) {
        browser::FiltrosDocumentos f;
        f.textoPesquisa = QString::fromLatin1(texto);
        EXPECT_EQ(pesquisar(f), (QList<qint64>{127, 122, 88, 45})) << texto;
    }
}

// Both ends are kept: the six rows are documents 124 to 128 plus the order numbered 125. After the
// swap the start is later than the end, and the list is empty.
TEST_F(ListaDocumentos, DatesAreInclusiveAndAReversedRangeListsNothing) {
    browser::FiltrosDocumentos f;
    f.datas = 1;
    f.dataInicial = QDate(2026, 3, 1);
    f.dataFinal = QDate(2026, 3, 15);
    const QList<qint64> ids = pesquisar(f);
    EXPECT_EQ(ids.size(), 6);  // documents 124..128 and order 125
    EXPECT_TRUE(ids.contains(124) && ids.contains(128));
    std::swap(f.dataInicial, f.dataFinal);
    EXPECT_TRUE(pesquisar(f).isEmpty());
}

// Each spelling finds the same 12 rows. The last check reads row 0 of the last search, the
// mixed-case one, and shows the stored name is upper case with its accent.
TEST_F(ListaDocumentos, ClientNamesMatchWhateverTheCaseOfTheirAccents) {
    browser::FiltrosDocumentos f;
    f.tipoPesquisa = 1;
    for (const char* texto : {"graças", "GRAÇAS", "GrAçAs"}) {
        f.textoPesquisa = QString::fromUtf8(texto);
        EXPECT_EQ(pesquisar(f).size(), 12) << texto;
    }
    EXPECT_EQ(lista_.asString(0, lista_.fieldIndex(QStringLiteral("CLIENTE"))), QStringLiteral("MARIA DAS GRAÇAS SOUZA"));
}

// 80 letters is longer than the column, and the search only finds nothing; the 60-character name
// still matches.
TEST_F(ListaDocumentos, AClientTextLongerThanTheColumnIsJustNotFound) {
    browser::FiltrosDocumentos f;
    f.tipoPesquisa = 1;
    f.textoPesquisa = QString(80, QLatin1Char('a'));
    EXPECT_TRUE(pesquisar(f).isEmpty());
    f.textoPesquisa = QStringLiteral("COMERCIAL DE MATERIAIS ELÉTRICOS E HIDRÁULICOS SÃO JOSÉ LTDA");  // all 60
    EXPECT_FALSE(pesquisar(f).isEmpty());
}

// Item 1 lists "OR" rows, and FIM comes back as "OR" without trailing blanks. STATUSIMP is empty
// for the unprinted 130 and 129, and it reads "Impresso" once locate has made 126 current.
TEST_F(ListaDocumentos, FixedWidthTextsComeWithoutTheirPadding) {
    browser::FiltrosDocumentos f;
    f.tipoDocumento = 1;
    pesquisar(f);
    ASSERT_FALSE(lista_.isEmpty());
    EXPECT_EQ(lista_.asString(0, lista_.fieldIndex(QStringLiteral("FIM"))), QStringLiteral("OR"));
    pesquisar({});
    EXPECT_EQ(lista_.asString(0, lista_.fieldIndex(QStringLiteral("STATUSIMP"))), QString());  // 130: not printed
    EXPECT_EQ(lista_.asString(1, lista_.fieldIndex(QStringLiteral("STATUSIMP"))), QString());  // 129
    ASSERT_TRUE(lista_.locate(QStringLiteral("ID_NFVENDA"), 126));
    EXPECT_EQ(lista_.asString(QStringLiteral("STATUSIMP")), QStringLiteral("Impresso"));
}

// locate moves the current row, which then picks the row for displayText. The last two checks read
// the field definitions: ID_NFVENDA is hidden, and STATUSIMP is titled "Impressão".
TEST_F(ListaDocumentos, MoneyAndDatesShowInTheRegionalFormat) {
    pesquisar({});
    ASSERT_TRUE(lista_.locate(QStringLiteral("ID_NFVENDA"), 124));
    const int row = lista_.currentRow();
    const QString total = lista_.displayText(row, lista_.fieldIndex(QStringLiteral("TOTALNOTA")));
    EXPECT_TRUE(total.contains(QStringLiteral("2.245,00"))) << total.toStdString();
    EXPECT_TRUE(total.contains(QStringLiteral("R$"))) << total.toStdString();
    EXPECT_EQ(lista_.displayText(row, lista_.fieldIndex(QStringLiteral("DT_EMISSAO"))), QStringLiteral("01/03/2026"));
    EXPECT_FALSE(lista_.fieldDef(lista_.fieldIndex(QStringLiteral("ID_NFVENDA"))).options.visible);
    EXPECT_EQ(lista_.fieldDef(lista_.fieldIndex(QStringLiteral("STATUSIMP"))).options.title, QStringLiteral("Impressão"));
}

}  // namespace
