// "Histórico de impressão": this workstation's prints read back from the log, newest first (its rotated
// files too), and a document of the list printed again as "Imprimir" prints it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "apoiobanco.h"
#include "app/historicoimpressao.h"
#include "janelateste.h"
#include "printing/registroimpressao.h"
#include "printing/saidarelatorio.h"
#include "registro/registro.h"
#include "report/report.h"

namespace {

// Records document names instead of printing them. imprimir answers with whatever envio holds:
// sent to "Caixa 1", unless a test changes it.
struct SaidaHistorico : printing::SaidaRelatorio {
    void visualizar(report::Report& r) override { visualizados.append(r.documentName()); }
    printing::Envio imprimir(report::Report& r) override {
        impressos.append(r.documentName());
        return envio;
    }
    QStringList visualizados;
    QStringList impressos;
    printing::Envio envio{printing::Envio::Resultado::Enviado, QStringLiteral("Caixa 1")};
};

// Builds one logged print. A printer is filled in only when the result is a print, so failed and
// cancelled entries carry none.
printing::ImpressaoRegistrada impressao(const char* documento, qint64 id, const char* fim, printing::Origem origem,
                                        const QString& resultado, const char* erro = "") {
    printing::ImpressaoRegistrada i;
    i.documento = QString::fromUtf8(documento);
    i.id = id;
    i.fim = QString::fromLatin1(fim);
    i.modelo = QStringLiteral("nfSaidaGrande.fr3");
    i.destino = resultado == printing::kImpresso ? QStringLiteral("Caixa 1") : QString();
    i.paginas = 1;
    i.origem = origem;
    i.resultado = resultado;
    i.erro = QString::fromUtf8(erro);
    return i;
}

class Historico : public JanelaTeste {
protected:
    // Set in the constructor, before SetUp opens the window.
    Historico() { saida_ = &saida; }
    void SetUp() override {
        ASSERT_TRUE(log_.isValid());
        // Small files, so the prints below spread over the current file and the rotated ones.
        registro::abrir(log_.path(), 400);
        // Logged oldest first. The dialog lists newest first, so Orçamento 308 lands in row 0 and
        // NF 5128 in row 2.
        for (const auto& i : {impressao("NF 5128", 128, "NF", printing::Origem::Automatica, printing::kImpresso),
                              impressao("NF 5129", 129, "NF", printing::Origem::Automatica, printing::kFalha,
                                        "Nenhuma impressora instalada."),
                              impressao("Orçamento 308", 129, "OR", printing::Origem::Operador, printing::kCancelado)})
            printing::registrarImpressao(i);
        escreverIni(iniPadrao() + "[Config]\r\nZR_MOD_Pedido=Grande\r\nmodorc=NORMAL\r\n");
        abrir();
    }
    // Closes the log so the next test opens its own folder.
    void TearDown() override { registro::fechar(); }

    // Opens the dialog from the menu and runs `acao` on it while it waits, modal, for the operator.
    void comODialogo(const std::function<void(app::HistoricoImpressao&)>& acao) {
        // trigger() only returns once the modal dialog closes. A 10 ms timer finds the dialog
        // meanwhile and runs `acao` on it.
        bool visto = false;
        QTimer espera;
        espera.setInterval(10);
        QObject::connect(&espera, &QTimer::timeout, [&] {
            auto* d = dynamic_cast<app::HistoricoImpressao*>(QApplication::activeModalWidget());
            // `visto` makes `acao` run once even though the timer keeps firing.
            if (!d || visto) return;
            visto = true;
            acao(*d);
            // Closing the dialog ends the modal loop, so trigger() returns. If the dialog never
            // showed, `visto` stays false and the test fails.
            if (d->isVisible()) d->Fechar->click();
        });
        espera.start();
        controle<QAction>(janela(), "Historico1")->trigger();
        EXPECT_TRUE(visto);
    }
    static QString celula(const app::HistoricoImpressao& d, int linha, int coluna) {
        const QTableWidgetItem* item = d.grade->item(linha, coluna);
        return item ? item->text() : QStringLiteral("<none>");
    }
    int statusimp(const char* tabela, const char* chave, qint64 id) {
        return testsupport::statusimp({banco_, QStringLiteral("SYSDBA"), QStringLiteral("x"), {}}, tabela, chave, id);
    }

