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
#include "db/connection.h"
#include "db/dataset.h"
#include "janelateste.h"
#include "testdatabase.h"

namespace {

using app::ScriptedPrompts;

class Indexar : public JanelaTeste {
protected:
    Indexar() { apoio_.configure({banco_, QStringLiteral("SYSDBA"), QStringLiteral("x"), {}}); }

    // Prepares the database (before the window holds it) and opens the window at "Todos".
    void abrirCom(const QString& sql = QString()) {
        if (!sql.isEmpty()) {
            QString saida;
            ASSERT_EQ(testsupport::runIsql(banco_, sql + QStringLiteral(";\ncommit;"), &saida), 0)
                << saida.toStdString();
        }
        escreverIni(iniPadrao());
        abrir();
    }

    void clicarIndexar() { QTest::mouseClick(janela().SpeedButton5, Qt::LeftButton); }

    qint64 valor(const QString& sql) { return apoio::inteiro(apoio_, sql); }
    qint64 indices() { return valor(QStringLiteral("select count(*) from xx_tb_index_zr_pai")); }

    QList<ScriptedPrompts::Kind> tipos() const {
        QList<ScriptedPrompts::Kind> t;
        for (const auto& e : prompts_.entries()) t.append(e.kind);
        return t;
    }

    db::Connection apoio_;
};

// Each of these ends before anything is written, without a message.
struct CasoDesistencia {
    const char* nome;
    bool listaVazia;
    int respostas;  // 0: answers No; 1: Yes then cancels the input; 2: Yes then an empty description
    QList<ScriptedPrompts::Kind> perguntas;
};

void PrintTo(const CasoDesistencia& caso, std::ostream* out) {
    *out << caso.nome;
}

class Desistencia : public Indexar, public testing::WithParamInterface<CasoDesistencia> {};

TEST_P(Desistencia, WritesNothingAndReopensNothing) {
    abrirCom();
    app::TfPrincipal& w = janela();
    if (GetParam().listaVazia) {
        w.edtpesquisa->setText(QStringLiteral("999999"));
        w.SpeedButton3->click();
        ASSERT_TRUE(w.qryNfSaidaGrade->isEmpty());
    }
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
    const quint64 aberturas = w.qryNfSaidaGrade->openCount();
    clicarIndexar();
    EXPECT_EQ(tipos(), GetParam().perguntas);
    EXPECT_EQ(indices(), 2);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from tb_nfvenda where index_zr = 1")), 5);
    EXPECT_EQ(w.qryNfSaidaGrade->openCount(), aberturas);
}

using K = ScriptedPrompts::Kind;
INSTANTIATE_TEST_SUITE_P(Casos, Desistencia,
                         testing::Values(CasoDesistencia{"empty_list", true, 0, {}},
                                         CasoDesistencia{"answered_no", false, 0, {K::Question}},
                                         CasoDesistencia{"input_cancelled", false, 1, {K::Question, K::Input}},
                                         CasoDesistencia{"empty_description", false, 2, {K::Question, K::Input}}),
                         [](const testing::TestParamInfo<CasoDesistencia>& c) { return std::string(c.param.nome); });

TEST_F(Indexar, AsksThenStoresTheDescriptionAsTypedAndReports) {
    abrirCom();  // documents 110 and 112 are marked
    prompts_.setNextAnswer(true);
    prompts_.setNextInput(QStringLiteral("   "));
    clicarIndexar();

    ASSERT_EQ(prompts_.entries().size(), 3);
    EXPECT_EQ(prompts_.entries()[0].icon, app::Icon::Warning);
    EXPECT_EQ(prompts_.entries()[0].text, QStringLiteral("Indexar pedidos?"));
    EXPECT_EQ(prompts_.entries()[1].text, QStringLiteral("Informe uma descrição:"));
    EXPECT_EQ(prompts_.entries()[2].icon, app::Icon::Information);
    EXPECT_EQ(prompts_.entries()[2].text, QStringLiteral("Produtos indexados com sucesso."));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from xx_tb_index_zr_pai where id = 3 and descricao = '   '")), 1);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from tb_nfvenda where index_zr = 1 and id_nfvenda in (110, 112)")),
              2);
    // The new index leads the list of the tab "Indexados".
    EXPECT_EQ(janela().FDQuery1->asInteger(QStringLiteral("ID")), 3);
    EXPECT_EQ(janela().DBGrid2->model()->index(0, 0).data().toString(), QStringLiteral("3"));
}

