// "Indexar" from the window: its questions and messages, what it writes, and the notice while it runs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "apoioindices.h"
#include "app/radiogroup.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "janelateste.h"
#include "testdatabase.h"
#include "watchdog.h"

namespace {

using app::ScriptedPrompts;

// Fixture for the "Indexar" button. Its constructor points apoio_, a separate connection of its
// own, at the same test database, so the tests can read rows and hold locks apart from the
// window's own connection.
class Indexar : public JanelaTeste {
protected:
    Indexar() { apoio_.configure({banco_, QStringLiteral("SYSDBA"), QStringLiteral("x"), {}}); }

    // Prepares the database (before the window holds it) and opens the window, at "Todos" unless the
    // settings say otherwise.
    void abrirCom(const QString& sql = QString(), const QByteArray& config = QByteArray()) {
        // The setup SQL runs through isql before abrir(), so the window opens on rows already
        // committed. The appended commit makes the statements last beyond isql, and an empty
        // string skips this step.
        if (!sql.isEmpty()) {
            QString saida;
            ASSERT_EQ(testsupport::runIsql(banco_, sql + QStringLiteral(";\ncommit;"), &saida), 0)
                << saida.toStdString();
        }
        escreverIni(config.isEmpty() ? iniPadrao() : iniPadrao() + "[Config]\r\n" + config);
        abrir();
    }

    // A real mouse click on "SpeedButton5", the button these tests treat as "Indexar"; it returns
    // only after the walk and its messages are over.
    void clicarIndexar() { QTest::mouseClick(controle<QToolButton>(janela(), "SpeedButton5"), Qt::LeftButton); }

    // Reads one integer through apoio_, outside the window's transactions, so it sees only what
    // the window has committed.
    qint64 valor(const QString& sql) { return apoio::inteiro(apoio_, sql); }
    // The seeded data holds two indexes, so every case that writes nothing expects 2 and a
    // successful walk expects 3.
    qint64 indices() { return valor(QStringLiteral("select count(*) from xx_tb_index_zr_pai")); }

    // Reduces the recorded prompts to their kinds in order, so a case can compare the sequence of
    // dialogs, such as Question then Input, without their texts.
    QList<ScriptedPrompts::Kind> tipos() const {
        QList<ScriptedPrompts::Kind> t;
        for (const auto& e : prompts_.entries()) t.append(e.kind);
        return t;
    }

    // Used by valor() and, in the locking test, to keep a row updated but uncommitted.
    db::Connection apoio_;
};

// Each of these ends before anything is written, without a message.
struct CasoDesistencia {
    const char* nome;
    // When true, the list is searched down to nothing before the click.
    bool listaVazia;
    int respostas;  // 0: answers No; 1: Yes then cancels the input; 2: Yes then an empty description
    // The prompt kinds expected, in order; empty means no dialog at all.
    QList<ScriptedPrompts::Kind> perguntas;
};

// Lets gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const CasoDesistencia& caso, std::ostream* out) {
    *out << caso.nome;
}

class Desistencia : public Indexar, public testing::WithParamInterface<CasoDesistencia> {};

