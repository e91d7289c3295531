// "Visualizar", "Imprimir", "Selecionar Impressora" and "Impressão Automática" from the window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <future>
#include <thread>

#include "db/connection.h"
#include "db/dataset.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "db/worker.h"
#include "apoiobanco.h"
#include "janelateste.h"
#include "printing/impressao.h"
#include "printing/saidarelatorio.h"
#include "report/error.h"
#include "report/report.h"
#include "report/ui/printeroutput.h"

namespace {

struct SaidaImprimir : printing::SaidaRelatorio {
    struct Registro {
        bool impresso;
        QString arquivo;
        bool dialogo;
        QString nome;  // the print job's name
    };
    void visualizar(report::Report& r) override { registrar(r, false); }
    printing::Envio imprimir(report::Report& r) override {
        registrar(r, true);
        if (aoImprimir) aoImprimir();
        return envio;
    }
    void registrar(report::Report& r, bool impresso) {
        registros.append({impresso, QFileInfo(r.fileName()).fileName(), r.showPrintDialog(), r.documentName()});
    }
    QStringList impressos() const {
        QStringList nomes;
        for (const Registro& r : registros)
            if (r.impresso) nomes << r.nome;
        return nomes;
    }
    QList<Registro> registros;
    // Runs while each print goes out.
    std::function<void()> aoImprimir;
    printing::Envio envio{printing::Envio::Resultado::Enviado, QStringLiteral("PDF")};
};

class Imprimir : public JanelaTeste {
protected:
    Imprimir() { saida_ = &saida; }
    void abrirCom(const QByteArray& config) {
        escreverIni(iniPadrao() + "[Config]\r\n" + config);
        abrir();
    }
    QString statusDoAtual() { return listaDaGrade(janela(), "DBGrid1")->asString(QStringLiteral("STATUSIMP")); }
    printing::DocumentoLista atual() { return janela().impressao().documentoAtual(); }
    // The printing line of the status bar.
    QString barraDeStatus() {
        auto* rotulo = janela().statusBar()->findChild<QLabel*>(QStringLiteral("lblImpressao"));
        return rotulo ? rotulo->text() : QStringLiteral("<no lblImpressao>");
    }
    int statusimp(const char* tabela, const char* chave, qint64 id) {
        return testsupport::statusimp({banco_, QStringLiteral("SYSDBA"), QStringLiteral("x"), {}}, tabela, chave, id);
    }
    // Through a connection of its own, as Norvo would.
    void executarComoNorvo(const QString& sql) {
        db::Connection norvo;
        norvo.configure({banco_, QStringLiteral("SYSDBA"), QStringLiteral("x"), {}});
        db::Transaction t(norvo, db::Transaction::Kind::Default);
        db::Statement s(t);
        s.setSql(sql);
        s.execute();
        s.release();
        t.commit();
    }
    void novoPedido(int numero) {
        executarComoNorvo(
            QStringLiteral("insert into tb_nfvenda (id_nfvenda, nf_numero, fim, dt_emissao, id_cliente, id_natope, "
                           "id_vendedor, id_fmapgto, id_parcela) values (null, %1, 'GR', '2026-03-21', 2, 1, 1, 1, 1)")
                .arg(numero));
    }

