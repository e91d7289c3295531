// The product and client look-ups: what a typed text becomes, and what it finds on a real database.
#include <gtest/gtest.h>

#include <QLocale>
#include <QSet>
#include <string>

#include "browser/pesquisaconsulta.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/textcodec.h"
#include "db/transaction.h"
#include "testdatabase.h"

namespace {

using browser::Lista;

// Converts to std::string so gtest compares by content against the C-string expectations and
// prints both sides readably when a check fails.
std::string str(const QString& t) {
    return t.toStdString();
}

// Every column as on the fixture database: WIN1252, compared under WIN_PTBR.
browser::Comparacao win1252(const QString&) {
    // Ignores the column name, so every searched column of either list gets the same character
    // set, collation and Latin1 mode; it is the per-column callback montarConsultaPesquisa asks
    // while building the filter.
    return {QStringLiteral("WIN1252"), QStringLiteral("WIN_PTBR"), browser::ModoComparacao::Latin1};
}

// ---------------------------------------------------------------- what a text becomes

struct CasoTexto {
    const char* nome;
    const char* digitado;  // UTF-8
    // Whether the statement should carry a filter, and so the :pesq placeholder.
    bool filtra;
    // Expected bound pattern; only checked when filtra is true.
    const char* pesq;
    // Expected result of chaveDestaque for the same typed text, used by the grid's highlight.
    const char* chave;
};

// Stateless fixture: each case arrives through GetParam.
class TextoPesquisa : public testing::TestWithParam<CasoTexto> {};

TEST_P(TextoPesquisa, GivesThePatternAndTheHighlightKey) {
    const CasoTexto& c = GetParam();
    const QString texto = QString::fromUtf8(c.digitado);
    // Runs both lists because the trimming, upper-casing and wrapping of the pattern must not
    // depend on the list; only the statement's columns differ.
    for (Lista lista : {Lista::Produtos, Lista::Clientes}) {
        const browser::ConsultaPesquisa q = browser::montarConsultaPesquisa(lista, texto, win1252);
        EXPECT_EQ(q.filtra, c.filtra);
        // The filter clause and its placeholder must appear together, so an unfiltered statement
        // never asks for a parameter that isn't bound.
        EXPECT_EQ(q.sql.contains(QLatin1String(":pesq")), c.filtra);
        if (c.filtra) {
            EXPECT_EQ(str(q.pesq), c.pesq);
        }
    }
    // The highlight key does not depend on the list, so it is checked once; for " x " the pattern
    // keeps the blanks as "% X %" while the key is just "X".
    EXPECT_EQ(str(browser::chaveDestaque(texto)), c.chave);
}

// Each case's nome becomes the test name, so names must be unique identifiers. The pattern is the
// upper-cased text wrapped in % without escaping, so "a%b_c" yields "%A%B_C%" and its % and _
// still act as wildcards in like.
INSTANTIATE_TEST_SUITE_P(Pesquisa, TextoPesquisa,
                         testing::Values(CasoTexto{"Letters", "cab", true, "%CAB%", "CAB"},
                                         // The blanks stay in the pattern; the key is looked for without them.
                                         CasoTexto{"BlanksAroundALetter", " x ", true, "% X %", "X"},
                                         CasoTexto{"AccentedLetters", "café ação joão", true, "%CAFÉ AÇÃO JOÃO%",
                                                   "CAFÉ AÇÃO JOÃO"},
                                         CasoTexto{"WildcardsPassThrough", "a%b_c", true, "%A%B_C%", "A%B_C"},
                                         CasoTexto{"Empty", "", false, "", ""},
                                         // Only blanks: every row, unfiltered.
                                         CasoTexto{"BlanksOnly", "   ", false, "", ""}),
                         [](const testing::TestParamInfo<CasoTexto>& i) { return std::string(i.param.nome); });

TEST(TextoPesquisa, StatementsAreTheirLinesWithTheFilterOnlyWhenThereIsAText) {
    const auto produtos = browser::montarConsultaPesquisa(Lista::Produtos, QStringLiteral("x"), win1252);
    // The statement opens with the code and name columns, in that order.
    EXPECT_TRUE(produtos.sql.startsWith(QLatin1String("select id_identificador as Codigo, prod_serv as Nome, ")));
    EXPECT_TRUE(produtos.sql.contains(
        QLatin1String("from v_estoque where 1=1 \nand (upper(prod_serv) collate win_ptbr like :pesq or ")));
    EXPECT_TRUE(
        produtos.sql.endsWith(QLatin1String("upper(referencia) collate win_ptbr like :pesq)\norder by prod_serv")));
    // Products search five columns and each names :pesq once, hence five occurrences.
    EXPECT_EQ(produtos.sql.count(QLatin1String(":pesq")), 5);

    // A null QString is treated as no text: the statement goes from "where 1=1" straight to its
    // ordering.
    const auto clientes = browser::montarConsultaPesquisa(Lista::Clientes, QString(), win1252);
    EXPECT_TRUE(clientes.sql.endsWith(QLatin1String(" insc_estad from v_clientes   where 1=1 \norder by nome")));
    // Clients search eight columns, each with its own :pesq.
    EXPECT_EQ(
        browser::montarConsultaPesquisa(Lista::Clientes, QStringLiteral("x"), win1252).sql.count(QLatin1String(":pesq")),
        8);
}

// Where no column's character set has a collation that ignores accents, the database's own text, and
// a pattern upper-cased from a to z alone, as the database's `upper` does for such a set.
TEST(TextoPesquisa, WithoutCollationsTheStatementComparesPlainly) {
    // Called without a comparison callback, so no collate clause appears and the pattern is
    // upper-cased the plain way.
    const auto produtos = browser::montarConsultaPesquisa(Lista::Produtos, QStringLiteral("café"));
    EXPECT_TRUE(produtos.sql.endsWith(
        QLatin1String("from v_estoque where 1=1 \nand (upper(prod_serv) like :pesq or upper(grupo) like :pesq or "
                      "upper(desc_cmpl) like :pesq or upper(cod_barra) like :pesq or upper(referencia) like :pesq)\n"
                      "order by prod_serv")))
        << str(produtos.sql);
    // Worked: "café" upper-cases c, a, f to C, A, F, leaves é as it is, and gains % on both sides.
    EXPECT_EQ(str(produtos.pesq), "%CAFé%");
    // The mode reported back is Ascii, whereas the win1252 callback gives Latin1.
    EXPECT_EQ(produtos.modo, browser::ModoComparacao::Ascii);
}

struct CasoDestaque {
    const char* nome;
    const char* celula;
    const char* digitado;
    // Expected start of the match, in QChar units of the cell; -1 when nothing matches.
    qsizetype inicio;
    // Expected match length; 0 when nothing matches.
    qsizetype tamanho;
};

class DestaqueCelula : public testing::TestWithParam<CasoDestaque> {};

TEST_P(DestaqueCelula, IsTheFirstMatchInTheUpperCasedText) {
    const CasoDestaque& c = GetParam();
    const browser::Destaque d =
        browser::localizarDestaque(QString::fromUtf8(c.celula), browser::chaveDestaque(QString::fromUtf8(c.digitado)));
    EXPECT_EQ(d.inicio, c.inicio);
    EXPECT_EQ(d.tamanho, c.tamanho);
}

// Worked: in "FITA DE VEDAÇÃO" the word VEDAÇÃO starts at 8, so AÇÃO starts at 11 and spans 4;
// "Distribuidora" is 13 characters plus a blank, so Açaí starts at 14; in "RUA 1º DE MAIO" the º
// reads as O, so "1o de" matches at 4 for 5 characters; a key of blanks alone matches nothing.
INSTANTIATE_TEST_SUITE_P(Pesquisa, DestaqueCelula,
                         testing::Values(CasoDestaque{"LowerCaseKeyUpperCaseCell", "CABO USB 2.0", "usb", 5, 3},
                                         CasoDestaque{"OnlyTheFirstOfTwo", "USB-AB USB", "usb", 0, 3},
                                         CasoDestaque{"AccentedKeyMixedCaseCell", "João Conceição", "joão", 0, 4},
                                         CasoDestaque{"AccentedKeyInsideAWord", "FITA DE VEDAÇÃO", "ação", 11, 4},
                                         CasoDestaque{"BlanksAroundTheKeyIgnored", "CAIXA D'ÁGUA", " água ", 8, 4},
                                         // Accents count as the database counts them, both ways.
                                         CasoDestaque{"UnaccentedKeyAccentedCell", "LÂMPADA LED 9W", "lampada", 0, 7},
                                         CasoDestaque{"AccentedKeyUnaccentedCell", "ACUCAR CRISTAL", "açúcar", 0, 6},
                                         CasoDestaque{"CedillaInTheCellOnly", "Distribuidora Açaí & Cia", "acai", 14,
                                                      4},
                                         CasoDestaque{"OrdinalIndicatorIsAnO", "RUA 1º DE MAIO", "1o de", 4, 5},
                                         // A wildcard is a plain character to the highlight.
                                         CasoDestaque{"WildcardIsLiteral", "CABO USB", "c%b", -1, 0},
                                         CasoDestaque{"NoKey", "CABO USB", "  ", -1, 0}),
                         [](const testing::TestParamInfo<CasoDestaque>& i) { return std::string(i.param.nome); });

struct CasoTecla {
    const char* nome;
    const char* antes;
    // The key's character as a UTF-16 unit; control codes such as 8 arrive here as plain numbers.
    char16_t tecla;
    const char* depois;
};

class Digitacao : public testing::TestWithParam<CasoTecla> {};

TEST_P(Digitacao, ChangesTheTextAsTheKeySays) {
    const CasoTecla& c = GetParam();
    // digitarPesquisa returns the new text instead of changing the old one.
    EXPECT_EQ(str(browser::digitarPesquisa(QString::fromUtf8(c.antes), QChar(c.tecla))), c.depois);
}

// Backspace (8) removes the last character and leaves an empty text empty; Enter (13), Tab (9) and
// Delete (0x7F) leave the text as it was instead of being appended; any other key is appended.
INSTANTIATE_TEST_SUITE_P(Pesquisa, Digitacao,
                         testing::Values(CasoTecla{"Letter", "ca", u'b', "cab"}, CasoTecla{"Blank", "ca", u' ', "ca "},
                                         CasoTecla{"Accented", "caf", u'é', "café"},
                                         CasoTecla{"Backspace", "cab", 8, "ca"},
                                         CasoTecla{"BackspaceOnEmpty", "", 8, ""},
                                         // Beyond the first plane a character is two code units, gone at once.
                                         CasoTecla{"BackspaceAfterAnEmoji", "a\xF0\x9F\x98\x80", 8, "a"},
                                         CasoTecla{"Enter", "cab", 13, "cab"}, CasoTecla{"Tab", "cab", 9, "cab"},
                                         // Delete, as X11 and Windows give its character.
                                         CasoTecla{"Delete", "cab", 0x7F, "cab"}),
                         [](const testing::TestParamInfo<CasoTecla>& i) { return std::string(i.param.nome); });

// ---------------------------------------------------------------- on the database

// The fixture plus rows whose names need accented upper-casing to be found, and names typed without
// their accents.
const char* const kLinhasExtras = R"(
insert into tb_produto values (21, 'CAFÉ TORRADO E MOÍDO 500G', 'ALMOFADA', 'CAF-500', '7891234500219', 'UN', 1, 9.00, 17.50, 'A', '2026-03-18');
insert into tb_produto values (22, 'Café solúvel tradicional 100g', 'Vidro', 'CAF-S100', '7891234500226', 'UN', 1, 8.00, 14.90, 'A', '2026-03-18');
insert into tb_produto values (23, 'FITA DE VEDAÇÃO 18MM X 50M', 'ROSCA', 'FVD-18', '7891234500233', 'UN', 3, 2.00, 4.90, 'A', '2026-03-18');
insert into tb_produto values (24, 'Kit fixação para prateleira', 'Buchas', 'KFX-01', '7891234500240', 'KIT', 1, 5.00, 11.00, 'A', '2026-03-18');
insert into tb_produto values (25, 'CAIXA ORGANIZADORA PLÁSTICA COM DIVISÓRIAS AJUSTÁVEIS 40CM', null, 'COP-40', '7891234500257', 'UN', 1, 30.00, 59.00, 'A', '2026-03-18');
insert into tb_estoque select 100 + id_identificador, id_identificador, 5 from tb_produto where id_identificador between 21 and 25;
insert into tb_fornecedor (id_fornec, nome, tipo_pessoa, cliente, ativo) values (15, 'JOÃO BATISTA PEREIRA', 'F', 'S', 'S');
insert into tb_fornecedor (id_fornec, nome, tipo_pessoa, cliente, ativo) values (16, 'ASSOCIAÇÃO DE MORADORES', 'J', 'S', 'S');
insert into tb_fornecedor (id_fornec, nome, tipo_pessoa, cliente, ativo) values (17, 'Fundação Esperança', 'J', 'S', 'S');
insert into tb_fornecedor (id_fornec, nome, tipo_pessoa, cliente, ativo) values (18, 'CAFÉ DA PRAÇA LTDA', 'J', 'S', 'S');
insert into tb_fornecedor (id_fornec, nome, tipo_pessoa, cliente, ativo) values (19, 'Café Colonial Ltda', 'J', 'S', 'S');
insert into tb_produto values (26, 'ACUCAR CRISTAL 1KG', 'PACOTE', 'ACR-1', '7891234500264', 'UN', 1, 3.00, 5.49, 'A', '2026-03-18');
insert into tb_produto values (27, 'Açúcar refinado 1kg', 'Pacote', 'ARF-1', '7891234500271', 'UN', 1, 3.50, 5.99, 'A', '2026-03-18');
insert into tb_estoque select 100 + id_identificador, id_identificador, 5 from tb_produto where id_identificador > 25;
insert into tb_fornecedor (id_fornec, nome, tipo_pessoa, cliente, ativo) values (20, 'JOAO CARLOS DA SILVA', 'F', 'S', 'S');
)";

