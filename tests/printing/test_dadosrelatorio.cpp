// The report data sets on the fixture database: look-up columns, payment queries and the shop's data.
#include <gtest/gtest.h>

#include "db/connection.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "printing/dadosrelatorio.h"
#include "printing/querytexts.h"
#include "report/report.h"
#include "testdatabase.h"

namespace {

// Each test starts from a new copy of the fixture database and opens the client and product lists
// before any document query, because the lookup columns checked below (nomeCLi, cgc, descprod) are
// read against those lists.
class DadosRelatorioTest : public testing::Test {
protected:
    void SetUp() override {
        banco_.configure({testsupport::freshNorvoDatabase(), QStringLiteral("SYSDBA"), QStringLiteral("x"), {}});
        dados_.qryConcatClientes.open();
        dados_.qryProdutos.open();
    }
    // Closing first makes every call run the query again with the new codigo. Any parameter bound
    // earlier stays bound: the test at 67 sets cliente before calling this and relies on it.
    void abrirNfSaida(qint64 id) {
        dados_.qryNfSaida.close();
        dados_.qryNfSaida.setParam(QStringLiteral("codigo"), id);
        dados_.qryNfSaida.open();
    }
    // Reads one column of qryNfSaida as text, by name, from the first row unless a row is given;
    // names such as "nomeCLi" are passed exactly as written.
    QString nf(const char* campo, int linha = 0) {
        return dados_.qryNfSaida.asString(linha, dados_.qryNfSaida.fieldIndex(QString::fromLatin1(campo)));
    }
    // What the engine does before a template reads the payment data sets.
    void lerPagamentos() {
        // Calling aboutToRead on each of the three payment sources is what opens their queries.
        // Before this, qryParcelasSaidan is still closed, as the test at 47 checks.
        for (printing::FonteRelatorio* f : {&dados_.fdbRelParcSai, &dados_.frxformpag, &dados_.fdbrelparcsain})
            f->aboutToRead();
    }
    // Runs one statement in the fixture's own transaction and commits retaining, so a data set
    // reopened afterwards in the same transaction reads the change while the transaction stays
    // usable.
    void executar(const QString& sql) {
        db::Statement s(tr_);
        s.setSql(sql);
        s.execute();
        tr_.commitRetaining();
    }