TEST_P(Desistencia, WritesNothingAndReopensNothing) {
    abrirCom();
    app::TfPrincipal& w = janela();
    // Searching "999999" through "SpeedButton3" empties the grid, so the button must stop before
    // asking anything. The assert makes sure the case really starts from an empty list.
    if (GetParam().listaVazia) {
        controle<QLineEdit>(w, "edtpesquisa")->setText(QStringLiteral("999999"));
        controle<QToolButton>(w, "SpeedButton3")->click();
        ASSERT_TRUE(listaDaGrade(w, "DBGrid1")->isEmpty());
    }
    // Scripts the answers the prompts will get. In the empty-list case the No answer is never
    // consumed, because no question appears.
    switch (GetParam().respostas) {
        case 0:
            prompts_.setNextAnswer(false);
            break;
        case 1:
            prompts_.setNextAnswer(true);
            prompts_.setNextInputCancelled();
            break;
        default:
            prompts_.setNextAnswer(true);
            prompts_.setNextInput(QString());
            break;
    }
    // Reading openCount before the click lets the test prove the list was not reloaded, since any
    // reopen would raise it by one.
    const quint64 aberturas = listaDaGrade(w, "DBGrid1")->openCount();
    clicarIndexar();
    EXPECT_EQ(tipos(), GetParam().perguntas);
    // Two indexes and five documents with index_zr = 1 are the seeded state, so these checks show
    // nothing was written.
    EXPECT_EQ(indices(), 2);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from tb_nfvenda where index_zr = 1")), 5);
    EXPECT_EQ(listaDaGrade(w, "DBGrid1")->openCount(), aberturas);
}

using K = ScriptedPrompts::Kind;
// The last argument names each generated test after nome, for example
// Casos/Desistencia.WritesNothingAndReopensNothing/answered_no.
INSTANTIATE_TEST_SUITE_P(Casos, Desistencia,
                         testing::Values(CasoDesistencia{"empty_list", true, 0, {}},
                                         CasoDesistencia{"answered_no", false, 0, {K::Question}},
                                         CasoDesistencia{"input_cancelled", false, 1, {K::Question, K::Input}},
                                         CasoDesistencia{"empty_description", false, 2, {K::Question, K::Input}}),
                         [](const testing::TestParamInfo<CasoDesistencia>& c) { return std::string(c.param.nome); });

// A description of three spaces is stored as typed, not trimmed, so only an empty string counts as
// giving up.
TEST_F(Indexar, AsksThenStoresTheDescriptionAsTypedAndReports) {
    abrirCom();  // documents 110 and 112 are marked
    prompts_.setNextAnswer(true);
    prompts_.setNextInput(QStringLiteral("   "));
    clicarIndexar();

    // The three prompts are the warning question, the description input and the success message.
    ASSERT_EQ(prompts_.entries().size(), 3);
    EXPECT_EQ(prompts_.entries()[0].icon, app::Icon::Warning);
    EXPECT_EQ(prompts_.entries()[0].text, QStringLiteral("Indexar pedidos?\n\n2 documentos serão indexados."));
    EXPECT_EQ(prompts_.entries()[1].text, QStringLiteral("Informe uma descrição:"));
    EXPECT_EQ(prompts_.entries()[2].icon, app::Icon::Information);
    EXPECT_EQ(prompts_.entries()[2].text, QStringLiteral("Produtos indexados com sucesso."));
    // The new index takes id 3, the next after the two seeded ones.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from xx_tb_index_zr_pai where id = 3 and descricao = '   '")), 1);
    // Both marked documents now carry index_zr = 1.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from tb_nfvenda where index_zr = 1 and id_nfvenda in (110, 112)")),
              2);
    // The new index leads the list of the tab "Indexados".
    EXPECT_EQ(listaDaGrade(janela(), "DBGrid2")->asInteger(QStringLiteral("ID")), 3);
    // Checks the view as well as its dataset: the first cell of the first row shows "3", so the
    // grid was redrawn from the reopened data.
    EXPECT_EQ(controle<QTableView>(janela(), "DBGrid2")->model()->index(0, 0).data().toString(), QStringLiteral("3"));
}

TEST_F(Indexar, NothingMarkedAtTodosReopensTheListsAndSaysSo) {
    abrirCom(QStringLiteral("update tb_nfvenda set marcado_zr = 0"));
    prompts_.setNextAnswer(true);
    prompts_.setNextInput(QStringLiteral("Nada"));
    const quint64 lista = listaDaGrade(janela(), "DBGrid1")->openCount();
    const quint64 indicesAbertos = listaDaGrade(janela(), "DBGrid2")->openCount();
    clicarIndexar();
    ASSERT_EQ(prompts_.entries().size(), 3);
    EXPECT_EQ(prompts_.entries()[2].icon, app::Icon::Error);
    EXPECT_EQ(prompts_.entries()[2].text, QStringLiteral("Nenhum ítem marcado para indexar."));
    EXPECT_EQ(indices(), 2);
    // Exactly one reopen of each list, even though nothing was written.
    EXPECT_EQ(listaDaGrade(janela(), "DBGrid1")->openCount(), lista + 1);
    EXPECT_EQ(listaDaGrade(janela(), "DBGrid2")->openCount(), indicesAbertos + 1);
}

