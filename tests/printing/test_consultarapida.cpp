// The faster sales document query, made from the original text while the program is built, gives
// exactly what the original text gives.
#include <gtest/gtest.h>

#include "db/connection.h"
#include "db/dataset.h"
#include "db/transaction.h"
#include "printing/consultarapida.h"
#include "printing/querytexts.h"
#include "testdatabase.h"

namespace {

// A document number with no row in the test database; both queries should return only the header.
constexpr qint64 kInexistente = 99999;

struct Caso {
    const char* nome;
    qint64 documento;
};

class ConsultaRapidaTest : public testing::TestWithParam<Caso> {
protected:
    // One connection and one read-committed transaction serve every case. The transaction is
    // deleted first because it was built on the connection.
    static void SetUpTestSuite() {
        banco_ = new db::Connection;
        banco_->configure({testsupport::freshNorvoDatabase(), QStringLiteral("SYSDBA"), QStringLiteral("x"), {}});
        tr_ = new db::Transaction(*banco_, db::Transaction::Kind::ReadCommittedNoWait);
    }
    static void TearDownTestSuite() {
        delete tr_;
        delete banco_;
    }

    // Every row as the display texts of every column, prefixed by the column names.
    static QStringList linhas(const QString& sql, qint64 documento) {
        db::DataSet ds(*tr_);
        // The C locale keeps display texts the same whatever the system locale, so the two queries
        // compare text for text.
        ds.setLocale(QLocale::c());
        ds.setSql(sql);
        ds.setParam(QStringLiteral("codigo"), documento);
        ds.open();
        // The first entry is the joined column names, so differing columns fail the comparison as
        // well.
        QStringList out{ds.fieldNames().join(QLatin1Char('|'))};
        for (int r = 0; r < ds.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < ds.fieldCount(); ++c)
                cells.append(ds.isNull(r, c) ? QStringLiteral("<null>") : ds.displayText(r, c));
            out.append(cells.join(QLatin1Char('|')));
        }
        return out;
    }

    static db::Connection* banco_;
    static db::Transaction* tr_;
};

db::Connection* ConsultaRapidaTest::banco_ = nullptr;
db::Transaction* ConsultaRapidaTest::tr_ = nullptr;

TEST_P(ConsultaRapidaTest, GivesTheSameColumnsAndRowsAsTheOriginal) {
    const std::pair<const char*, const char*> textos[] = {
        {printing::kSqlNfSaida, printing::kSqlNfSaidaRapida.data()},
        {printing::kSqlNfSaidaComLotes, printing::kSqlNfSaidaComLotesRapida.data()}};
    for (const auto& [original, rapida] : textos) {
        QStringList antes = linhas(QString::fromLatin1(original), GetParam().documento);
        QStringList depois = linhas(QString::fromLatin1(rapida), GetParam().documento);
        // Without the lot text the rows come in no fixed order.
        std::sort(antes.begin() + 1, antes.end());
        std::sort(depois.begin() + 1, depois.end());
        EXPECT_EQ(depois, antes);
        // A real document must give at least one row, and the missing one gives none.
        EXPECT_EQ(antes.size() >= 2, GetParam().documento != kInexistente);  // rows besides the header
    }
}

// Each number is a document in the fresh test database, and the lambda names the case after its
// nome.
INSTANTIATE_TEST_SUITE_P(Documentos, ConsultaRapidaTest,
                         testing::Values(Caso{"items_and_three_receivables", 3}, Caso{"no_items", 122},
                                         Caso{"lots", 127}, Caso{"one_cash_receivable", 120},
                                         Caso{"two_receivables_client_with_an_unlinked_one", 125},
                                         Caso{"no_receivables", 126}, Caso{"missing_document", kInexistente}),
                         [](const testing::TestParamInfo<Caso>& tc) { return std::string(tc.param.nome); });

}  // namespace
