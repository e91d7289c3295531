// The report data sets on the fixture database: look-up columns, payment queries and the shop's data.
#include <gtest/gtest.h>

#include "db/connection.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "printing/dadosrelatorio.h"
#include "printing/querytexts.h"
#include "testdatabase.h"

namespace {

class DadosRelatorioTest : public testing::Test {
protected:
    void SetUp() override {
        banco_.configure({testsupport::freshNorvoDatabase(), QStringLiteral("SYSDBA"), QStringLiteral("x"), {}});
        dados_.qryConcatClientes.open();
        dados_.qryProdutos.open();
    }
    void abrirNfSaida(qint64 id) {
        dados_.qryNfSaida.close();
        dados_.qryNfSaida.setParam(QStringLiteral("codigo"), id);
        dados_.qryNfSaida.open();
    }
    QString nf(const char* campo, int linha = 0) {
        return dados_.qryNfSaida.asString(linha, dados_.qryNfSaida.fieldIndex(QString::fromLatin1(campo)));
    }
    void executar(const QString& sql) {
        db::Statement s(tr_);
        s.setSql(sql);
        s.execute();
        tr_.commitRetaining();
    }

    db::Connection banco_;
    db::Transaction tr_{banco_, db::Transaction::Kind::ReadCommittedNoWait};
    printing::DadosRelatorio dados_{tr_};
};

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
    // The three payment queries follow the document.
    EXPECT_EQ(dados_.qryParcelasSaidan.rowCount(), 3);
    EXPECT_EQ(dados_.qryParcelasSaidan.param(QStringLiteral("id")).toLongLong(), 3);
    EXPECT_TRUE(dados_.qryParcelasSaida.isOpen());
    EXPECT_TRUE(dados_.qryNfSaidaFormPag.isOpen());
}

TEST_F(DadosRelatorioTest, AClientMissingFromTheListLeavesTheLookupsEmpty) {
    abrirNfSaida(115);
    EXPECT_FALSE(nf("NOME").isEmpty());
    EXPECT_TRUE(nf("nomeCLi").isEmpty());
    EXPECT_TRUE(nf("cgc").isEmpty());
}

TEST_F(DadosRelatorioTest, ADocumentWithoutItemsOrReceivablesStillGivesItsHeader) {
    abrirNfSaida(122);
    ASSERT_EQ(dados_.qryNfSaida.rowCount(), 1);
    EXPECT_TRUE(dados_.qryNfSaida.isNull(0, dados_.qryNfSaida.fieldIndex(QStringLiteral("PROD_SERV"))));
    EXPECT_TRUE(dados_.qryNfSaida.isNull(0, dados_.qryNfSaida.fieldIndex(QStringLiteral("ARECEBER"))));
    EXPECT_EQ(dados_.qryParcelasSaidan.rowCount(), 0);
}

TEST_F(DadosRelatorioTest, TheShopsAddressPrintsNoStreetTypeWhenThereIsNone) {
    dados_.fRelDbEmitente.aboutToRead();  // the engine opens it on first use
    ASSERT_TRUE(dados_.qryDadosEmitente.isOpen());
    const auto campo = [&](const char* nome) {
        return dados_.qryDadosEmitente.asString(0, dados_.qryDadosEmitente.fieldIndex(QString::fromLatin1(nome)));
    };
    EXPECT_EQ(campo("ENDERECO"), QStringLiteral("Rua das Palmeiras - Loja 2, 1250 - Jardim Paulista"));
    EXPECT_EQ(campo("CIDADE"), QStringLiteral("São Paulo - SP"));
    EXPECT_TRUE(campo("CONTEUDO").startsWith(QStringLiteral("Obrigado pela preferência!")));
    EXPECT_FALSE(dados_.qryDadosEmitente.blob(0, dados_.qryDadosEmitente.fieldIndex(QStringLiteral("LOGO"))).isEmpty());
    const QString cgc = campo("CGC");
    ASSERT_TRUE(cgc.startsWith(QStringLiteral("CNPJ: ")) && cgc.contains(QStringLiteral(" - Insc. Estadual: ")));

    for (const char* vazio : {"null", "''"}) {
        executar(QStringLiteral("update tb_emitente set end_tipo = %1, insc_estad = null").arg(QLatin1String(vazio)));
        dados_.qryDadosEmitente.reopen();
        EXPECT_EQ(campo("ENDERECO"), QStringLiteral("das Palmeiras - Loja 2, 1250 - Jardim Paulista")) << vazio;
        // Without a state registration the tax line is the CNPJ alone, with no stray "0".
        EXPECT_EQ(campo("CGC"), cgc.left(cgc.indexOf(QStringLiteral(" - Insc. Estadual")))) << vazio;
    }
}

}  // namespace
