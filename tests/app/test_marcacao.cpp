// Marking documents from the window: the grid's colours, the "Seleção" buttons and the pop-up menu.
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <chrono>

#include "app/radiogroup.h"
#include "browser/marcacao.h"
#include "browser/ui/datasetmodel.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "janelateste.h"
#include "testdatabase.h"
#include "watchdog.h"

namespace {

// Fixture for the marking tests; fundo and temPixel sample a grabbed image, while the other
// helpers read the dataset and model behind DBGrid1 or the database directly.
class Marcacao : public JanelaTeste {
protected:
    // Writes the settings from iniPadrao before opening, so every test of this fixture starts from
    // the same filter and listing.
    void SetUp() override {
        escreverIni(iniPadrao());
        abrir();
    }

    // Row of the identifier in the listed order, or -1 when it is not listed, as QList::indexOf
    // gives; the cast narrows the index type to int.
    int linhaDe(qint64 id) { return static_cast<int>(idsListados().indexOf(id)); }

    // Makes current the listed row of this identifier and kind, as a click in the grid would.
    void irPara(qint64 id, const char* fim) {
        // locate is asked for ID_NFVENDA and FIM together, not the identifier alone. ASSERT_TRUE
        // in a void helper only returns from the helper, so a failed locate marks the test failed
        // but the caller goes on.
        db::DataSet& lista = *listaDaGrade(janela(), "DBGrid1");
        ASSERT_TRUE(lista.locate(QStringList{QStringLiteral("ID_NFVENDA"), QStringLiteral("FIM")},
                                 {id, QString::fromLatin1(fim)}));
    }

    // Current row's identifier as the dataset behind DBGrid1 holds it; the tests compare it before
    // and after a command to see whether the command moved the current document.
    qint64 idAtual() { return listaDaGrade(janela(), "DBGrid1")->value(QStringLiteral("ID_NFVENDA")).toLongLong(); }

    // The marked documents as the database has them, read through a connection of the test's own.
    QList<qint64> marcados() {
        // A connection of its own, so the list shows what was written to the database rather than
        // what the window's dataset holds in memory.
        db::Connection conexao;
        conexao.configure(janela().parametrosBanco());
        db::Transaction leitura(conexao, db::Transaction::Kind::ReadOnly);
        db::DataSet consulta(leitura);
        // Ordered by identifier so two results can be compared with EXPECT_EQ, e.g. before and
        // after a refused command.
        consulta.setSql(QStringLiteral("select id_nfvenda from tb_nfvenda where marcado_zr = 1 order by 1"));
        consulta.open();
        QList<qint64> ids;
        for (int r = 0; r < consulta.rowCount(); ++r) ids.append(consulta.asInteger(r, 0));
        return ids;
    }

    // Background of a cell: one pixel 3 in from the right edge and 2 below the top of the cell's
    // visual rect, e.g. a rect with right 199 and top 40 gives (196, 42). The coordinates are the
    // viewport's, matching an image grabbed from the viewport.
    QColor fundo(const QImage& imagem, int linha, int coluna) {
        const QRect r = controle<QTableView>(janela(), "DBGrid1")
                            ->visualRect(modeloDaGrade(janela(), "DBGrid1")->index(linha, coluna));
        return imagem.pixelColor(r.right() - 3, r.top() + 2);
    }