    SaidaImprimir saida;
};

TEST_F(Imprimir, VisualizarPreviewsTheCurrentDocumentAndRecordsNothing) {
    abrirCom("ZR_MOD_Pedido=Grande\r\n");
    QTest::mouseClick(controle<QToolButton>(janela(), "SpeedButton1"), Qt::LeftButton);
    ASSERT_EQ(saida.registros.size(), 1);
    EXPECT_FALSE(saida.registros[0].impresso);
    EXPECT_EQ(saida.registros[0].arquivo, QStringLiteral("nfSaidaGrande.fr3"));
    EXPECT_EQ(statusDoAtual(), QString());  // document 130 is still not printed
    EXPECT_TRUE(prompts_.messages().isEmpty()) << prompts_.messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(Imprimir, ImprimirPrintsThenRecordsTheDocument) {
    abrirCom("ZR_MOD_Pedido=Grande\r\n");
    QTest::mouseClick(controle<QToolButton>(janela(), "SpeedButton2"), Qt::LeftButton);
    ASSERT_EQ(saida.registros.size(), 1);
    EXPECT_TRUE(saida.registros[0].impresso);
    EXPECT_FALSE(saida.registros[0].dialogo);  // "Selecionar Impressora" unticked: straight to the printer
    EXPECT_FALSE(janela().impressao().imprimir);
    EXPECT_EQ(listaDaGrade(janela(), "DBGrid1")->asInteger(QStringLiteral("ID_NFVENDA")), 130);
    EXPECT_EQ(statusDoAtual(), QStringLiteral("Impresso"));
    EXPECT_EQ(barraDeStatus(), QStringLiteral("Pedido 2130 impresso em PDF"));
}

// A print asked for before start-up's look-up lists are in waits for them: the clients and products its
// template looks up are all there when it goes out, even when the worker is still busy with something
// else when the print comes.
TEST_F(Imprimir, APrintBeforeStartUpsLookUpListsAreInWaitsForThem) {
    esperaListas_ = std::chrono::milliseconds(0);
    std::promise<void> solta;
    aoCriar_ = [&solta](app::TfPrincipal& w) {
        // The worker is held before the window asks for the look-up lists, so they are still on their
        // way when the print comes.
        w.trabalhadorDasListas()->post([f = solta.get_future().share()](db::Worker::Context&) { f.wait(); }, {});
    };
    abrirCom("ZR_MOD_Pedido=Grande\r\n");
    // Let go once the print is under way, whatever happens to the test.
    std::thread soltar([&solta] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        solta.set_value();
    });
    const auto juntar = qScopeGuard([&soltar] { soltar.join(); });
    while (listaDaGrade(janela(), "DBGrid1")->rowCount() == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_FALSE(janela().listaProdutosRelatorio().isOpen());

    int produtos = -1;
    int clientes = -1;
    saida.aoImprimir = [&] {
        produtos = janela().listaProdutosRelatorio().isOpen() ? janela().listaProdutosRelatorio().rowCount() : -1;
        clientes = janela().listaClientesRelatorio().isOpen() ? janela().listaClientesRelatorio().rowCount() : -1;
    };
    QTest::mouseClick(controle<QToolButton>(janela(), "SpeedButton2"), Qt::LeftButton);
    while (saida.registros.isEmpty() && prompts_.entries().isEmpty())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(produtos, 17);
    EXPECT_GT(clientes, 0);
    EXPECT_TRUE(prompts_.messages().isEmpty()) << prompts_.messages().join(QLatin1Char('\n')).toStdString();
}

// "Imprimir" that sends nothing records nothing; the status bar says why.
struct CasoNadaSaiu {
    const char* nome;
    const char* config;
    bool cancelado;  // the operator cancels the print dialog
    const char* situacao;
};

void PrintTo(const CasoNadaSaiu& c, std::ostream* os) {
    *os << c.nome;
}

class NadaSaiu : public Imprimir, public testing::WithParamInterface<CasoNadaSaiu> {};

TEST_P(NadaSaiu, ImprimirRecordsNothing) {
    abrirCom(GetParam().config);
    if (GetParam().cancelado) saida.envio = {printing::Envio::Resultado::Cancelado, QString()};
    QTest::mouseClick(controle<QToolButton>(janela(), "SpeedButton2"), Qt::LeftButton);
    EXPECT_EQ(statusimp("tb_nfvenda", "id_nfvenda", 130), 0);
    EXPECT_EQ(statusDoAtual(), QString());
    EXPECT_EQ(barraDeStatus(), QString::fromUtf8(GetParam().situacao));
    EXPECT_TRUE(prompts_.messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, NadaSaiu,
    testing::Values(CasoNadaSaiu{"model_in_no_table", "ZR_MOD_Pedido=Nenhum\r\n", false,
                                 "Pedido 2130 não impresso: nenhum modelo de impressão para este documento nas "
                                 "configurações."},
                    CasoNadaSaiu{"print_dialog_cancelled", "ZR_MOD_Pedido=Grande\r\nImpSelecao=1\r\n", true,
                                 "Pedido 2130 não impresso: impressão cancelada."}),
    [](const testing::TestParamInfo<CasoNadaSaiu>& c) { return std::string(c.param.nome); });

TEST_F(Imprimir, AFailedPrintShowsTheErrorWritesNoStatusAndTheNextVisualizarPreviews) {
    abrirCom("ZR_MOD_Pedido=PDV\r\nleftmargin=\r\nrightmargin=5\r\n");
    QTest::mouseClick(controle<QToolButton>(janela(), "SpeedButton2"), Qt::LeftButton);
    EXPECT_EQ(prompts_.messages(), QStringList{QStringLiteral("'' is not a valid floating point value")});
    EXPECT_TRUE(saida.registros.isEmpty());
    EXPECT_EQ(statusDoAtual(), QString());
    EXPECT_FALSE(janela().impressao().imprimir);
    escreverIni(iniPadrao() + "[Config]\r\nZR_MOD_Pedido=PDV\r\nleftmargin=4\r\nrightmargin=5\r\n");
    QTest::mouseClick(controle<QToolButton>(janela(), "SpeedButton1"), Qt::LeftButton);
    ASSERT_EQ(saida.registros.size(), 1);
    EXPECT_FALSE(saida.registros[0].impresso);
}

// What the database refused reaches the operator in Portuguese, saying what was and was not recorded,
// with the client's own text below.
TEST_F(Imprimir, VisualizarAfterALostConnectionSaysSoInPortuguese) {
    abrirCom("ZR_MOD_Pedido=Grande\r\n");
    testsupport::derrubarOutrasConexoes({banco_, QStringLiteral("SYSDBA"), QStringLiteral("x"), {}});
    QTest::mouseClick(controle<QToolButton>(janela(), "SpeedButton1"), Qt::LeftButton);
    ASSERT_EQ(prompts_.messages().size(), 1);
    const QString texto = prompts_.messages().first();
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Nada foi visualizado. A conexão com o banco de dados foi perdida; a "
                                                "próxima operação conecta de novo.\n\n")))
        << texto.toStdString();
    EXPECT_FALSE(texto.section(QStringLiteral("\n\n"), 1).trimmed().isEmpty());
    EXPECT_TRUE(saida.registros.isEmpty());
}