// 101 characters exceed the descricao column. The message keeps the button's own prefix and
// appends the database's "string right truncation" text.
TEST_F(Indexar, ADescriptionLongerThanTheColumnFailsWithTheDatabasesMessageAndWritesNothing) {
    abrirCom();
    prompts_.setNextAnswer(true);
    prompts_.setNextInput(QString(101, QLatin1Char('x')));
    const quint64 lista = listaDaGrade(janela(), "DBGrid1")->openCount();
    clicarIndexar();
    ASSERT_EQ(prompts_.entries().size(), 3);
    EXPECT_EQ(prompts_.entries()[2].icon, app::Icon::Error);
    EXPECT_TRUE(prompts_.entries()[2].text.startsWith(QStringLiteral("Indexação cancelada: nada foi gravado.")))
        << prompts_.entries()[2].text.toStdString();
    EXPECT_TRUE(prompts_.entries()[2].text.contains(QLatin1String("string right truncation")))
        << prompts_.entries()[2].text.toStdString();
    EXPECT_EQ(indices(), 2);
    // id_pai > 2 excludes the two seeded indexes, so any row here would belong to a partly written
    // new one.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from xx_tb_index_zr_filha where id_pai > 2")), 0);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from tb_nfvenda where index_zr = 1")), 5);
    // The list is reloaded once even when the walk fails.
    EXPECT_EQ(listaDaGrade(janela(), "DBGrid1")->openCount(), lista + 1);
}

TEST_F(Indexar, ADocumentInUseElsewhereCancelsTheWholeIndexSaysWhichAndTheRetryTakesBoth) {
    abrirCom();  // documents 112 (NF 5112) and 110 (2110) are marked, walked in that order
    app::TfPrincipal& w = janela();
    // A second transaction on apoio_ updates document 110 without committing, so the row stays
    // locked while the walk tries to write it.
    db::Transaction edicao(apoio_, db::Transaction::Kind::Default);
    db::Statement editar(edicao);
    editar.setSql(QStringLiteral("update tb_nfvenda set obs_nf = 'EM EDIÇÃO' where id_nfvenda = 110"));
    editar.execute();  // held by another workstation, not yet saved
    // If the walk blocks on the lock, the watchdog rolls the edit back after 10 seconds and the
    // test fails instead of hanging. stop() returns false only when it never fired.
    testsupport::Watchdog vigia(std::chrono::seconds(10), [&edicao] { edicao.rollback(); });
    const quint64 lista = listaDaGrade(w, "DBGrid1")->openCount();
    const quint64 lista1 = listaDaGrade(w, "DBGrid2")->openCount();
    prompts_.setNextAnswer(true);
    prompts_.setNextInput(QStringLiteral("Fechamento"));
    clicarIndexar();
    EXPECT_FALSE(vigia.stop()) << "the walk waited for the row";

    ASSERT_EQ(prompts_.entries().size(), 3);
    EXPECT_EQ(prompts_.entries()[2].icon, app::Icon::Error);
    const QString texto = prompts_.entries()[2].text;
    // The document is named by the number the comment above pairs with id 110 (2110), not by its
    // id, and the database's conflict text follows after a blank line.
    EXPECT_TRUE(texto.startsWith(
        QStringLiteral("Indexação cancelada: nada foi gravado. O documento 2110 está em uso em outra estação.\n\n")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QLatin1String("update conflicts with concurrent update"))) << texto.toStdString();
    EXPECT_EQ(indices(), 2);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from xx_tb_index_zr_filha where id_pai > 2")), 0);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from tb_nfvenda where index_zr = 1")), 5);
    // Both lists are reloaded once after the conflict, as in the other failures.
    EXPECT_EQ(listaDaGrade(w, "DBGrid1")->openCount(), lista + 1);
    EXPECT_EQ(listaDaGrade(w, "DBGrid2")->openCount(), lista1 + 1);

    // The statement is released and the edit rolled back, which frees the row for the retry.
    editar.release();
    edicao.rollback();
    // Clearing the earlier entries makes messages() show only the retry's outcome.
    prompts_.clear();
    prompts_.setNextAnswer(true);
    prompts_.setNextInput(QStringLiteral("Fechamento"));
    clicarIndexar();
    EXPECT_EQ(prompts_.messages(), QStringList{QStringLiteral("Produtos indexados com sucesso.")});
    EXPECT_EQ(indices(), 3);
    // 7 is the five seeded documents plus the two taken now. The four child rows come from the
    // items of those two documents.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from xx_tb_index_zr_filha where id_pai > 2")), 4);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from tb_nfvenda where index_zr = 1")), 7);
}