    QTemporaryDir log_;
    SaidaHistorico saida;
};

TEST_F(Historico, ListsThePrintsNewestFirstWithTheRotatedFiles) {
    // The rotated file must exist, or the test would not cover reading rotated files.
    ASSERT_TRUE(QFile::exists(log_.filePath(QStringLiteral("vestrel.log.1"))));
    comODialogo([](app::HistoricoImpressao& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Histórico de impressão"));
        // All three entries come back, from the current file and the rotated ones alike.
        ASSERT_EQ(d.grade->rowCount(), 3);
        QStringList cabecalho;
        for (int c = 0; c < d.grade->columnCount(); ++c) cabecalho.append(d.grade->horizontalHeaderItem(c)->text());
        EXPECT_EQ(cabecalho,
                  (QStringList{QStringLiteral("Data e hora"), QStringLiteral("Documento"), QStringLiteral("Modelo"),
                               QStringLiteral("Impressora"), QStringLiteral("Origem"), QStringLiteral("Resultado")}));
        EXPECT_EQ(celula(d, 0, 1), QStringLiteral("Orçamento 308"));
        EXPECT_EQ(celula(d, 0, 4), QStringLiteral("Operador"));
        EXPECT_EQ(celula(d, 0, 5), QStringLiteral("Cancelado"));
        EXPECT_EQ(celula(d, 1, 1), QStringLiteral("NF 5129"));
        EXPECT_EQ(celula(d, 1, 4), QStringLiteral("Automática"));
        EXPECT_EQ(celula(d, 1, 5), QStringLiteral("Falhou: Nenhuma impressora instalada."));
        EXPECT_EQ(celula(d, 2, 1), QStringLiteral("NF 5128"));
        EXPECT_EQ(celula(d, 2, 2), QStringLiteral("nfSaidaGrande.fr3"));
        EXPECT_EQ(celula(d, 2, 3), QStringLiteral("Caixa 1"));
        EXPECT_EQ(celula(d, 2, 5), QStringLiteral("Impresso"));
        // The date and time read as dd/MM/yyyy HH:mm:ss.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                        .match(celula(d, 2, 0))
                        .hasMatch())
            << celula(d, 2, 0).toStdString();
    });
}

TEST_F(Historico, ReprintsTheChosenDocumentAsTheOperatorsOwnPrint) {
    // Document 129 starts unprinted.
    ASSERT_EQ(statusimp("tb_nfvenda", "id_nfvenda", 129), 0);
    comODialogo([&](app::HistoricoImpressao& d) {
        d.grade->selectRow(1);  // NF 5129, which the automatic pass failed to print
        QTest::mouseClick(d.Reimprimir, Qt::LeftButton);
        EXPECT_EQ(saida.impressos, QStringList{QStringLiteral("NF 5129")});
        // The list shows the reprint on top.
        ASSERT_EQ(d.grade->rowCount(), 4);
        EXPECT_EQ(celula(d, 0, 1), QStringLiteral("NF 5129"));
        EXPECT_EQ(celula(d, 0, 4), QStringLiteral("Operador"));
        EXPECT_EQ(celula(d, 0, 5), QStringLiteral("Impresso"));
    });
    // Recorded as printed, as "Imprimir" records what it printed.
    EXPECT_EQ(statusimp("tb_nfvenda", "id_nfvenda", 129), 1);
    // The order that shares identifier 129 keeps its status. Only the reprinted sale is recorded.
    EXPECT_EQ(statusimp("tb_pedido_venda", "id_pedido", 129), 0);
}

TEST_F(Historico, ACancelledReprintOrAPreviewRecordsNoStatus) {
    // Every print from here on reports a cancel.
    saida.envio = {printing::Envio::Resultado::Cancelado, QString()};
    comODialogo([&](app::HistoricoImpressao& d) {
        d.grade->selectRow(0);  // Orçamento 308: order 129
        QTest::mouseClick(d.Visualizar, Qt::LeftButton);
        EXPECT_EQ(saida.visualizados, QStringList{QStringLiteral("Orçamento 308")});
        // Visualizar logs nothing, so the list keeps its three rows.
        EXPECT_EQ(d.grade->rowCount(), 3) << "a preview is no print";
        QTest::mouseClick(d.Reimprimir, Qt::LeftButton);
        EXPECT_EQ(saida.impressos, QStringList{QStringLiteral("Orçamento 308")});
        ASSERT_EQ(d.grade->rowCount(), 4);
        // The cancelled reprint is logged as cancelled, but it sets no status on the order, as the
        // check after the dialog shows.
        EXPECT_EQ(celula(d, 0, 5), QStringLiteral("Cancelado"));
    });
    EXPECT_EQ(statusimp("tb_pedido_venda", "id_pedido", 129), 0);
}

}  // namespace