// One database per suite, made once and extended with kLinhasExtras; each test builds its own
// connection, transaction and datasets against it.
class PesquisaNoBanco : public testing::Test {
protected:
    // Runs once before the suite's first test; the path is kept on the heap behind a static
    // pointer and freed in TearDownTestSuite.
    static void SetUpTestSuite() {
        caminho_ = new QString(testsupport::freshNorvoDatabase());
        QString saida;
        // A non-zero isql exit stops the suite's setup, and isql's output is printed to show which
        // statement failed.
        ASSERT_EQ(testsupport::runIsql(*caminho_, QString::fromUtf8(kLinhasExtras), &saida), 0) << str(saida);
    }
    static void TearDownTestSuite() {
        delete caminho_;
        caminho_ = nullptr;
    }

    void SetUp() override {
        banco_.configure({*caminho_, QStringLiteral("SYSDBA"), QStringLiteral("x"), {}});
        // The pt_BR locale shapes display text, such as the currency and date formats checked in
        // ColumnsComeInTheGridsOrderWithTheirDisplay.
        for (db::DataSet* d : {&produtos_, &clientes_}) d->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // Declares each list's fields before any query runs; the column test reads these
        // declarations back.
        browser::configurarListaPesquisa(Lista::Produtos, produtos_);
        browser::configurarListaPesquisa(Lista::Clientes, clientes_);
    }