// The question says how many documents the walk will take and how many of them are in an index already,
// from the list as it stands.
struct CasoPergunta {
    const char* nome;
    const char* sql;
    // Extra lines for the "[Config]" section; empty keeps the default settings.
    const char* config;
    // The exact question text, including its singular or plural wording.
    const char* pergunta;
};

void PrintTo(const CasoPergunta& caso, std::ostream* out) {
    *out << caso.nome;
}

class Pergunta : public Indexar, public testing::WithParamInterface<CasoPergunta> {};

// Answering No stops the walk at the question, so only its text is checked and the index count
// stays at 2.
TEST_P(Pergunta, CountsTheDocumentsToTakeAndThoseAlreadyIndexed) {
    abrirCom(QString::fromUtf8(GetParam().sql), GetParam().config);
    prompts_.setNextAnswer(false);
    clicarIndexar();
    ASSERT_EQ(prompts_.entries().size(), 1);
    EXPECT_EQ(prompts_.entries()[0].text.toStdString(), GetParam().pergunta);
    EXPECT_EQ(indices(), 2);
}

// The cases cover the singular and plural forms of the question, the note about documents already
// indexed, a different filter, and an empty selection.
INSTANTIATE_TEST_SUITE_P(
    Casos, Pergunta,
    testing::Values(
        CasoPergunta{"two_marked", "", "", "Indexar pedidos?\n\n2 documentos serão indexados."},
        CasoPergunta{"one_of_three_already_indexed", "update tb_nfvenda set marcado_zr = 1 where id_nfvenda = 103", "",
                     "Indexar pedidos?\n\n3 documentos serão indexados; 1 deles já está em um índice e terá os ítens "
                     "incluídos de novo."},
        CasoPergunta{"two_of_four_already_indexed",
                     "update tb_nfvenda set marcado_zr = 1 where id_nfvenda in (101, 104)", "",
                     "Indexar pedidos?\n\n4 documentos serão indexados; 2 deles já estão em um índice e terão os "
                     "ítens incluídos de novo."},
        CasoPergunta{
            "the_only_one_already_indexed",
            "update tb_nfvenda set marcado_zr = 0;\nupdate tb_nfvenda set marcado_zr = 1 where id_nfvenda = 102", "",
            "Indexar pedidos?\n\n1 documento será indexado; ele já está em um índice e terá os ítens "
            "incluídos de novo."},
        // At "Sem Indexar" every listed document but the orders: 94 of the hundred rows.
        CasoPergunta{"sem_indexar", "", "filtro_index=1\r\n", "Indexar pedidos?\n\n94 documentos serão indexados."},
        CasoPergunta{"nothing_marked", "update tb_nfvenda set marcado_zr = 0", "",
                     "Indexar pedidos?\n\nNenhum documento da lista será indexado."}),
    [](const testing::TestParamInfo<CasoPergunta>& c) { return std::string(c.param.nome); });

