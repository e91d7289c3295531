// The searches on a Norvo database of any character set: each compared column under the collation of
// its set that ignores accents and letter case, or plainly where its set has none, read from the
// database's own metadata.
#include <gtest/gtest.h>

#include <QSet>
#include <string>

#include "browser/comparacaotexto.h"
#include "browser/listadocumentos.h"
#include "browser/pesquisaconsulta.h"
#include "browser/pesquisadocumentos.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/transaction.h"
#include "testdatabase.h"

namespace {

using browser::ModoComparacao;

std::string s(const QString& t) {
    return t.toStdString();
}

// ---------------------------------------------------------------- the collation of each set

struct CasoConjunto {
    const char* nome;
    const char* conjunto;
    QList<browser::CollationConjunto> collations;  // what the database lists for the set
    const char* collation;                         // empty: the plain comparison
    ModoComparacao modo;
};

class ComparacaoDoConjunto : public testing::TestWithParam<CasoConjunto> {};

TEST_P(ComparacaoDoConjunto, TakesTheSetsCollationThatIgnoresAccentsAndCase) {
    const CasoConjunto& c = GetParam();
    const browser::Comparacao k = browser::comparacaoDoConjunto(QString::fromLatin1(c.conjunto), c.collations);
    EXPECT_EQ(s(k.collation), c.collation);
    EXPECT_EQ(k.modo, c.modo);
}

const QList<browser::CollationConjunto> kWin1252 = {{"WIN1252", false}, {"PXW_INTL", false}, {"WIN_PTBR", true}};
const QList<browser::CollationConjunto> kLatin1 = {{"ISO8859_1", false}, {"ES_ES_CI_AI", true}, {"PT_BR", true}};
const QList<browser::CollationConjunto> kUtf8 = {{"UTF8", false}, {"UNICODE_CI", false}, {"UNICODE_CI_AI", true}};

INSTANTIATE_TEST_SUITE_P(
    Conjuntos, ComparacaoDoConjunto,
    testing::Values(
        CasoConjunto{"Win1252", "WIN1252", kWin1252, "WIN_PTBR", ModoComparacao::Latin1},
        // PT_BR before the first insensitive one the set lists.
        CasoConjunto{"Iso8859_1", "ISO8859_1", kLatin1, "PT_BR", ModoComparacao::Latin1},
        CasoConjunto{"Utf8", "UTF8", kUtf8, "UNICODE_CI_AI", ModoComparacao::Unicode},
        // Another set: whatever insensitive collation the database has for it.
        CasoConjunto{"Win1250", "WIN1250", {{"WIN1250", false}, {"WIN_CZ", false}, {"WIN_CZ_CI_AI", true}},
                     "WIN_CZ_CI_AI", ModoComparacao::Unicode},
        CasoConjunto{"SetWithoutSuchACollation", "WIN1251", {{"WIN1251", false}, {"PXW_CYRL", false}}, "",
                     ModoComparacao::Maiusculas},
        CasoConjunto{"None", "NONE", {{"NONE", false}}, "", ModoComparacao::Ascii},
        CasoConjunto{"Octets", "OCTETS", {{"OCTETS", false}}, "", ModoComparacao::Ascii},
        // A column the metadata did not describe.
        CasoConjunto{"Unknown", "", {}, "", ModoComparacao::Ascii},
        // The collation the program prefers is not in this database: plain, not another set's guess.
        CasoConjunto{"PreferredMissing", "WIN1252", {{"WIN1252", false}}, "", ModoComparacao::Maiusculas},
        // A name that is no plain identifier never reaches the statement's text.
        CasoConjunto{"OddName", "WIN1257", {{"WIN1257", false}, {"X\" OR 1=1 --", true}}, "",
                     ModoComparacao::Maiusculas}),
    [](const testing::TestParamInfo<CasoConjunto>& i) { return std::string(i.param.nome); });

// ---------------------------------------------------------------- on databases of each set

// Names every set below holds: accented, unaccented, in both letter cases.
const char* const kLinhas = R"(
insert into tb_fornecedor (id_fornec, nome, tipo_pessoa, cliente, ativo) values (1, 'José Ribeiro', 'F', 'S', 'S');
insert into tb_fornecedor (id_fornec, nome, tipo_pessoa, cliente, ativo) values (2, 'JOSE CARLOS', 'F', 'S', 'S');
insert into tb_fornecedor (id_fornec, nome, tipo_pessoa, cliente, ativo) values (3, 'Ana Maria', 'F', 'S', 'S');
insert into tb_produto (id_identificador, prod_serv) values (1, 'AÇÚCAR CRISTAL');
insert into tb_produto (id_identificador, prod_serv) values (2, 'Acucar refinado');
insert into tb_produto (id_identificador, prod_serv) values (3, 'CABO USB');
insert into tb_estoque values (1, 1, 5);
insert into tb_estoque values (2, 2, 5);
insert into tb_estoque values (3, 3, 5);
insert into tb_nfvenda (id_nfvenda, nf_numero, fim, dt_emissao, id_cliente) values (11, 2011, 'GR', '2026-03-01', 1);
insert into tb_nfvenda (id_nfvenda, nf_numero, fim, dt_emissao, id_cliente) values (12, 2012, 'GR', '2026-03-02', 2);
insert into tb_nfvenda (id_nfvenda, nf_numero, fim, dt_emissao, id_cliente) values (13, 2013, 'GR', '2026-03-03', 3);
)";

using Ids = QSet<qint64>;