TEST_F(Imprimir, ImprimirWhoseStatusMeetsARowInUseSaysThePrintWentOutUnrecorded) {
    abrirCom("ZR_MOD_Pedido=Grande\r\n");
    // Norvo is saving document 130 on another workstation while it prints here.
    db::Connection norvo;
    norvo.configure({banco_, QStringLiteral("SYSDBA"), QStringLiteral("x"), {}});
    db::Transaction edicao(norvo, db::Transaction::Kind::ReadCommittedNoWait);
    saida.aoImprimir = [&] {
        db::Statement s(edicao);
        s.setSql(QStringLiteral("update tb_nfvenda set obs_nf = 'em edição' where id_nfvenda = 130"));
        s.execute();
    };
    QTest::mouseClick(controle<QToolButton>(janela(), "SpeedButton2"), Qt::LeftButton);
    ASSERT_EQ(prompts_.messages().size(), 1);
    const QString texto = prompts_.messages().first();
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Pedido 2130 foi impresso, mas não ficou registrado como impresso. "
                                                "Pedido 2130 está em uso em outra estação.\n\n")))
        << texto.toStdString();
    EXPECT_FALSE(texto.section(QStringLiteral("\n\n"), 1).trimmed().isEmpty());
    edicao.rollback();
    EXPECT_EQ(statusimp("tb_nfvenda", "id_nfvenda", 130), 0);
}