    // Looks for an exact colour match anywhere in the cell; the loops stop one short of right()
    // and bottom(), so the rect's last column and last row of pixels are not looked at.
    bool temPixel(const QImage& imagem, int linha, int coluna, const QColor& cor) {
        const QRect r = controle<QTableView>(janela(), "DBGrid1")
                            ->visualRect(modeloDaGrade(janela(), "DBGrid1")->index(linha, coluna));
        for (int y = r.top(); y < r.bottom(); ++y)
            for (int x = r.left(); x < r.right(); ++x)
                if (imagem.pixelColor(x, y) == cor) return true;
        return false;
    }
};

TEST_F(Marcacao, TheDocumentGridPaintsParitySelectionAndMarks) {
    app::TfPrincipal& w = janela();
    const int numero = modeloDaGrade(w, "DBGrid1")->columnOfField(QStringLiteral("NF_NUMERO"));
    const int cliente = modeloDaGrade(w, "DBGrid1")->columnOfField(QStringLiteral("CLIENTE"));
    // Focus and a current index at row 0 of NF_NUMERO make that the selected cell before the grab.
    controle<QTableView>(w, "DBGrid1")->setFocus();
    controle<QTableView>(w, "DBGrid1")->setCurrentIndex(modeloDaGrade(w, "DBGrid1")->index(0, numero));
    const QImage imagem = controle<QTableView>(w, "DBGrid1")->viewport()->grab().toImage();
    // The palette's active Button colour is what alternate rows are expected to show; white is
    // expected on the others.
    const QColor face = controle<QTableView>(w, "DBGrid1")->palette().color(QPalette::Active, QPalette::Button);

    // Parity starts at row 0: rows 0, 1 and 2 of CLIENTE are white, button face and white.
    EXPECT_EQ(fundo(imagem, 0, cliente), QColor(Qt::white));
    EXPECT_EQ(fundo(imagem, 1, cliente), face);
    EXPECT_EQ(fundo(imagem, 2, cliente), QColor(Qt::white));
    // The selected cell: red text on white, and only that cell of its row.
    EXPECT_EQ(fundo(imagem, 0, numero), QColor(Qt::white));
    // Red text is looked for anywhere in the selected cell, and its absence in another cell of the
    // same row shows that only one cell is drawn as selected.
    EXPECT_TRUE(temPixel(imagem, 0, numero, QColor(255, 0, 0)));
    EXPECT_FALSE(temPixel(imagem, 0, cliente, QColor(255, 0, 0)));
    // Documents 110 and 112 are marked: yellow in every cell, on rows that would be button face.
    for (const qint64 id : {110, 112}) {
        const int linha = linhaDe(id);
        ASSERT_GE(linha, 0);
        // (linha + 1) % 2 == 0 holds for odd rows, e.g. row 5 gives 6 % 2 = 0, so the yellow is
        // checked exactly where parity alone would give button face.
        ASSERT_EQ((linha + 1) % 2, 0);
        for (int c : {numero, cliente}) EXPECT_EQ(fundo(imagem, linha, c), QColor(255, 255, 0)) << id;
    }
}

TEST_F(Marcacao, TheButtonsRefuseAnOrderWithAWarningAndTheMenuWalksFromIt) {
    app::TfPrincipal& w = janela();
    // GroupBox1 must be showing under the starting filter, or the clicks below would be on hidden
    // buttons.
    ASSERT_FALSE(controle<QGroupBox>(w, "GroupBox1")->isHidden());
    const QList<qint64> antes = marcados();
    // Each of the four buttons is tried from the same start: document 118 of kind OR is made
    // current again before every click and the prompts are cleared, so the count is per button.
    for (QToolButton* botao : {controle<QToolButton>(w, "SpeedButton12"), controle<QToolButton>(w, "SpeedButton11"),
                               controle<QToolButton>(w, "SpeedButton9"), controle<QToolButton>(w, "SpeedButton10")}) {
        irPara(118, "OR");
        prompts_.clear();
        QTest::mouseClick(botao, Qt::LeftButton);
        // Exactly one prompt per click; the button's text labels the failure when the count is
        // off.
        ASSERT_EQ(prompts_.entries().size(), 1) << botao->text().toStdString();
        EXPECT_EQ(prompts_.entries()[0].kind, app::ScriptedPrompts::Kind::Message);
        EXPECT_EQ(prompts_.entries()[0].icon, app::Icon::Warning);
        EXPECT_EQ(prompts_.entries()[0].text, QStringLiteral("Selecione um pedido válido."));
        // A refused command leaves the current document where it was.
        EXPECT_EQ(idAtual(), 118);
    }
    // Compared with the database as read before the loop: no button wrote a mark.
    EXPECT_EQ(marcados(), antes);

    // The pop-up's single-row items refuse the order too; its all-rows items pass over it.
    prompts_.clear();
    controle<QAction>(w, "Marcar1")->trigger();
    EXPECT_EQ(prompts_.messages(), QStringList{QStringLiteral("Selecione um pedido válido.")});
    prompts_.clear();
    // Triggered with document 118 of kind OR still current, yet no prompt appears at all.
    controle<QAction>(w, "Marcartodos1")->trigger();
    EXPECT_TRUE(prompts_.entries().isEmpty());
    EXPECT_EQ(marcados().size(), 94);  // every listed document, the two marked before among them
    // After the pop-up's walk over every row, the dataset's first row is current, unlike after the
    // buttons, which keep the document.
    EXPECT_EQ(listaDaGrade(w, "DBGrid1")->currentRow(), 0);
}

TEST_F(Marcacao, ButtonsKeepTheDocumentCurrentAndTheGridOnIt) {
    app::TfPrincipal& w = janela();
    // Document 120 of kind GR is accepted where the OR row was refused.
    irPara(120, "GR");
    QTest::mouseClick(controle<QToolButton>(w, "SpeedButton12"), Qt::LeftButton);
    EXPECT_TRUE(prompts_.entries().isEmpty());
    EXPECT_TRUE(marcados().contains(120));
    EXPECT_EQ(idAtual(), 120);
    // The view's current index must follow the dataset's current row, so the grid shows the row
    // the dataset points at.
    EXPECT_EQ(controle<QTableView>(w, "DBGrid1")->currentIndex().row(), listaDaGrade(w, "DBGrid1")->currentRow());

    irPara(100, "NF");
    // SpeedButton10 on document 100 is expected to leave no mark at all in the database, 120 and
    // the two marked from the start included.
    QTest::mouseClick(controle<QToolButton>(w, "SpeedButton10"), Qt::LeftButton);
    EXPECT_TRUE(marcados().isEmpty());
    EXPECT_EQ(idAtual(), 100);
    EXPECT_EQ(controle<QTableView>(w, "DBGrid1")->currentIndex().row(), listaDaGrade(w, "DBGrid1")->currentRow());
}

TEST_F(Marcacao, SemIndexarHidesTheButtonsAndThePopUpStillMarks) {
    app::TfPrincipal& w = janela();
    // Button 1 of RadioGroup2 changes the listing; itemIndex confirms the click took before the
    // rest is checked.
    QTest::mouseClick(controle<app::RadioGroup>(w, "RadioGroup2")->button(1), Qt::LeftButton);
    ASSERT_EQ(controle<app::RadioGroup>(w, "RadioGroup2")->itemIndex(), 1);
    // Under this filter GroupBox1 is hidden, so the pop-up is the only way left to mark.
    EXPECT_TRUE(controle<QGroupBox>(w, "GroupBox1")->isHidden());

    irPara(33, "GR");  // listed only without the indexed documents
    // Marcar1 on this GR document gives no prompt, writes its mark and leaves the first row
    // current.
    controle<QAction>(w, "Marcar1")->trigger();
    EXPECT_TRUE(prompts_.entries().isEmpty());
    EXPECT_TRUE(marcados().contains(33));
    EXPECT_EQ(listaDaGrade(w, "DBGrid1")->currentRow(), 0);
    // Desmarcartodos1 clears every mark in the database, the ones from the start included.
    controle<QAction>(w, "Desmarcartodos1")->trigger();
    EXPECT_TRUE(marcados().isEmpty());
}

TEST_F(Marcacao, TheRightButtonAndTheMenuKeyOpenThePopUp) {
    app::TfPrincipal& w = janela();
    // The whole grid on the screen, so the menu need not be pushed back onto it.
    w.move(0, 0);
    // Cell at row 3, column 2, in viewport coordinates; its centre mapped to global coordinates is
    // where the menu should open.
    const QRect celula = controle<QTableView>(w, "DBGrid1")->visualRect(modeloDaGrade(w, "DBGrid1")->index(3, 2));
    QContextMenuEvent mouse(QContextMenuEvent::Mouse, celula.center(),
                            controle<QTableView>(w, "DBGrid1")->viewport()->mapToGlobal(celula.center()));
    // The mouse-reason event goes to the viewport, where a right click would land.
    QApplication::sendEvent(controle<QTableView>(w, "DBGrid1")->viewport(), &mouse);
    ASSERT_TRUE(controle<QMenu>(w, "PopupMenu1")->isVisible());
    // The menu's top-left may be at most 2 pixels off the requested point, counted as Manhattan
    // length.
    EXPECT_LE((controle<QMenu>(w, "PopupMenu1")->pos() -
               controle<QTableView>(w, "DBGrid1")->viewport()->mapToGlobal(celula.center()))
                  .manhattanLength(),
              2);
    // Hidden before the second half, so the menu showing there is owed only to the keyboard event.
    controle<QMenu>(w, "PopupMenu1")->hide();

    // The menu key: the platform sends the focused grid a context menu event at its current cell.
    controle<QTableView>(w, "DBGrid1")->setFocus();
    controle<QTableView>(w, "DBGrid1")->setCurrentIndex(modeloDaGrade(w, "DBGrid1")->index(5, 1));
    const QPoint atual =
        controle<QTableView>(w, "DBGrid1")->visualRect(controle<QTableView>(w, "DBGrid1")->currentIndex()).center();
    QContextMenuEvent tecla(QContextMenuEvent::Keyboard, atual,
                            controle<QTableView>(w, "DBGrid1")->viewport()->mapToGlobal(atual));
    // This event goes to the view itself rather than its viewport, since a keyboard event goes to
    // the focused widget.
    QApplication::sendEvent(controle<QTableView>(w, "DBGrid1"), &tecla);
    ASSERT_TRUE(controle<QMenu>(w, "PopupMenu1")->isVisible());
    EXPECT_LE(
        (controle<QMenu>(w, "PopupMenu1")->pos() - controle<QTableView>(w, "DBGrid1")->viewport()->mapToGlobal(atual))
            .manhattanLength(),
        2);
    controle<QMenu>(w, "PopupMenu1")->hide();
}

TEST_F(Marcacao, ASingleRowCommandOnAnEmptyListShowsAnError) {
    app::TfPrincipal& w = janela();
    // A search for 999999 through SpeedButton3 is expected to leave the list empty; the assertion
    // below stops the test if it does not.
    controle<QLineEdit>(w, "edtpesquisa")->setText(QStringLiteral("999999"));
    QTest::mouseClick(controle<QToolButton>(w, "SpeedButton3"), Qt::LeftButton);
    ASSERT_EQ(idsListados().size(), 0);
    const QList<qint64> antes = marcados();
    controle<QAction>(w, "Marcar1")->trigger();
    ASSERT_EQ(prompts_.entries().size(), 1);
    // On an empty list the prompt carries the Error icon rather than the Warning used for a
    // refused order, and nothing is written.
    EXPECT_EQ(prompts_.entries()[0].icon, app::Icon::Error);
    EXPECT_EQ(prompts_.entries()[0].text, QStringLiteral("Não há documento na lista para marcar."));
    EXPECT_EQ(marcados(), antes);
}

// "Marcar todos" stopped by a row another workstation holds: what it wrote shows in the list, the
// message says how much, and an "Indexar" right after takes exactly those documents.
using MarcacaoInterrompida = JanelaTeste;

TEST_F(MarcacaoInterrompida, TheListShowsWhatTheWalkWroteAndIndexarTakesIt) {
    QString saida;
    // Clears every mark through isql and commits, so the walk starts with nothing marked; isql's
    // output is printed if it fails.
    ASSERT_EQ(testsupport::runIsql(banco_, QStringLiteral("update tb_nfvenda set marcado_zr = 0;\ncommit;"), &saida), 0)
        << saida.toStdString();
    escreverIni(iniPadrao());
    app::TfPrincipal& w = abrir();
    // Norvo holds document 100 (NF 5100) in an edit not yet saved.
    db::Connection norvo;
    // A second connection with the administrator account; the update writes a column onto itself,
    // so the row is held without any change of data, inside a transaction left open.
    norvo.configure({banco_, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), {}});
    db::Transaction edicao(norvo, db::Transaction::Kind::Default);
    db::Statement editar(edicao);
    editar.setSql(QStringLiteral("update tb_nfvenda set statusimp = statusimp where id_nfvenda = 100"));
    editar.execute();
    // If the window's walk waits on the held row instead of failing, the watchdog rolls the
    // editing transaction back after 10 seconds and frees it; stop() returning true below means
    // that happened.
    testsupport::Watchdog vigia(std::chrono::seconds(10), [&edicao] { edicao.rollback(); });
    // openCount and the listed identifiers taken before the walk, to show afterwards that the
    // search ran exactly once more and listed the same rows.
    const quint64 aberturas = listaDaGrade(w, "DBGrid1")->openCount();
    const QList<qint64> listados = idsListados();