struct CasoBanco {
    const char* nome;
    const char* conjunto;
    const char* collation;  // what the client name compares under; empty: plainly
    // What each search finds: the documents by the client's name, the clients and the products.
    Ids joseSemAcento, joseComAcento, clientesJose, clientesJoseMaiusculo, produtosAcucar, produtosAcucarAcentuado;
};

void PrintTo(const CasoBanco& c, std::ostream* os) {
    *os << c.nome;
}

class PesquisaEmOutroConjunto : public testing::TestWithParam<CasoBanco> {
protected:
    void SetUp() override {
        const QString caminho = testsupport::freshNorvoDatabaseWithCharset(QString::fromLatin1(GetParam().conjunto), false);
        QString saida;
        ASSERT_EQ(testsupport::runIsql(caminho, QString::fromUtf8(kLinhas), &saida), 0) << s(saida);
        banco_.configure({caminho, QStringLiteral("SYSDBA"), QStringLiteral("x"), {}});
        browser::configurarListaDocumentos(lista_);
        browser::configurarListaPesquisa(browser::Lista::Clientes, clientes_);
        browser::configurarListaPesquisa(browser::Lista::Produtos, produtos_);
    }

    // The documents the "Cliente" search lists, through the program's own open sequence.
    Ids documentos(const QString& texto) {
        browser::FiltrosDocumentos f;
        f.tipoPesquisa = 1;
        f.textoPesquisa = texto;
        f.collationCliente = comparacoes_.collationCliente();
        browser::prepararListaDocumentos(lista_, browser::montarConsultaDocumentos(f));
        lista_.open();
        return ids(lista_, "ID_NFVENDA");
    }

    Ids pesquisar(browser::Lista lista, const QString& texto) {
        db::DataSet& d = lista == browser::Lista::Produtos ? produtos_ : clientes_;
        const QString tabela = browser::tabelaPesquisada(lista);
        consulta_ = browser::montarConsultaPesquisa(
            lista, texto, [&](const QString& coluna) { return comparacoes_.coluna(tabela, coluna); });
        const QString erro = browser::executarPesquisa(d, consulta_);
        EXPECT_TRUE(erro.isEmpty()) << s(erro);
        return ids(d, "CODIGO");
    }

    static Ids ids(const db::DataSet& d, const char* campo) {
        Ids r;
        if (!d.isOpen()) return r;
        const int col = d.requireField(QString::fromLatin1(campo));
        for (int i = 0; i < d.rowCount(); ++i) r.insert(d.asInteger(i, col));
        return r;
    }

    db::Connection banco_;
    db::Transaction tr_{banco_, db::Transaction::Kind::ReadOnly};
    db::DataSet lista_{tr_};
    db::DataSet clientes_{tr_};
    db::DataSet produtos_{tr_};
    browser::ComparacaoTextos comparacoes_{tr_};
    browser::ConsultaPesquisa consulta_;
};

TEST_P(PesquisaEmOutroConjunto, FindsWhatTheSetsComparisonFindsAndFailsNowhere) {
    const CasoBanco& c = GetParam();
    EXPECT_EQ(s(comparacoes_.collationCliente()), c.collation);
    EXPECT_EQ(documentos(QStringLiteral("jose")), c.joseSemAcento);
    EXPECT_EQ(documentos(QStringLiteral("José")), c.joseComAcento);
    EXPECT_EQ(pesquisar(browser::Lista::Clientes, QStringLiteral("jose")), c.clientesJose);
    EXPECT_EQ(pesquisar(browser::Lista::Clientes, QStringLiteral("JOSÉ")), c.clientesJoseMaiusculo);
    EXPECT_EQ(pesquisar(browser::Lista::Produtos, QStringLiteral("acucar")), c.produtosAcucar);
    EXPECT_EQ(pesquisar(browser::Lista::Produtos, QStringLiteral("açúcar")), c.produtosAcucarAcentuado);
    // The highlight marks a cell exactly where the database matched the row.
    const QString chave = browser::chaveDestaque(QStringLiteral("açúcar"), consulta_.modo);
    for (const auto& [celula, produto] : {std::pair{"AÇÚCAR CRISTAL", 1}, std::pair{"Acucar refinado", 2}})
        EXPECT_EQ(browser::localizarDestaque(QString::fromUtf8(celula), chave, consulta_.modo).encontrado(),
                  c.produtosAcucarAcentuado.contains(produto))
            << celula;
}

const Ids kNada;

INSTANTIATE_TEST_SUITE_P(
    Conjuntos, PesquisaEmOutroConjunto,
    testing::Values(
        // Accents and letter case ignored both ways.
        CasoBanco{"Win1252", "WIN1252", "WIN_PTBR", {11, 12}, {11, 12}, {1, 2}, {1, 2}, {1, 2}, {1, 2}},
        CasoBanco{"Iso8859_1", "ISO8859_1", "PT_BR", {11, 12}, {11, 12}, {1, 2}, {1, 2}, {1, 2}, {1, 2}},
        CasoBanco{"Utf8", "UTF8", "UNICODE_CI_AI", {11, 12}, {11, 12}, {1, 2}, {1, 2}, {1, 2}, {1, 2}},
        CasoBanco{"Win1250", "WIN1250", "WIN_CZ_CI_AI", {11, 12}, {11, 12}, {1, 2}, {1, 2}, {1, 2}, {1, 2}},
        // No collation for NONE: the plain comparison, letter case of a to z alone, finds what it finds.
        CasoBanco{"None", "NONE", "", {12}, {11}, {2}, kNada, {2}, kNada}),
    [](const testing::TestParamInfo<CasoBanco>& i) { return std::string(i.param.nome); });

}  // namespace