TEST_F(Imprimir, SelecionarImpressoraBringsThePrintDialog) {
    abrirCom("ZR_MOD_Pedido=Grande\r\n");
    QTest::mouseClick(controle<QCheckBox>(janela(), "CheckBox1"), Qt::LeftButton);
    ASSERT_TRUE(controle<QCheckBox>(janela(), "CheckBox1")->isChecked());
    QTest::mouseClick(controle<QToolButton>(janela(), "SpeedButton2"), Qt::LeftButton);
    ASSERT_EQ(saida.registros.size(), 1);
    EXPECT_TRUE(saida.registros[0].dialogo);
}

TEST_F(Imprimir, ImpressaoAutomaticaPrintsTheNewDocumentsAtTheTick) {
    abrirCom("ZR_MOD_Pedido=Grande\r\nmodorc=NORMAL\r\n");
    prompts_.setNextAnswer(true);  // print the six waiting ones too
    QTest::mouseClick(controle<QCheckBox>(janela(), "CheckBox2"), Qt::LeftButton);
    ASSERT_TRUE(controle<QTimer>(janela(), "Timer1")->isActive());
    EXPECT_EQ(controle<QTimer>(janela(), "Timer1")->interval(), 5000);
    controle<QTimer>(janela(), "Timer1")->setInterval(20);  // no need to wait five seconds here
    for (int i = 0; i < 200 && saida.registros.size() < 6; ++i) QTest::qWait(50);
    EXPECT_EQ(saida.registros.size(), 6);  // documents 130, 129, 128, 127, 50 and order 129
    for (const auto& r : saida.registros) EXPECT_TRUE(r.impresso);
    QTest::qWait(200);  // later ticks find nothing new
    EXPECT_EQ(saida.registros.size(), 6);
    EXPECT_TRUE(prompts_.messages().isEmpty());
}

// The operator picks a row far down the list; a reopen the operator did not ask for leaves that row
// current and the grid where it was, so the next "Imprimir" prints the row the operator sees.
struct CasoReabertura {
    const char* nome;
    std::function<void(app::TfPrincipal&)> acao;
};

void PrintTo(const CasoReabertura& c, std::ostream* os) {
    *os << c.nome;
}

class LinhaDoOperador : public Imprimir, public testing::WithParamInterface<CasoReabertura> {};

TEST_P(LinhaDoOperador, StaysCurrentWithTheGridWhereItWas) {
    abrirCom("ZR_MOD_Pedido=Grande\r\nmodorc=NORMAL\r\n");
    QTableView* grade = controle<QTableView>(janela(), "DBGrid1");
    const QModelIndex linha = grade->model()->index(60, 2);
    grade->setCurrentIndex(linha);
    grade->scrollTo(linha, QAbstractItemView::PositionAtCenter);
    QTest::qWait(0);
    const printing::DocumentoLista escolhido = atual();
    const int rolagem = grade->verticalScrollBar()->value();
    ASSERT_GT(rolagem, 0);
    ASSERT_EQ(listaDaGrade(janela(), "DBGrid1")->currentRow(), 60);

    GetParam().acao(janela());
    QTest::qWait(0);

    EXPECT_EQ(atual().id, escolhido.id);
    EXPECT_EQ(atual().fim, escolhido.fim);
    EXPECT_EQ(grade->currentIndex().row(), listaDaGrade(janela(), "DBGrid1")->currentRow());
    EXPECT_EQ(grade->verticalScrollBar()->value(), rolagem);
    EXPECT_TRUE(prompts_.messages().isEmpty()) << prompts_.messages().join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Reaberturas, LinhaDoOperador,
                         testing::Values(CasoReabertura{"after_a_pass",
                                                        [](app::TfPrincipal& w) { passagemCompleta(w); }},
                                         CasoReabertura{"after_the_status_write_of_imprimir",
                                                        [](app::TfPrincipal& w) {
                                                            QTest::mouseClick(controle<QToolButton>(w, "SpeedButton2"),
                                                                              Qt::LeftButton);
                                                        }}),
                         [](const testing::TestParamInfo<CasoReabertura>& c) { return std::string(c.param.nome); });