    db::DataSet& lista(Lista l) { return l == Lista::Produtos ? produtos_ : clientes_; }

    // The codes the look-up lists, in list order; the message of a failure goes to `erro`.
    QList<qint64> pesquisar(Lista l, const QString& texto, QString* erro = nullptr) {
        db::DataSet& d = lista(l);
        // Names the source the look-up reads, so the callback below asks comparacoes_ about that
        // source's columns.
        const QString tabela = browser::tabelaPesquisada(l);
        QString e;
        // The comparison callback is called by montarConsultaPesquisa for each searched column;
        // the error callback copies the database's message into e.
        browser::executarPesquisa(
            d,
            browser::montarConsultaPesquisa(
                l, texto, [&](const QString& coluna) { return comparacoes_.coluna(tabela, coluna); }),
            [&e](const QString& x) { e = x; });
        if (erro) *erro = e;
        // Without an erro pointer any failure message fails the test; with one, the caller judges
        // the message.
        EXPECT_TRUE(erro || e.isEmpty()) << str(e);
        QList<qint64> codigos;
        // A failed look-up leaves the dataset closed, so an empty list comes back instead of
        // reading fields that aren't there.
        if (!d.isOpen()) return codigos;
        // The code column is found by name rather than position.
        const int col = d.requireField(QStringLiteral("CODIGO"));
        for (int r = 0; r < d.rowCount(); ++r) codigos.append(d.asInteger(r, col));
        return codigos;
    }