    db::Connection banco_;
    // Members are built in declaration order and destroyed in reverse, so the transaction comes
    // after its connection and dados_ after the transaction it is given.
    db::Transaction tr_{banco_, db::Transaction::Kind::ReadCommittedNoWait};
    printing::DadosRelatorio dados_{tr_};
};

// Joined tables repeat column names, which come back with numeric suffixes: DESCRICAO is the
// nature of operation, DESCRICAO1 the payment form and DESCRICAO2 the plan. NOME1 is only checked
// for being filled.
TEST_F(DadosRelatorioTest, RepeatedNamesAndLookupsGiveClientSellerAndPlan) {
    abrirNfSaida(3);
    ASSERT_EQ(dados_.qryNfSaida.rowCount(), 3);
    EXPECT_EQ(nf("NOME"), QStringLiteral("João Conceição"));
    EXPECT_EQ(nf("DESCRICAO"), QStringLiteral("VENDA A PRAZO"));
    EXPECT_EQ(nf("DESCRICAO1"), QStringLiteral("Boleto"));
    EXPECT_EQ(nf("DESCRICAO2"), QStringLiteral("30/60/90 DIAS"));
    EXPECT_FALSE(nf("NOME1").isEmpty());
    EXPECT_EQ(nf("nomeCLi"), QStringLiteral("João Conceição"));
    EXPECT_FALSE(nf("descprod").isEmpty());
    EXPECT_EQ(dados_.qryNfSaida.asMoney(0, dados_.qryNfSaida.fieldIndex(QStringLiteral("ARECEBER"))), 12345000);
    // The three payment queries follow the document once a template reads them.
    EXPECT_FALSE(dados_.qryParcelasSaidan.isOpen());
    lerPagamentos();
    EXPECT_EQ(dados_.qryParcelasSaidan.rowCount(), 3);
    // The id bound to the payment query is the codigo the document was opened with, 3 here; it is
    // not a value read from the document's rows.
    EXPECT_EQ(dados_.qryParcelasSaidan.param(QStringLiteral("id")).toLongLong(), 3);
    EXPECT_TRUE(dados_.qryParcelasSaida.isOpen());
    EXPECT_TRUE(dados_.qryNfSaidaFormPag.isOpen());
}

// The replaced text puts :cliente before :codigo. Binding 9999 to cliente keeps document 3, since
// its client is not 9999, and the payment queries still get id 3. They therefore follow codigo by
// name, not by position.
TEST_F(DadosRelatorioTest, ThePaymentsFollowTheDocumentsCodigoWhateverParameterComesFirst) {
    dados_.qryNfSaida.setSql(
        QStringLiteral("select * from tb_nfvenda where id_cliente is distinct from :cliente and id_nfvenda = :codigo"));
    dados_.qryNfSaida.setParam(QStringLiteral("cliente"), 9999);
    abrirNfSaida(3);
    ASSERT_EQ(dados_.qryNfSaida.rowCount(), 1);
    lerPagamentos();
    EXPECT_EQ(dados_.qryParcelasSaidan.param(QStringLiteral("id")).toLongLong(), 3);
    EXPECT_EQ(dados_.qryParcelasSaidan.rowCount(), 3);
}

// Document 115's client is not in the client list. NOME comes from the document itself and is
// filled, while the lookup columns read as empty text instead of failing.
TEST_F(DadosRelatorioTest, AClientMissingFromTheListLeavesTheLookupsEmpty) {
    abrirNfSaida(115);
    EXPECT_FALSE(nf("NOME").isEmpty());
    EXPECT_TRUE(nf("nomeCLi").isEmpty());
    EXPECT_TRUE(nf("cgc").isEmpty());
}

// Document 122 has no items and no receivables. The item and receivable columns come back null,
// but one header row remains, and its payment query opens and is empty rather than staying closed.
TEST_F(DadosRelatorioTest, ADocumentWithoutItemsOrReceivablesStillGivesItsHeader) {
    abrirNfSaida(122);
    ASSERT_EQ(dados_.qryNfSaida.rowCount(), 1);
    EXPECT_TRUE(dados_.qryNfSaida.isNull(0, dados_.qryNfSaida.fieldIndex(QStringLiteral("PROD_SERV"))));
    EXPECT_TRUE(dados_.qryNfSaida.isNull(0, dados_.qryNfSaida.fieldIndex(QStringLiteral("ARECEBER"))));
    lerPagamentos();
    EXPECT_TRUE(dados_.qryParcelasSaidan.isOpen());
    EXPECT_EQ(dados_.qryParcelasSaidan.rowCount(), 0);
}

TEST_F(DadosRelatorioTest, TheShopsAddressPrintsNoStreetTypeWhenThereIsNone) {
    // The shop's data set opens the same on-demand way as the payment sets, so it is read here
    // before its fields are checked.
    dados_.fRelDbEmitente.aboutToRead();  // the engine opens it on first use
    ASSERT_TRUE(dados_.qryDadosEmitente.isOpen());
    const auto campo = [&](const char* nome) {
        return dados_.qryDadosEmitente.asString(0, dados_.qryDadosEmitente.fieldIndex(QString::fromLatin1(nome)));
    };
    // ENDERECO joins street type, street, complement, number and district. CIDADE joins city and
    // state.
    EXPECT_EQ(campo("ENDERECO"), QStringLiteral("Rua das Palmeiras - Loja 2, 1250 - Jardim Paulista"));
    EXPECT_EQ(campo("CIDADE"), QStringLiteral("São Paulo - SP"));
    EXPECT_TRUE(campo("CONTEUDO").startsWith(QStringLiteral("Obrigado pela preferência!")));
    EXPECT_FALSE(dados_.qryDadosEmitente.blob(0, dados_.qryDadosEmitente.fieldIndex(QStringLiteral("LOGO"))).isEmpty());
    // CGC joins the CNPJ and the state registration with " - Insc. Estadual: "; the loop below
    // checks the form without a registration.
    const QString cgc = campo("CGC");
    ASSERT_TRUE(cgc.startsWith(QStringLiteral("CNPJ: ")) && cgc.contains(QStringLiteral(" - Insc. Estadual: ")));

    // Both empty forms of end_tipo are tried: null and the empty string. Each pass also clears
    // insc_estad, commits, and reopens the data set so it reads the changed row.
    for (const char* vazio : {"null", "''"}) {
        executar(QStringLiteral("update tb_emitente set end_tipo = %1, insc_estad = null").arg(QLatin1String(vazio)));
        dados_.qryDadosEmitente.reopen();
        // Only the street type and the space after it drop out; the rest of the address is
        // unchanged.
        EXPECT_EQ(campo("ENDERECO"), QStringLiteral("das Palmeiras - Loja 2, 1250 - Jardim Paulista")) << vazio;
        // Without a state registration the tax line is the CNPJ alone, with no stray "0".
        EXPECT_EQ(campo("CGC"), cgc.left(cgc.indexOf(QStringLiteral(" - Insc. Estadual")))) << vazio;
    }
}

// Every value of every row, in order.
QList<QVariantList> linhas(const db::DataSet& q) {
    // Gathers every value of every row, field by field in column order, so two data sets can be
    // compared with == including their field order.
    QList<QVariantList> todas;
    for (int r = 0; r < q.rowCount(); ++r) {
        QVariantList valores;
        for (int c = 0; c < q.fieldCount(); ++c) valores << q.value(r, c);
        todas.append(valores);
    }
    return todas;
}

// A template that reads the three payment data sets, as the installment templates do.
const char kModeloPagamentos[] = R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport Version="6.4.1">
  <TfrxDataPage Name="Data" Height="1000" Width="1000"/>
  <TfrxReportPage Name="Page1" PaperWidth="210" PaperHeight="297">
    <TfrxMasterData Name="M1" Top="0" Height="20" DataSetName="fdbRelParcSai">
      <TfrxMemoView Name="A" Width="300" Height="18" Text="[fdbRelParcSai.&#34;DESCRICAO&#34;] [fdbRelParcSai.&#34;VALOR&#34;]"/>
    </TfrxMasterData>
    <TfrxMasterData Name="M2" Top="40" Height="20" DataSetName="frxformpag">
      <TfrxMemoView Name="B" Width="300" Height="18" Text="[frxformpag.&#34;DESCRICAO&#34;] [frxformpag.&#34;VALOR&#34;]"/>
    </TfrxMasterData>
    <TfrxMasterData Name="M3" Top="80" Height="20" DataSetName="fdbrelparcsain">
      <TfrxMemoView Name="C" Width="300" Height="18" Text="[fdbrelparcsain.&#34;DT_VENCTO&#34;] [fdbrelparcsain.&#34;VLR_CTAREC&#34;]"/>
    </TfrxMasterData>
  </TfrxReportPage>
</TfrxReport>
)";