    controle<QAction>(w, "Marcartodos1")->trigger();

    EXPECT_FALSE(vigia.stop()) << "the statement waited for the lock";
    // The held row is let go only after the walk and the watchdog check: the statement is
    // released, then the transaction rolled back.
    editar.release();
    edicao.rollback();
    ASSERT_EQ(prompts_.entries().size(), 1);
    EXPECT_EQ(prompts_.entries()[0].icon, app::Icon::Error);
    const QString texto = prompts_.entries()[0].text;
    // 30 is what the walk wrote before reaching the held row; the message names the document by
    // its number, 5100, and a blank line separates it from the client's own text.
    EXPECT_TRUE(texto.startsWith(
        QStringLiteral("Marcação interrompida: 30 documentos foram marcados; os demais não foram alterados. O "
                       "documento 5100 está em uso em outra estação.\n\n")))
        << texto.toStdString();
    // The client's own wording of the conflict follows the Portuguese part.
    EXPECT_TRUE(texto.contains(QStringLiteral("update conflicts with concurrent update"))) << texto.toStdString();
    // The search ran again: the documents written, 130 down to 101, show marked.
    EXPECT_EQ(listaDaGrade(w, "DBGrid1")->openCount(), aberturas + 1);
    EXPECT_EQ(idsListados(), listados);
    db::DataSet& lista = *listaDaGrade(w, "DBGrid1");
    for (int r = 0; r < lista.rowCount(); ++r) {
        const qint64 id = lista.asInteger(r, lista.fieldIndex(QStringLiteral("ID_NFVENDA")));
        const bool ordem = lista.asString(r, lista.fieldIndex(QStringLiteral("FIM"))) == QLatin1String("OR");
        // Expected marked: each row not of kind OR whose identifier is above 100; OR rows are
        // passed over, and the walk never got past 100.
        EXPECT_EQ(browser::documentoMarcado(lista, r), !ordem && id > 100) << id;
    }
    EXPECT_EQ(lista.currentRow(), 0);
    // Grid updates must be back on even though the walk ended in an error.
    EXPECT_TRUE(controle<QTableView>(w, "DBGrid1")->updatesEnabled());