    static QString* caminho_;
    db::Connection banco_;
    // Declared after banco_ and before the datasets and comparacoes_ because each is built from
    // the one before it; members are built in declaration order and destroyed in reverse.
    db::Transaction tr_{banco_, db::Transaction::Kind::ReadCommittedNoWait};
    db::DataSet produtos_{tr_};
    db::DataSet clientes_{tr_};
    browser::ComparacaoTextos comparacoes_{tr_};
};

// Set in SetUpTestSuite and cleared in TearDownTestSuite.
QString* PesquisaNoBanco::caminho_ = nullptr;

// Drops order and collapses duplicates, so look-ups can be compared regardless of row order.
QSet<qint64> conjunto(const QList<qint64>& l) {
    return QSet<qint64>(l.begin(), l.end());
}

struct CasoConsultaBanco {
    const char* nome;
    Lista lista;
    const char* digitado;
    QList<qint64> codigos;  // in any order
};

// The database fixture with parameters added, so every case shares the suite's one database.
class Encontra : public PesquisaNoBanco, public testing::WithParamInterface<CasoConsultaBanco> {};

TEST_P(Encontra, TheRowsThatHoldTheText) {
    const CasoConsultaBanco& c = GetParam();
    // Compared as sets, so the expected codes may be listed in any order, and a row listed twice
    // would not be noticed.
    EXPECT_EQ(conjunto(pesquisar(c.lista, QString::fromUtf8(c.digitado))), conjunto(c.codigos));
}