// Unticking "Impressão Automática" stops a pass once the document being printed is done, whether the
// click lands while a print waits (in its dialog, say) or between two straight prints.
struct CasoDesmarcar {
    const char* nome;
    bool enquantoImprime;  // the click is handled inside the print; otherwise it waits in the queue
    int impressos;
};

void PrintTo(const CasoDesmarcar& c, std::ostream* os) {
    *os << c.nome;
}

class DesmarcarNaPassagem : public Imprimir, public testing::WithParamInterface<CasoDesmarcar> {};

TEST_P(DesmarcarNaPassagem, StopsThePassAfterTheDocumentBeingPrinted) {
    abrirCom("ZR_MOD_Pedido=Grande\r\nmodorc=NORMAL\r\nImp=1\r\n");
    ASSERT_TRUE(controle<QCheckBox>(janela(), "CheckBox2")->isChecked());
    controle<QTimer>(janela(), "Timer1")->stop();
    saida.aoImprimir = [this] {
        if (saida.registros.size() != 1) return;
        const auto desmarcar = [this] {
            QTest::mouseClick(controle<QCheckBox>(janela(), "CheckBox2"), Qt::LeftButton);
        };
        if (GetParam().enquantoImprime) {
            desmarcar();
        } else {
            QTimer::singleShot(0, controle<QCheckBox>(janela(), "CheckBox2"), desmarcar);
        }
    };
    passagemCompleta(janela());
    EXPECT_FALSE(controle<QCheckBox>(janela(), "CheckBox2")->isChecked());
    EXPECT_FALSE(controle<QTimer>(janela(), "Timer1")->isActive());
    EXPECT_EQ(saida.impressos().size(), GetParam().impressos);
    // The rest wait, not recorded, for the box to be ticked again.
    EXPECT_EQ(statusimp("tb_nfvenda", "id_nfvenda", 50), 0);
    EXPECT_EQ(statusimp("tb_nfvenda", "id_nfvenda", 127), 0);
    EXPECT_TRUE(barraDeStatus().startsWith(QStringLiteral("Impressão automática desligada: ")))
        << barraDeStatus().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Momentos, DesmarcarNaPassagem,
                         testing::Values(CasoDesmarcar{"while_a_document_prints", true, 1},
                                         CasoDesmarcar{"between_two_documents", false, 1}),
                         [](const testing::TestParamInfo<CasoDesmarcar>& c) { return std::string(c.param.nome); });

TEST_F(Imprimir, ThePassShowsItsProgressInTheStatusBar) {
    abrirCom("ZR_MOD_Pedido=Grande\r\nmodorc=NORMAL\r\nImp=1\r\n");
    controle<QTimer>(janela(), "Timer1")->stop();
    QStringList vistos;
    saida.aoImprimir = [&] { vistos << barraDeStatus(); };
    passagemCompleta(janela());
    ASSERT_EQ(vistos.size(), 6);
    EXPECT_EQ(vistos[0], QStringLiteral("Imprimindo 1 de 6: Pedido 2130"));
    EXPECT_TRUE(vistos[5].startsWith(QStringLiteral("Imprimindo 6 de 6: "))) << vistos[5].toStdString();
    EXPECT_EQ(barraDeStatus(), saida.registros.last().nome + QStringLiteral(" impresso em PDF"));
}