    prompts_.clear();
    // The scripted prompts supply a yes and then the text Marcados for the questions SpeedButton5
    // asks.
    prompts_.setNextAnswer(true);
    prompts_.setNextInput(QStringLiteral("Marcados"));
    QTest::mouseClick(controle<QToolButton>(w, "SpeedButton5"), Qt::LeftButton);
    EXPECT_EQ(prompts_.messages(), QStringList{QStringLiteral("Produtos indexados com sucesso.")});
    db::Connection apoio;
    apoio.configure({banco_, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), {}});
    db::Transaction leitura(apoio, db::Transaction::Kind::Default);
    db::DataSet contagem(leitura);
    // First column: rows of xx_tb_index_zr_filha with id_pai above 2; second: items of nonzero
    // quantity in documents 101 to 130, the ones marked by the walk.
    contagem.setSql(QStringLiteral(
        "select (select count(*) from xx_tb_index_zr_filha where id_pai > 2), (select count(*) from tb_nfv_item "
        "where id_nfvenda between 101 and 130 and qtd_item <> 0) from rdb$database"));
    contagem.open();
    // More than 30 items, so one row per document cannot meet the equality below.
    EXPECT_GT(contagem.asInteger(0, 1), 30);
    // Equal counts mean the items that went in are exactly those of the documents the interrupted
    // walk marked.
    EXPECT_EQ(contagem.asInteger(0, 0), contagem.asInteger(0, 1));
}

