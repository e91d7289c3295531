// "Imprimir" and the automatic pass through a real print system: the test's own CUPS daemon, whose queue
// keeps every job with its name and the document the program sent. Print dialogs are answered by a
// watcher, as an operator would answer them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPrintDialog>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "db/connection.h"
#include "db/dataset.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "impressorateste.h"
#include "apoiobanco.h"
#include "janelateste.h"
#include "printing/impressao.h"
#include "report/ui/printeroutput.h"
#include "testdatabase.h"

namespace {

using Trabalho = testsupport::ImpressoraTeste::Trabalho;

// Answers every print dialog that shows, through `resposta`; each dialog is handed over once.
class Operador {
public:
    explicit Operador(std::function<void(QPrintDialog*)> resposta) : resposta_(std::move(resposta)) {
        vigia_.setInterval(20);
        QObject::connect(&vigia_, &QTimer::timeout, [this] {
            auto* dialogo = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            // A guarded pointer: the next dialog may well take the address of the one just closed.
            if (!dialogo || dialogo == ultimo_.data()) return;
            ultimo_ = dialogo;
            ++dialogos;
            resposta_(dialogo);
        });
        vigia_.start();
    }
    // Hands the same dialog over again at the next look (after it was left waiting).
    void olharDeNovo() { ultimo_ = nullptr; }

    int dialogos = 0;

private:
    std::function<void(QPrintDialog*)> resposta_;
    QTimer vigia_;
    QPointer<QPrintDialog> ultimo_;
};

class ImpressoraReal : public JanelaTeste {
protected:
    void SetUp() override {
        if (!testsupport::ImpressoraTeste::disponivel()) GTEST_SKIP() << "cups-daemon is not installed";
        impressora_ = std::make_unique<testsupport::ImpressoraTeste>();
    }

    void abrirCom(const QByteArray& config) {
        escreverIni(iniPadrao() + "[Config]\r\nZR_MOD_Pedido=Grande\r\nmodorc=NORMAL\r\n" + config);
        abrir();
    }
    void selecionar(qint64 id, const char* fim) {
        ASSERT_TRUE(listaDaGrade(janela(), "DBGrid1")
                        ->locate({QStringLiteral("ID_NFVENDA"), QStringLiteral("FIM")}, {id, QString::fromLatin1(fim)}))
            << id << fim;
    }
    QList<Trabalho> esperarTrabalhos(int quantos) {
        QList<Trabalho> t = impressora_->trabalhos();
        for (int i = 0; i < 300 && t.size() < quantos; ++i) {
            QTest::qWait(50);
            t = impressora_->trabalhos();
        }
        return t;
    }
    static QStringList nomes(const QList<Trabalho>& trabalhos) {
        QStringList n;
        for (const Trabalho& t : trabalhos) n << t.nome;
        return n;
    }
    // Through a connection of its own, as Norvo would.
    void executarComoNorvo(const QString& sql) {
        db::Connection norvo;
        norvo.configure({banco_, QStringLiteral("SYSDBA"), QStringLiteral("x"), {}});
        db::Transaction t(norvo, db::Transaction::Kind::Default);
        db::Statement s(t);
        s.setSql(sql);
        s.execute();
        t.commit();
    }
    int statusimp(const char* tabela, const char* chave, qint64 id) {
        return testsupport::statusimp({banco_, QStringLiteral("SYSDBA"), QStringLiteral("x"), {}}, tabela, chave, id);
    }

