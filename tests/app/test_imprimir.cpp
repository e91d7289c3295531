// "Visualizar", "Imprimir", "Selecionar Impressora" and "Impressão Automática" from the window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "db/dataset.h"
#include "janelateste.h"
#include "printing/impressao.h"
#include "printing/saidarelatorio.h"
#include "report/report.h"

namespace {

struct Saida : printing::SaidaRelatorio {
    struct Registro {
        bool impresso;
        QString arquivo;
        bool dialogo;
    };
    void visualizar(report::Report& r) override { registros.append({false, QFileInfo(r.fileName()).fileName(), r.showPrintDialog()}); }
    void imprimir(report::Report& r) override { registros.append({true, QFileInfo(r.fileName()).fileName(), r.showPrintDialog()}); }
    QList<Registro> registros;
};

class Imprimir : public JanelaTeste {
protected:
    Imprimir() { saida_ = &saida; }
    void abrirCom(const QByteArray& config) {
        escreverIni(iniPadrao() + "[Config]\r\n" + config);
        abrir();
    }
    QString statusDoAtual() { return janela().qryNfSaidaGrade->asString(QStringLiteral("STATUSIMP")); }

    Saida saida;
};

TEST_F(Imprimir, VisualizarPreviewsTheCurrentDocumentAndRecordsNothing) {
    abrirCom("ZR_MOD_Pedido=Grande\r\n");
    QTest::mouseClick(janela().SpeedButton1, Qt::LeftButton);
    ASSERT_EQ(saida.registros.size(), 1);
    EXPECT_FALSE(saida.registros[0].impresso);
    EXPECT_EQ(saida.registros[0].arquivo, QStringLiteral("nfSaidaGrande.fr3"));
    EXPECT_EQ(statusDoAtual(), QString());  // document 130 is still not printed
    EXPECT_TRUE(prompts_.messages().isEmpty()) << prompts_.messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(Imprimir, ImprimirPrintsThenRecordsTheDocument) {
    abrirCom("ZR_MOD_Pedido=Grande\r\n");
    QTest::mouseClick(janela().SpeedButton2, Qt::LeftButton);
    ASSERT_EQ(saida.registros.size(), 1);
    EXPECT_TRUE(saida.registros[0].impresso);
    EXPECT_FALSE(saida.registros[0].dialogo);  // "Selecionar Impressora" unticked: straight to the printer
    EXPECT_FALSE(janela().impressao().imprimir);
    EXPECT_EQ(janela().qryNfSaidaGrade->currentRow(), 0);
    EXPECT_EQ(statusDoAtual(), QStringLiteral("Impresso"));
}

TEST_F(Imprimir, AModelInNoTablePrintsNothingButStillRecordsTheDocument) {
    abrirCom("ZR_MOD_Pedido=Nenhum\r\n");
    QTest::mouseClick(janela().SpeedButton2, Qt::LeftButton);
    EXPECT_TRUE(saida.registros.isEmpty());
    EXPECT_EQ(statusDoAtual(), QStringLiteral("Impresso"));
}

TEST_F(Imprimir, AFailedPrintShowsTheErrorWritesNoStatusAndTheNextVisualizarPreviews) {
    abrirCom("ZR_MOD_Pedido=PDV\r\nleftmargin=\r\nrightmargin=5\r\n");
    QTest::mouseClick(janela().SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(prompts_.messages(), QStringList{QStringLiteral("'' is not a valid floating point value")});
    EXPECT_TRUE(saida.registros.isEmpty());
    EXPECT_EQ(statusDoAtual(), QString());
    EXPECT_FALSE(janela().impressao().imprimir);
    escreverIni(iniPadrao() + "[Config]\r\nZR_MOD_Pedido=PDV\r\nleftmargin=4\r\nrightmargin=5\r\n");
    QTest::mouseClick(janela().SpeedButton1, Qt::LeftButton);
    ASSERT_EQ(saida.registros.size(), 1);
    EXPECT_FALSE(saida.registros[0].impresso);
}

TEST_F(Imprimir, SelecionarImpressoraBringsThePrintDialog) {
    abrirCom("ZR_MOD_Pedido=Grande\r\n");
    QTest::mouseClick(janela().CheckBox1, Qt::LeftButton);
    ASSERT_TRUE(janela().CheckBox1->isChecked());
    QTest::mouseClick(janela().SpeedButton2, Qt::LeftButton);
    ASSERT_EQ(saida.registros.size(), 1);
    EXPECT_TRUE(saida.registros[0].dialogo);
}

TEST_F(Imprimir, ImpressaoAutomaticaPrintsTheNewDocumentsAtTheTick) {
    abrirCom("ZR_MOD_Pedido=Grande\r\nmodorc=NORMAL\r\n");
    QTest::mouseClick(janela().CheckBox2, Qt::LeftButton);
    ASSERT_TRUE(janela().Timer1->isActive());
    EXPECT_EQ(janela().Timer1->interval(), 5000);
    janela().Timer1->setInterval(20);  // no need to wait five seconds here
    for (int i = 0; i < 200 && saida.registros.size() < 6; ++i) QTest::qWait(50);
    EXPECT_EQ(saida.registros.size(), 6);  // documents 130, 129, 128, 127, 50 and order 129
    for (const auto& r : saida.registros) EXPECT_TRUE(r.impresso);
    QTest::qWait(200);  // later ticks find nothing new
    EXPECT_EQ(saida.registros.size(), 6);
    EXPECT_TRUE(prompts_.messages().isEmpty());
}

}  // namespace