// One way the settings leave the filter off item 0 or unusable; every case must end with the
// filter on item 0 and GroupBox1 shown.
struct CasoSelecao {
    const char* nome;
    const char* config;            // the settings file's section Config; null: no settings file at all
    bool gravacaoRecusadaNaVolta;  // the settings write fails when the filter is brought back to "Todos"
};

void PrintTo(const CasoSelecao& c, std::ostream* os) {
    *os << c.nome;
}

class SelecaoSegueFiltro : public JanelaTeste, public testing::WithParamInterface<CasoSelecao> {};

TEST_P(SelecaoSegueFiltro, SelecaoShowsWheneverTheFilterStandsAtTodos) {
    const CasoSelecao& c = GetParam();
    // The Config section is appended after the default settings, with CRLF line ends.
    if (c.config) escreverIni(iniPadrao() + "[Config]\r\n" + c.config);
    app::TfPrincipal& w = abrir();
    if (c.gravacaoRecusadaNaVolta) {
        // With filtro_index=1 the window opens off item 0, so GroupBox1 starts hidden.
        ASSERT_TRUE(controle<QGroupBox>(w, "GroupBox1")->isHidden());
        // Something took the settings file's place: no write can reach it.
        ASSERT_TRUE(QFile::remove(caminhoIni()));
        // A directory in the file's place makes the settings write fail; the click then brings the
        // filter back to item 0.
        ASSERT_TRUE(QDir().mkdir(caminhoIni()));
        QTest::mouseClick(controle<app::RadioGroup>(w, "RadioGroup2")->button(0), Qt::LeftButton);
    }
    ASSERT_EQ(prompts_.entries().size(), 1);  // each case goes through a failure
    EXPECT_EQ(controle<app::RadioGroup>(w, "RadioGroup2")->itemIndex(), 0);
    EXPECT_TRUE(controle<app::RadioGroup>(w, "RadioGroup2")->button(0)->isChecked());
    EXPECT_FALSE(controle<QGroupBox>(w, "GroupBox1")->isHidden());
}