    std::unique_ptr<testsupport::ImpressoraTeste> impressora_;
};

TEST_F(ImpressoraReal, APassInsideTheDialogOfImprimirLeavesTheOperatorItsOwnDocument) {
    // The operator prints document 37, the last of the hundred newest and not printed yet, choosing
    // the printer. While the dialog waits, Norvo saves a new sale (which pushes 37 out of the list) and
    // a tick prints every new document; each of those prints asks for the printer too.
    ASSERT_EQ(
        testsupport::runIsql(banco_, QStringLiteral("update tb_nfvenda set statusimp = 0 where id_nfvenda = 37;")), 0);
    abrirCom("ImpSelecao=1\r\n");
    ASSERT_TRUE(controle<QCheckBox>(janela(), "CheckBox1")->isChecked());
    selecionar(37, "GR");

    QPrintDialog* doOperador = nullptr;
    bool passou = false;
    Operador operador([&](QPrintDialog* dialogo) {
        if (!doOperador) {
            doOperador = dialogo;
            executarComoNorvo(QStringLiteral(
                "insert into tb_nfvenda (id_nfvenda, nf_numero, fim, dt_emissao, id_cliente, id_natope, "
                "id_vendedor, id_fmapgto, id_parcela) values (null, 2900, 'GR', '2026-03-21', 2, 1, 1, 1, 1)"));
            controle<QTimer>(janela(), "Timer1")->start(10);
            operador.olharDeNovo();
        } else if (dialogo != doOperador) {
            passou = true;
            dialogo->accept();
        } else if (passou) {
            controle<QTimer>(janela(), "Timer1")->stop();
            dialogo->accept();
        } else {
            operador.olharDeNovo();
        }
    });
    QTest::mouseClick(controle<QToolButton>(janela(), "SpeedButton2"), Qt::LeftButton);

    const QList<Trabalho> trabalhos = esperarTrabalhos(8);
    EXPECT_TRUE(prompts_.messages().isEmpty()) << prompts_.messages().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(trabalhos.size(), 8) << nomes(trabalhos).join(QLatin1String(", ")).toStdString();
    // The pass's documents, newest first, each once (the order and the sales document 129 share their
    // identifier and come in either order).
    QStringList daPassagem = nomes(trabalhos.mid(0, 7));
    EXPECT_EQ(daPassagem.mid(0, 2), (QStringList{QStringLiteral("Pedido 2900"), QStringLiteral("Pedido 2130")}));
    EXPECT_EQ((QSet<QString>{daPassagem[2], daPassagem[3]}),
              (QSet<QString>{QStringLiteral("NF 5129"), QStringLiteral("Orçamento 308")}));
    EXPECT_EQ(daPassagem.mid(4),
              (QStringList{QStringLiteral("NF 5128"), QStringLiteral("Pedido 127"), QStringLiteral("Pedido 2050")}));
    // Then the operator's own document, with its own pages.
    EXPECT_EQ(trabalhos[7].nome, QStringLiteral("Pedido 2037"));
    const QString texto = testsupport::ImpressoraTeste::texto(trabalhos[7]);
    EXPECT_TRUE(texto.contains(QStringLiteral("2037"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("2050"))) << texto.toStdString();
    // Every one recorded, the operator's document too although the list no longer shows it.
    EXPECT_EQ(statusimp("tb_nfvenda", "id_nfvenda", 37), 1);
    for (qint64 id : {130, 129, 128, 127, 50}) EXPECT_EQ(statusimp("tb_nfvenda", "id_nfvenda", id), 1) << id;
    EXPECT_EQ(statusimp("tb_pedido_venda", "id_pedido", 129), 1);
    EXPECT_EQ(statusimp("tb_nfvenda", "nf_numero", 2900), 1);
}

TEST_F(ImpressoraReal, SelecionarImpressoraAsksAgainAfterAPrintStraightToThePrinter) {
    abrirCom("");
    Operador operador([](QPrintDialog* dialogo) { dialogo->accept(); });
    QTest::mouseClick(controle<QToolButton>(janela(), "SpeedButton2"), Qt::LeftButton);
    ASSERT_EQ(esperarTrabalhos(1).size(), 1);
    EXPECT_EQ(operador.dialogos, 0);
    auto* linha = janela().statusBar()->findChild<QLabel*>(QStringLiteral("lblImpressao"));
    ASSERT_NE(linha, nullptr);
    EXPECT_EQ(linha->text(), QStringLiteral("Pedido 2130 impresso em PDF"));  // the printer's name

    QTest::mouseClick(controle<QCheckBox>(janela(), "CheckBox1"), Qt::LeftButton);
    ASSERT_TRUE(controle<QCheckBox>(janela(), "CheckBox1")->isChecked());
    QTest::mouseClick(controle<QToolButton>(janela(), "SpeedButton2"), Qt::LeftButton);
    const QList<Trabalho> trabalhos = esperarTrabalhos(2);
    EXPECT_EQ(operador.dialogos, 1);
    ASSERT_EQ(trabalhos.size(), 2);
    EXPECT_EQ(trabalhos[1].nome, QStringLiteral("Pedido 2130"));
    EXPECT_EQ(linha->text(), QStringLiteral("Pedido 2130 impresso em PDF"));
    EXPECT_TRUE(prompts_.messages().isEmpty()) << prompts_.messages().join(QLatin1Char('\n')).toStdString();
}

// A cancelled print dialog sends nothing: "Imprimir" records nothing then. A pass has claimed its
// document before the dialog came, and a cancel there leaves it recorded: the operator chose not to print it.
TEST_F(ImpressoraReal, ACancelledDialogOfImprimirRecordsNothingAndOneOfAPassKeepsItsRecord) {
    abrirCom("ImpSelecao=1\r\n");
    Operador operador([](QPrintDialog* dialogo) { dialogo->reject(); });
    selecionar(128, "NF");
    QTest::mouseClick(controle<QToolButton>(janela(), "SpeedButton2"), Qt::LeftButton);
    EXPECT_EQ(operador.dialogos, 1);
    EXPECT_EQ(statusimp("tb_nfvenda", "id_nfvenda", 128), 0);

    passagemCompleta(janela());
    EXPECT_EQ(operador.dialogos, 7);  // then one for each of 130, 129 and order 129, 128, 127 and 50
    for (qint64 id : {130, 129, 128, 127, 50}) EXPECT_EQ(statusimp("tb_nfvenda", "id_nfvenda", id), 1) << id;
    EXPECT_EQ(statusimp("tb_pedido_venda", "id_pedido", 129), 1);
    QTest::qWait(200);
    EXPECT_TRUE(impressora_->trabalhos().isEmpty());
    EXPECT_TRUE(prompts_.messages().isEmpty()) << prompts_.messages().join(QLatin1Char('\n')).toStdString();
}

// Without any printer the print cannot go out: the operator reads why once, and the document is not
// recorded as printed.
struct CasoSemImpressora {
    const char* nome;
    const char* config;
};

void PrintTo(const CasoSemImpressora& c, std::ostream* os) {
    *os << c.nome;
}

class SemImpressora : public JanelaTeste, public testing::WithParamInterface<CasoSemImpressora> {};

TEST_P(SemImpressora, ImprimirShowsWhyOnceAndRecordsNothing) {
    escreverIni(iniPadrao() + "[Config]\r\nZR_MOD_Pedido=Grande\r\n" + GetParam().config);
    abrir();
    QTest::mouseClick(controle<QToolButton>(janela(), "SpeedButton2"), Qt::LeftButton);
    EXPECT_EQ(prompts_.messages(), QStringList{report::PrinterOutput::noPrinterMessage()});
    EXPECT_EQ(listaDaGrade(janela(), "DBGrid1")->asInteger(QStringLiteral("ID_NFVENDA")), 130);
    EXPECT_EQ(listaDaGrade(janela(), "DBGrid1")->asString(QStringLiteral("STATUSIMP")), QString());
    EXPECT_FALSE(janela().impressao().imprimir);
}

// The automatic pass meets the same: it gives back every document it claimed, so a later pass prints
// them, and tells the operator in the status bar without a box that would hold the next passes back.
TEST_P(SemImpressora, APassGivesItsClaimsBackAndOpensNoBox) {
    escreverIni(iniPadrao() + "[Config]\r\nZR_MOD_Pedido=Grande\r\nmodorc=NORMAL\r\nImp=1\r\n" + GetParam().config);
    abrir();
    passagemCompleta(janela());
    EXPECT_TRUE(prompts_.entries().isEmpty()) << prompts_.messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(controle<QTimer>(janela(), "Timer1")->isActive());
    QStringList naoImpressos;
    db::DataSet& lista = *listaDaGrade(janela(), "DBGrid1");
    for (int r = 0; r < lista.rowCount(); ++r)
        if (lista.asString(r, lista.fieldIndex(QStringLiteral("STATUSIMP"))).isEmpty())
            naoImpressos << lista.asString(r, lista.fieldIndex(QStringLiteral("FIM"))) +
                                QString::number(lista.asInteger(r, lista.fieldIndex(QStringLiteral("ID_NFVENDA"))));
    naoImpressos.sort();
    EXPECT_EQ(naoImpressos, (QStringList{QStringLiteral("GR127"), QStringLiteral("GR130"), QStringLiteral("GR50"),
                                         QStringLiteral("NF128"), QStringLiteral("NF129"), QStringLiteral("OR129")}));
    auto* falhas = janela().statusBar()->findChild<QToolButton*>(QStringLiteral("btnFalhasImpressao"));
    ASSERT_NE(falhas, nullptr);
    EXPECT_TRUE(falhas->isVisible());
    EXPECT_TRUE(falhas->text().contains(report::PrinterOutput::noPrinterMessage())) << falhas->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Saidas, SemImpressora,
                         testing::Values(CasoSemImpressora{"straight_to_the_printer", ""},
                                         CasoSemImpressora{"through_the_print_dialog", "ImpSelecao=1\r\n"}),
                         [](const testing::TestParamInfo<CasoSemImpressora>& c) { return std::string(c.param.nome); });

}  // namespace