// Walks that write nothing: the message says so, whatever the filter, and no index is left behind.
struct CasoNada {
    const char* nome;
    const char* sql;
    const char* config;
    // When true, the test lists only the orders before clicking "Indexar", so the message has to
    // be about them and not about an empty list.
    bool soCondicionais;  // lists the orders alone ("Tipo Documento" at "Condicional") before "Indexar"
    const char* mensagem;
};

void PrintTo(const CasoNada& caso, std::ostream* out) {
    *out << caso.nome;
}

class NadaIndexado : public Indexar, public testing::WithParamInterface<CasoNada> {};

TEST_P(NadaIndexado, SaysWhyAndLeavesNoIndex) {
    const CasoNada& caso = GetParam();
    abrirCom(QString::fromUtf8(caso.sql), caso.config);
    app::TfPrincipal& w = janela();
    // Item 1 of "rgtipo" together with "SpeedButton3" lists the orders alone, as the field comment
    // describes. The assert proves the list is not empty, so the walk has rows to reject.
    if (caso.soCondicionais) {
        controle<app::RadioGroup>(w, "rgtipo")->setItemIndex(1);
        QTest::mouseClick(controle<QToolButton>(w, "SpeedButton3"), Qt::LeftButton);
        ASSERT_FALSE(listaDaGrade(w, "DBGrid1")->isEmpty());
    }
    // Counts taken before the click, so each list can be shown to reopen exactly once.
    const quint64 lista = listaDaGrade(w, "DBGrid1")->openCount();
    const quint64 lista1 = listaDaGrade(w, "DBGrid2")->openCount();
    prompts_.setNextAnswer(true);
    prompts_.setNextInput(QStringLiteral("Nada"));
    clicarIndexar();
    ASSERT_EQ(prompts_.entries().size(), 3);
    EXPECT_EQ(prompts_.entries()[2].icon, app::Icon::Error);
    EXPECT_EQ(prompts_.entries()[2].text.toStdString(), caso.mensagem);
    EXPECT_EQ(indices(), 2);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from xx_tb_index_zr_filha where id_pai > 2")), 0);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from tb_nfvenda where index_zr = 1")), 5);
    EXPECT_EQ(listaDaGrade(w, "DBGrid1")->openCount(), lista + 1);
    EXPECT_EQ(listaDaGrade(w, "DBGrid2")->openCount(), lista1 + 1);
}

// Each case reaches the walk with a list it cannot index, and each checks a different message.
INSTANTIATE_TEST_SUITE_P(
    Casos, NadaIndexado,
    testing::Values(
        CasoNada{"only_orders_at_sem_indexar", "", "filtro_index=1\r\n", true,
                 "Nenhum documento a indexar: a lista só tem condicionais."},
        CasoNada{"no_filter_item_and_nothing_marked", "update tb_nfvenda set marcado_zr = 0", "filtro_index=-5\r\n",
                 false, "Nenhum ítem marcado para indexar."},
        // Document 122 has no items; 123 has one of no quantity.
        CasoNada{"marked_documents_without_items",
                 "update tb_nfvenda set marcado_zr = iif(id_nfvenda in (122, 123), 1, 0);\n"
                 "update tb_nfv_item set qtd_item = 0 where id_nfvenda = 123",
                 "", false,
                 "Indexação cancelada: nada foi gravado. Os documentos escolhidos não têm ítens, e um índice sem "
                 "ítens não é criado."}),
    [](const testing::TestParamInfo<CasoNada>& c) { return std::string(c.param.nome); });