// Worked: "cabo%azul" becomes "%CABO%AZUL%", which only code 2 matches; in "l_mpada" the _ stands
// for the Â of LÂMPADA; in "cabo_usb" it matches the blank. The forty-character texts are compared
// against columns shorter than themselves and must still run without an error, since pesquisar
// fails on any message.
INSTANTIATE_TEST_SUITE_P(
    Pesquisa, Encontra,
    testing::Values(
        CasoConsultaBanco{"ProductUsb", Lista::Produtos, "usb", {3}},
        // Upper- and mixed-case rows alike, found by a lower-case accented text.
        CasoConsultaBanco{"ProductCafe", Lista::Produtos, "café", {21, 22}},
        CasoConsultaBanco{"ProductAcao", Lista::Produtos, "ação", {23, 24}},
        CasoConsultaBanco{"ClientJoao", Lista::Clientes, "joão", {2, 15, 20}},
        // Accents and letter case both ways: typed or stored without them, the row is found.
        CasoConsultaBanco{"ClientJoaoUnaccented", Lista::Clientes, "joao", {2, 15, 20}},
        CasoConsultaBanco{"ClientJoaoCapitals", Lista::Clientes, "JOÃO", {2, 15, 20}},
        CasoConsultaBanco{"ClientAcaiWithoutCedilla", Lista::Clientes, "acai", {12}},
        CasoConsultaBanco{"ClientGracasUnaccentedCapitals", Lista::Clientes, "GRACAS", {3}},
        CasoConsultaBanco{"ProductAcucarUnaccented", Lista::Produtos, "acucar", {26, 27}},
        CasoConsultaBanco{"ProductAcucarAccented", Lista::Produtos, "Açúcar", {26, 27}},
        CasoConsultaBanco{"ProductLampadaUnaccented", Lista::Produtos, "lampada", {7}},
        CasoConsultaBanco{"ProductAguaInAnApostrophedName", Lista::Produtos, "d'agua", {17}},
        CasoConsultaBanco{"ClientAcao", Lista::Clientes, "ação", {16, 17}},
        CasoConsultaBanco{"ClientCafe", Lista::Clientes, "café", {18, 19}},
        CasoConsultaBanco{"PercentIsAWildcard", Lista::Produtos, "cabo%azul", {2}},
        CasoConsultaBanco{"UnderscoreIsAWildcard", Lista::Produtos, "l_mpada", {7}},
        CasoConsultaBanco{"UnderscoreMatchesABlank", Lista::Produtos, "cabo_usb", {3}},
        // Longer than a bar code or a reference (18) and than a state registration (16).
        CasoConsultaBanco{"ProductFortyCharacters", Lista::Produtos, "organizadora plástica com divisórias aju", {25}},
        CasoConsultaBanco{"ClientFortyCharacters", Lista::Clientes, "materiais elétricos e hidráulicos são jo", {4}},
        CasoConsultaBanco{"ClientByDocument", Lista::Clientes, "45.678.901/0001", {4}},
        CasoConsultaBanco{"NothingMatches", Lista::Clientes, "zzzz", {}},
        // Characters the shop's character set lacks: nothing can hold them, and nothing fails.
        CasoConsultaBanco{"AnEmojiFindsNothing", Lista::Produtos, "cabo \xF0\x9F\x98\x80", {}},
        CasoConsultaBanco{"ACjkCharacterFindsNothing", Lista::Clientes, "\xE7\x8E\x8B", {}}),
    [](const testing::TestParamInfo<CasoConsultaBanco>& i) { return std::string(i.param.nome); });