// The same fixture, run once for each document id listed in INSTANTIATE_TEST_SUITE_P.
class PagamentosAoLer : public DadosRelatorioTest, public testing::WithParamInterface<qint64> {};

// The payment data sets open when a template reads them, and hold exactly what the queries' own texts
// give for the document, as if they had opened with it.
TEST_P(PagamentosAoLer, HoldWhatTheirTextsGiveForTheDocument) {
    const qint64 id = GetParam();
    // The data sets are registered and the template is loaded before the document opens. Preparing
    // then reads the three bands, and that opens each payment query with the current document's
    // id.
    report::Report relatorio;
    dados_.registrar(relatorio);
    relatorio.loadFromData(kModeloPagamentos, QStringLiteral("pagamentos.fr3"));
    abrirNfSaida(id);
    relatorio.prepare();

    // Each entry pairs a query text with the data set the template made open. The reference below
    // runs the same text with id bound directly, so any difference in fields or rows comes from
    // the on-read opening.
    const struct {
        const char* texto;
        const db::DataSet& aoLer;
    } consultas[] = {{printing::kSqlParcelasSaida, dados_.qryParcelasSaida},
                     {printing::kSqlNfSaidaFormPag, dados_.qryNfSaidaFormPag},
                     {printing::kSqlParcelasSaidan, dados_.qryParcelasSaidan}};
    for (const auto& c : consultas) {
        // The reference data set uses the same transaction, so both see the same committed rows.
        db::DataSet propria(tr_);
        propria.setSql(QString::fromUtf8(c.texto));
        propria.setParam(QStringLiteral("id"), id);
        propria.open();
        ASSERT_TRUE(c.aoLer.isOpen()) << c.texto;
        EXPECT_EQ(c.aoLer.fieldNames(), propria.fieldNames()) << c.texto;
        EXPECT_EQ(linhas(c.aoLer), linhas(propria)) << c.texto;
    }
}

// 3: three receivables; 120: one; 125: two; 126: two NFC-e payments; 8: one NFC-e payment; 122: nothing.
INSTANTIATE_TEST_SUITE_P(Documentos, PagamentosAoLer, testing::Values(3, 120, 125, 126, 8, 122),
                         [](const testing::TestParamInfo<qint64>& c) { return "document_" + std::to_string(c.param); });

// nfSaidaGrande.fr3 reads none of the payment data sets. openCount of zero shows that none was
// opened, not even briefly during preparation.
TEST_F(DadosRelatorioTest, ATemplateThatReadsNoPaymentRunsNoPaymentQuery) {
    report::Report relatorio;
    dados_.registrar(relatorio);
    relatorio.loadFromFile(QStringLiteral(VESTREL_REL_DIR "/nfSaidaGrande.fr3"));
    abrirNfSaida(3);
    relatorio.prepare();
    for (const db::DataSet* q : {&dados_.qryParcelasSaida, &dados_.qryNfSaidaFormPag, &dados_.qryParcelasSaidan}) {
        EXPECT_FALSE(q->isOpen());
        EXPECT_EQ(q->openCount(), 0u);
    }
}

}  // namespace