// Watches the progress notice from outside: what it said, whether it could be dismissed, and what else
// ran while it stood.
class Observador : public QObject {
public:
    // Filtering on qApp sees the events of every object, including the notice that is created and
    // closed inside the click, which the test cannot reach directly. The destructor removes the
    // filter so it does not outlive the observer.
    explicit Observador(QWidget* grade) : grade_(grade) { qApp->installEventFilter(this); }
    ~Observador() override { qApp->removeEventFilter(this); }

    // Only observes: it returns false on every path, so each event still reaches its target.
    bool eventFilter(QObject* alvo, QEvent* evento) override {
        auto* widget = qobject_cast<QWidget*>(alvo);
        if (!widget) return false;
        // window() gives the top-level widget, so labels inside the notice are recognised through
        // the notice's objectName.
        auto* dialogo = qobject_cast<QDialog*>(widget->window());
        const bool aviso = dialogo && dialogo->objectName() == QLatin1String("ProgressoIndexacao");
        // Modality and the button count are read when the dialog itself is shown.
        if (aviso && evento->type() == QEvent::Show && widget == dialogo) {
            aberto = true;
            modal = dialogo->isModal();
            botoes = dialogo->findChildren<QAbstractButton*>().size();
        }
        if (aviso && evento->type() == QEvent::Hide && widget == dialogo) aberto = false;
        // Label texts are captured as they are painted, each distinct text once and in order, so
        // the list holds what was actually drawn.
        if (aviso && evento->type() == QEvent::Paint) {
            if (auto* label = qobject_cast<QLabel*>(widget); label && !textos.contains(label->text()))
                textos.append(label->text());
        }
        // Counts paints of the grid or any child of it only while the notice is open; the test
        // expects none.
        if (aberto && evento->type() == QEvent::Paint && (widget == grade_ || grade_->isAncestorOf(widget)))
            ++pinturasDaGrade;
        return false;
    }

    bool aberto = false;
    bool modal = false;
    // Stays -1 until the notice shows, so a value of 0 proves a shown notice without buttons, not
    // an absent one.
    qsizetype botoes = -1;
    QStringList textos;
    int pinturasDaGrade = 0;

private:
    // Not owned; it must outlive the observer.
    QWidget* grade_;
};

TEST_F(Indexar, ALongWalkShowsAModalNoticeWithoutButtonsAndKeepsTimersAndTheGridStill) {
    // esperaProgresso_ is zeroed before the window opens, and the checks below expect the notice
    // on a walk of only two documents.
    esperaProgresso_ = std::chrono::milliseconds(0);
    abrirCom();
    prompts_.setNextAnswer(true);
    prompts_.setNextInput(QStringLiteral("Com aviso"));
    Observador observador(controle<QTableView>(janela(), "DBGrid1"));
    bool tiqueDuranteOAviso = false;
    bool tique = false;
    // A real timer, due long before the walk ends (a zero-time single shot would be a posted call).
    QTimer relogio;
    relogio.setSingleShot(true);
    relogio.setInterval(1);
    // Records whether the timer fired while the notice was still open.
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        tique = true;
        tiqueDuranteOAviso = observador.aberto;
    });
    relogio.start();
    clicarIndexar();

    EXPECT_EQ(observador.textos, (QStringList{QStringLiteral("Indexando documento 1 de 2"),
                                              QStringLiteral("Indexando documento 2 de 2")}));
    EXPECT_TRUE(observador.modal);
    EXPECT_EQ(observador.botoes, 0);
    // The notice is closed again by the time the click returns.
    EXPECT_FALSE(observador.aberto);
    EXPECT_EQ(observador.pinturasDaGrade, 0);
    EXPECT_EQ(prompts_.messages(), QStringList{QStringLiteral("Produtos indexados com sucesso.")});
    // QTRY_VERIFY spins the event loop until the held-back timeout arrives, so the timer fires
    // after the walk and not during it.
    QTRY_VERIFY(tique);
    EXPECT_FALSE(tiqueDuranteOAviso);
}

}  // namespace
