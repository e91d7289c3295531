// The status bar tells what the document list holds and whether the database is reachable.
#include <QDir>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include "app/areastatus.h"
#include "app/radiogroup.h"
#include "janelateste.h"

namespace {

// Reads the text of the lblLista label in the status bar; an empty string means no list was
// described.
std::string lista(app::TfPrincipal& w) {
    return app::textoNaBarra(w.statusBar(), QStringLiteral("lblLista")).toStdString();
}

// Reads the lblConexao label, which tells whether the window reached the database.
std::string conexao(app::TfPrincipal& w) {
    return app::textoNaBarra(w.statusBar(), QStringLiteral("lblConexao")).toStdString();
}

// One search case: tipoPesquisa is the index set in RadioGroup1, tipoDocumento the index in
// rgtipo, texto the UTF-8 text typed into edtpesquisa, and esperado the exact lblLista text.
struct CasoLista {
    const char* nome;
    int tipoPesquisa;  // "Número", "Cliente"
    int tipoDocumento;
    const char* texto;
    const char* esperado;
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const CasoLista& c, std::ostream* os) {
    *os << c.nome;
}

class BarraStatus : public JanelaTeste, public testing::WithParamInterface<CasoLista> {
protected:
    void SetUp() override {
        escreverIni(iniPadrao());
        abrir();
    }
};

TEST_P(BarraStatus, SaysWhatTheListHolds) {
    app::TfPrincipal& w = janela();
    // At start: the hundred newest of 138.
    EXPECT_EQ(lista(w), "100 documentos mais recentes");
    EXPECT_EQ(conexao(w), "Conectado ao banco de dados");

    // setItemIndex sets both filters without clicking. Return in the search box then runs the
    // search once.
    controle<app::RadioGroup>(w, "RadioGroup1")->setItemIndex(GetParam().tipoPesquisa);
    controle<app::RadioGroup>(w, "rgtipo")->setItemIndex(GetParam().tipoDocumento);
    controle<QLineEdit>(w, "edtpesquisa")->setText(QString::fromUtf8(GetParam().texto));
    QTest::keyClick(controle<QLineEdit>(w, "edtpesquisa"), Qt::Key_Return);
    EXPECT_EQ(lista(w), GetParam().esperado);
    // F5 repeats the search, and the bar with it.
    QTest::keyClick(controle<QLineEdit>(w, "edtpesquisa"), Qt::Key_F5);
    EXPECT_EQ(lista(w), GetParam().esperado);
    EXPECT_EQ(conexao(w), "Conectado ao banco de dados");
}

// Traced cases: number "2125" finds one document; an empty text with document type 3 lists all 32
// of that type; an empty text with type 0 reaches the cap of 100; and "zzz" searched by client
// finds nothing.
INSTANTIATE_TEST_SUITE_P(Janela, BarraStatus,
                         testing::Values(CasoLista{"OneDocument", 0, 0, "2125", "1 documento"},
                                         // The fixture's 32 invoices: all of them.
                                         CasoLista{"FewerThanTheList", 0, 3, "", "32 documentos"},
                                         CasoLista{"AsManyAsTheListHolds", 0, 0, "", "100 documentos mais recentes"},
                                         CasoLista{"NothingFound", 1, 0, "zzz", "Nenhum documento encontrado"}),
                         [](const testing::TestParamInfo<CasoLista>& c) { return std::string(c.param.nome); });

class BarraSemBanco : public JanelaTeste {};

TEST_F(BarraSemBanco, AWindowThatCouldNotConnectSaysSo) {
    // The ini points to a database file that does not exist inside the test's temporary folder, so
    // the connection attempt at start-up fails.
    escreverIni("[FB]\r\nDatabase=" + QDir(pasta_.path()).filePath(QStringLiteral("nenhum.fdb")).toUtf8() +
                "\r\nUser=SYSDBA\r\nPassword=masterkey\r\n");
    app::TfPrincipal& w = abrir();
    ASSERT_EQ(prompts_.entries().size(), 1);  // start-up's one message
    EXPECT_EQ(conexao(w), "Sem conexão com o banco de dados");
    // With no list open, the list label stays empty rather than reporting zero documents.
    EXPECT_EQ(lista(w), "");
}

}  // namespace