// nome becomes each instance's test name through the last argument.
INSTANTIATE_TEST_SUITE_P(Marcacao, SelecaoSegueFiltro,
                         testing::Values(CasoSelecao{"WithoutASettingsFile", nullptr, false},
                                         CasoSelecao{"WithAFilterThatIsNoNumber", "filtro_index=abc\r\n", false},
                                         CasoSelecao{"WhenTheSettingsWriteIsRefused", "filtro_index=1\r\n", true}),
                         [](const testing::TestParamInfo<CasoSelecao>& i) { return std::string(i.param.nome); });

// Counts the paintings of a widget.
class ContaPinturas : public QObject {
public:
    // Installs itself as an event filter on the widget; as QObject does, destroying the counter
    // removes the filter.
    explicit ContaPinturas(QWidget* w) { w->installEventFilter(this); }
    int pinturas = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++pinturas;
        // Returning false lets every event, paints included, through to the widget, so counting
        // changes nothing.
        return false;
    }
};

TEST_F(Marcacao, TheWalkPaintsTheGridOnceAtTheEnd) {
    app::TfPrincipal& w = janela();
    // Pending paints are flushed first, so the count starts from a grid already drawn.
    QApplication::processEvents();
    ContaPinturas contagem(controle<QTableView>(w, "DBGrid1")->viewport());
    // The worst case: the event loop gets to run between two rows of the walk.
    int passos = 0;
    // Each change of the current row spins the event loop, giving any queued paint a chance to run
    // in the middle of the walk.
    const auto conexao = QObject::connect(listaDaGrade(w, "DBGrid1"), &db::DataSet::currentRowChanged, [&] {
        ++passos;
        QApplication::processEvents();
    });
    controle<QAction>(w, "Marcartodos1")->trigger();
    QObject::disconnect(conexao);
    // More than 90 row changes show the loop really ran many times during the walk.
    EXPECT_GT(passos, 90);
    // No paint at all while the walk ran, however often the loop turned.
    EXPECT_EQ(contagem.pinturas, 0);
    EXPECT_TRUE(controle<QTableView>(w, "DBGrid1")->updatesEnabled());
    // One more turn of the loop after the walk must repaint the grid at least once.
    QApplication::processEvents();
    EXPECT_GE(contagem.pinturas, 1);
    EXPECT_EQ(marcados().size(), 94);
}

}  // namespace