TEST_F(Indexar, NothingMarkedAtTodosReopensTheListsAndSaysSo) {
    abrirCom(QStringLiteral("update tb_nfvenda set marcado_zr = 0"));
    prompts_.setNextAnswer(true);
    prompts_.setNextInput(QStringLiteral("Nada"));
    const quint64 lista = janela().qryNfSaidaGrade->openCount();
    const quint64 indicesAbertos = janela().FDQuery1->openCount();
    clicarIndexar();
    ASSERT_EQ(prompts_.entries().size(), 3);
    EXPECT_EQ(prompts_.entries()[2].icon, app::Icon::Error);
    EXPECT_EQ(prompts_.entries()[2].text, QStringLiteral("Nenhum ítem marcado para indexar."));
    EXPECT_EQ(indices(), 2);
    EXPECT_EQ(janela().qryNfSaidaGrade->openCount(), lista + 1);
    EXPECT_EQ(janela().FDQuery1->openCount(), indicesAbertos + 1);
}

TEST_F(Indexar, ADescriptionLongerThanTheColumnFailsWithTheDatabasesMessageAndWritesNothing) {
    abrirCom();
    prompts_.setNextAnswer(true);
    prompts_.setNextInput(QString(101, QLatin1Char('x')));
    const quint64 lista = janela().qryNfSaidaGrade->openCount();
    clicarIndexar();
    ASSERT_EQ(prompts_.entries().size(), 3);
    EXPECT_EQ(prompts_.entries()[2].icon, app::Icon::Error);
    EXPECT_TRUE(prompts_.entries()[2].text.contains(QLatin1String("string right truncation")))
        << prompts_.entries()[2].text.toStdString();
    EXPECT_EQ(indices(), 2);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from xx_tb_index_zr_filha where id_pai > 2")), 0);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from tb_nfvenda where index_zr = 1")), 5);
    EXPECT_EQ(janela().qryNfSaidaGrade->openCount(), lista);
}

// Watches the progress notice from outside: what it said, whether it could be dismissed, and what else
// ran while it stood.
class Observador : public QObject {
public:
    explicit Observador(QWidget* grade) : grade_(grade) { qApp->installEventFilter(this); }
    ~Observador() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* alvo, QEvent* evento) override {
        auto* widget = qobject_cast<QWidget*>(alvo);
        if (!widget) return false;
        auto* dialogo = qobject_cast<QDialog*>(widget->window());
        const bool aviso = dialogo && dialogo->objectName() == QLatin1String("ProgressoIndexacao");
        if (aviso && evento->type() == QEvent::Show && widget == dialogo) {
            aberto = true;
            modal = dialogo->isModal();
            botoes = dialogo->findChildren<QAbstractButton*>().size();
        }
        if (aviso && evento->type() == QEvent::Hide && widget == dialogo) aberto = false;
        if (aviso && evento->type() == QEvent::Paint) {
            if (auto* label = qobject_cast<QLabel*>(widget); label && !textos.contains(label->text()))
                textos.append(label->text());
        }
        if (aberto && evento->type() == QEvent::Paint && (widget == grade_ || grade_->isAncestorOf(widget)))
            ++pinturasDaGrade;
        return false;
    }

    bool aberto = false;
    bool modal = false;
    qsizetype botoes = -1;
    QStringList textos;
    int pinturasDaGrade = 0;

private:
    QWidget* grade_;
};

TEST_F(Indexar, ALongWalkShowsAModalNoticeWithoutButtonsAndKeepsTimersAndTheGridStill) {
    esperaProgresso_ = std::chrono::milliseconds(0);
    abrirCom();
    prompts_.setNextAnswer(true);
    prompts_.setNextInput(QStringLiteral("Com aviso"));
    Observador observador(janela().DBGrid1);
    bool tiqueDuranteOAviso = false;
    bool tique = false;
    // A real timer, due long before the walk ends (a zero-time single shot would be a posted call).
    QTimer relogio;
    relogio.setSingleShot(true);
    relogio.setInterval(1);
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
    EXPECT_FALSE(observador.aberto);
    EXPECT_EQ(observador.pinturasDaGrade, 0);
    EXPECT_EQ(prompts_.messages(), QStringList{QStringLiteral("Produtos indexados com sucesso.")});
    QTRY_VERIFY(tique);
    EXPECT_FALSE(tiqueDuranteOAviso);
}

}  // namespace