TEST_F(PesquisaNoBanco, ABlankOnlyTextListsEveryRowInNameOrder) {
    // Two blanks trim to nothing, so no filter: every product, the fixture's plus the extra rows,
    // 27 in all.
    const QList<qint64> todos = pesquisar(Lista::Produtos, QStringLiteral("  "));
    EXPECT_EQ(todos.size(), 27);
    db::DataSet& d = lista(Lista::Produtos);
    const int nome = d.requireField(QStringLiteral("NOME"));
    // Neighbouring names must be non-decreasing as QString compares them.
    for (int r = 1; r < d.rowCount(); ++r) EXPECT_LE(d.asString(r - 1, nome), d.asString(r, nome));
    // An empty text lists every client in the same way.
    EXPECT_EQ(pesquisar(Lista::Clientes, QString()).size(), 19);
}

TEST_F(PesquisaNoBanco, ColumnsComeInTheGridsOrderWithTheirDisplay) {
    // "lâmpada" matches a single product, which gives one row to read display text from.
    pesquisar(Lista::Produtos, QStringLiteral("lâmpada"));
    db::DataSet& d = lista(Lista::Produtos);
    ASSERT_EQ(d.rowCount(), 1);
    const QStringList campos = {QStringLiteral("CODIGO"),    QStringLiteral("NOME"),      QStringLiteral("UNI_MEDIDA"),
                                QStringLiteral("PRC_VENDA"), QStringLiteral("QTD_ATUAL"), QStringLiteral("GRUPO"),
                                QStringLiteral("COD_BARRA"), QStringLiteral("DESC_CMPL"), QStringLiteral("REFERENCIA"),
                                QStringLiteral("ULT_VENDA")};
    QStringList declarados;
    // declaredFields yields name and options pairs in the order configurarListaPesquisa declared
    // them.
    for (const auto& [nome, opcoes] : d.declaredFields()) declarados.append(nome);
    EXPECT_EQ(declarados, campos);
    // The pt_BR locale gives the currency sign, a non-breaking space and a decimal comma; dates
    // come as day/month/year.
    EXPECT_EQ(str(d.displayText(0, d.requireField(QStringLiteral("PRC_VENDA")))), "R$\u00a015,00");
    EXPECT_EQ(str(d.displayText(0, d.requireField(QStringLiteral("ULT_VENDA")))), "15/03/2026");
    EXPECT_EQ(str(d.fieldDef(QStringLiteral("NOME"))->options.title), "Nome");
    EXPECT_EQ(str(d.fieldDef(QStringLiteral("DESC_CMPL"))->options.title), "Complementar");
}

TEST_F(PesquisaNoBanco, AFailureLeavesTheListClosedAndEmptyAndGivesTheDatabasesMessage) {
    db::DataSet& d = lista(Lista::Produtos);
    pesquisar(Lista::Produtos, QStringLiteral("usb"));
    ASSERT_TRUE(d.isOpen());
    QString erro;
    // A hand-built query over a view the database lacks, with no filter, so only the failure path
    // is exercised.
    browser::executarPesquisa(d, {QStringLiteral("select * from v_estoque_antiga where 1=1 "), false, {}},
                              [&erro](const QString& e) { erro = e; });
    // The earlier successful look-up left the dataset open; the failure must close it and drop its
    // rows.
    EXPECT_FALSE(d.isOpen());
    EXPECT_EQ(d.rowCount(), 0);
    // The database reports the missing name in upper case, so the check looks for it that way.
    EXPECT_TRUE(erro.contains(QLatin1String("V_ESTOQUE_ANTIGA"))) << str(erro);
    // And the next look-up works again.
    EXPECT_EQ(pesquisar(Lista::Produtos, QStringLiteral("usb")), QList<qint64>{3});
}