// A document that cannot go out is tried by three passes, then left aside until the operator asks for
// another try; nothing ever pops up over the window for it.
TEST_F(Imprimir, ARepeatedFailureIsTriedThreeTimesAndNeverPopsUp) {
    abrirCom("ZR_MOD_Pedido=Grande\r\nmodorc=NORMAL\r\nImp=1\r\n");
    saida.aoImprimir = [] { throw report::Error(report::PrinterOutput::noPrinterMessage()); };
    for (int passagem = 0; passagem < 5; ++passagem) passagemCompleta(janela());
    QMap<QString, int> tentativas;
    for (const QString& nome : saida.impressos()) ++tentativas[nome];
    EXPECT_EQ(tentativas.size(), 6);
    for (auto t = tentativas.cbegin(); t != tentativas.cend(); ++t) EXPECT_EQ(t.value(), 3) << t.key().toStdString();
    EXPECT_TRUE(prompts_.entries().isEmpty()) << prompts_.messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(controle<QTimer>(janela(), "Timer1")->isActive());
    EXPECT_EQ(statusimp("tb_nfvenda", "id_nfvenda", 130), 0);

    // The failures are in the status bar; the notice opens only when the operator asks, and lets
    // the next pass try them all again.
    auto* falhas = janela().statusBar()->findChild<QToolButton*>(QStringLiteral("btnFalhasImpressao"));
    ASSERT_NE(falhas, nullptr);
    EXPECT_TRUE(falhas->isVisible());
    EXPECT_EQ(janela().findChild<QDialog*>(QStringLiteral("frmFalhasImpressao")), nullptr);
    QTest::mouseClick(falhas, Qt::LeftButton);
    auto* aviso = janela().findChild<QDialog*>(QStringLiteral("frmFalhasImpressao"));
    ASSERT_NE(aviso, nullptr);
    EXPECT_TRUE(aviso->isVisible());
    EXPECT_FALSE(aviso->isModal());
    auto* lista = aviso->findChild<QListWidget*>(QStringLiteral("lstFalhasImpressao"));
    ASSERT_NE(lista, nullptr);
    ASSERT_EQ(lista->count(), 6);
    EXPECT_TRUE(lista->item(0)->text().contains(report::PrinterOutput::noPrinterMessage()));

    // A printer is installed; the operator asks for another try.
    saida.aoImprimir = nullptr;
    saida.registros.clear();
    auto* deNovo = aviso->findChild<QPushButton*>(QStringLiteral("btnTentarNovamente"));
    ASSERT_NE(deNovo, nullptr);
    QTest::mouseClick(deNovo, Qt::LeftButton);
    EXPECT_FALSE(falhas->isVisible());
    passagemCompleta(janela());
    EXPECT_EQ(saida.impressos().size(), 6);
    EXPECT_EQ(statusimp("tb_nfvenda", "id_nfvenda", 130), 1);
    EXPECT_FALSE(falhas->isVisible());
}

// A failure is shown until it is over: the next pass that prints the document takes it away.
TEST_F(Imprimir, AFailureLeavesTheStatusBarOnceTheDocumentPrints) {
    abrirCom("ZR_MOD_Pedido=Grande\r\nmodorc=NORMAL\r\nImp=1\r\n");
    saida.aoImprimir = [this] {
        if (saida.registros.last().nome == QLatin1String("Pedido 2130"))
            throw report::Error(report::PrinterOutput::noPrinterMessage());
    };
    passagemCompleta(janela());
    auto* falhas = janela().statusBar()->findChild<QToolButton*>(QStringLiteral("btnFalhasImpressao"));
    ASSERT_NE(falhas, nullptr);
    EXPECT_TRUE(falhas->isVisible());
    EXPECT_EQ(falhas->text(), QStringLiteral("Pedido 2130 não impresso: ") + report::PrinterOutput::noPrinterMessage() +
                                  QStringLiteral(" (tentativa 1 de 3)"));
    EXPECT_EQ(statusimp("tb_nfvenda", "id_nfvenda", 130), 0);
    EXPECT_EQ(statusimp("tb_nfvenda", "id_nfvenda", 128), 1);

    saida.aoImprimir = nullptr;
    passagemCompleta(janela());
    EXPECT_EQ(saida.impressos().count(QStringLiteral("Pedido 2130")), 2);
    EXPECT_EQ(statusimp("tb_nfvenda", "id_nfvenda", 130), 1);
    EXPECT_FALSE(falhas->isVisible());
    EXPECT_EQ(barraDeStatus(), QStringLiteral("Pedido 2130 impresso em PDF"));
}

// Ticking the box with more than a few listed documents not yet printed asks whether they go out now
// or stay behind, with only what arrives from then on printed.
struct CasoMarcar {
    const char* nome;
    bool poucos;    // 130, 129 and 128 are printed first, so three wait
    bool pergunta;  // the question comes
    bool todos;     // the answer: all of them
    QStringList impressos;
};

void PrintTo(const CasoMarcar& c, std::ostream* os) {
    *os << c.nome;
}

class MarcarImpressaoAutomatica : public Imprimir, public testing::WithParamInterface<CasoMarcar> {};

TEST_P(MarcarImpressaoAutomatica, AsksWhenMoreThanAFewWaitAndPrintsWhatTheOperatorChose) {
    const CasoMarcar& c = GetParam();
    // The six waiting documents are 130, 129 (sales and order), 128, 127 and 50.
    if (c.poucos)
        executarComoNorvo(QStringLiteral("update tb_nfvenda set statusimp = 1 where id_nfvenda in (130, 129, 128)"));
    abrirCom("ZR_MOD_Pedido=Grande\r\nmodorc=NORMAL\r\n");
    prompts_.setNextAnswer(c.todos);
    QTest::mouseClick(controle<QCheckBox>(janela(), "CheckBox2"), Qt::LeftButton);
    ASSERT_TRUE(controle<QCheckBox>(janela(), "CheckBox2")->isChecked());
    controle<QTimer>(janela(), "Timer1")->stop();
    if (c.pergunta) {
        ASSERT_EQ(prompts_.entries().size(), 1);
        EXPECT_EQ(prompts_.entries()[0].kind, app::ScriptedPrompts::Kind::Question);
        EXPECT_EQ(prompts_.entries()[0].text,
                  QStringLiteral("Há 6 documentos na lista ainda não impressos.\n\n"
                                 "Imprimir todos agora?\n\n"
                                 "Sim: imprime os 6.\n"
                                 "Não: eles ficam como estão, e só os documentos novos são impressos."));
    } else {
        EXPECT_TRUE(prompts_.entries().isEmpty());
    }
    novoPedido(2901);
    passagemCompleta(janela());
    QStringList impressos = saida.impressos();
    impressos.sort();
    EXPECT_EQ(impressos, c.impressos);
    // What was left behind is left as it was: neither printed nor recorded.
    if (!c.todos) {
        EXPECT_EQ(statusimp("tb_nfvenda", "id_nfvenda", 130), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Respostas, MarcarImpressaoAutomatica,
                         testing::Values(CasoMarcar{"todos",
                                                    false,
                                                    true,
                                                    true,
                                                    {"NF 5128", "NF 5129", "Orçamento 308", "Pedido 127", "Pedido 2050",
                                                     "Pedido 2130", "Pedido 2901"}},
                                         CasoMarcar{"so_os_novos", false, true, false, {"Pedido 2901"}},
                                         CasoMarcar{"few_waiting_no_question",
                                                    true,
                                                    false,
                                                    true,
                                                    {"Orçamento 308", "Pedido 127", "Pedido 2050", "Pedido 2901"}}),
                         [](const testing::TestParamInfo<CasoMarcar>& c) { return std::string(c.param.nome); });

}  // namespace