// Upper case as the database gives it, character by character over the whole of Windows-1252.
TEST_F(PesquisaNoBanco, UpperCaseIsTheDatabasesForEveryCharacterOfTheSet) {
    QByteArray bytes;
    // Every byte from 0x20 to 0xFF except the skipped ones: 224 minus 6, so 218 characters, one
    // per byte.
    for (int b = 0x20; b <= 0xFF; ++b) {
        // Undefined in the code page, and "ƒ", which the database's table of the set lacks.
        if (b == 0x81 || b == 0x83 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) continue;
        bytes.append(static_cast<char>(b));
    }
    const QString todos = db::fromWindows1252(bytes.constData(), bytes.size());
    db::DataSet consulta(tr_);
    consulta.setSql(
        QStringLiteral("select upper(cast(:t as varchar(300) character set win1252)) as u from rdb$database"));
    consulta.setParam(QStringLiteral("t"), todos);
    consulta.open();
    // rdb$database has one row, so the result is row 0, column 0.
    const QString doBanco = consulta.asString(0, 0);
    const QString nosso = browser::maiusculasComoBanco(todos);
    // Equal lengths let position i in each string stand for the same source character.
    ASSERT_EQ(doBanco.size(), todos.size());
    for (qsizetype i = 0; i < todos.size(); ++i)
        EXPECT_EQ(nosso.at(i), doBanco.at(i)) << "U+" << std::hex << static_cast<int>(todos.at(i).unicode());
}

// The highlight folds accents as the look-up's comparison does, character by character over the whole of
// Windows-1252: two characters the database takes for the same letter read the same, and no others.
TEST_F(PesquisaNoBanco, AccentsFoldAsTheDatabasesComparisonForEveryCharacterOfTheSet) {
    QByteArray bytes;
    for (int b = 0x20; b <= 0xFF; ++b) {
        if (b == 0x81 || b == 0x83 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) continue;
        bytes.append(static_cast<char>(b));
    }
    // The same 218 characters as in the upper-case test.
    const QString todos = db::fromWindows1252(bytes.constData(), bytes.size());
    db::DataSet pares(tr_);
    // The recursive CTE numbers positions 1 to n; the self-join returns every pair of positions
    // whose single characters, upper-cased, compare equal under win_ptbr, which is the database's
    // whole equivalence over the set.
    pares.setSql(
        QStringLiteral(
            "with recursive n (i) as (select 1 from rdb$database union all select i + 1 from n where i < %1) "
            "select a.i, b.i from n a join n b on upper(substring(cast(:t as varchar(300) character set win1252) from "
            "a.i for 1)) collate win_ptbr = upper(substring(cast(:t as varchar(300) character set win1252) from b.i "
            "for "
            "1))")
            .arg(todos.size()));
    pares.setParam(QStringLiteral("t"), todos);
    pares.open();
    QSet<QPair<qint64, qint64>> doBanco;
    // SQL substring positions start at 1, so 1 is subtracted to match QString indices.
    for (int r = 0; r < pares.rowCount(); ++r) doBanco.insert({pares.asInteger(r, 0) - 1, pares.asInteger(r, 1) - 1});
    const QString nosso = browser::chaveComparacao(todos);
    // chaveComparacao must give one key character per input character for the positions to line
    // up.
    ASSERT_EQ(nosso.size(), todos.size());
    for (qsizetype i = 0; i < todos.size(); ++i) {
        for (qsizetype j = 0; j < todos.size(); ++j) {
            // Equal keys must hold exactly where the database returned the pair, both ways, over
            // all 218 by 218 pairs including each character with itself.
            EXPECT_EQ(nosso.at(i) == nosso.at(j), doBanco.contains({i, j}))
                << "U+" << std::hex << static_cast<int>(todos.at(i).unicode()) << " and U+"
                << static_cast<int>(todos.at(j).unicode());
        }
    }
}

}  // namespace
