// The tabs "Indexados" and "Ítens Indexados": the two lists, "Apagar" and "Imprimir" with its template.
#include <gtest/gtest.h>

#include <QDir>
#include <QRadioButton>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <chrono>

#include "apoioindices.h"
#include "app/radiogroup.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "janelateste.h"
#include "printing/saidarelatorio.h"
#include "report/pdfoutput.h"
#include "report/report.h"
#include "testdatabase.h"
#include "watchdog.h"

namespace {

// Keeps what each preview showed; writes it as a PDF when asked.
struct SaidaIndice : printing::SaidaRelatorio {
    // Each preview appends only the template's bare file name, so `arquivos` counts previews in
    // the order they happened, while `paginas` is overwritten and keeps the pages of the latest
    // preparation only. The report is prepared before anything is read from it, and a PDF of those
    // same pages is written only when a test has set `pdf`.
    void visualizar(report::Report& r) override {
        r.prepare();
        arquivos.append(QFileInfo(r.fileName()).fileName());
        paginas = r.preparedPages();
        if (!pdf.isEmpty()) {
            report::PdfOutput saida(pdf);
            r.print(saida);
        }
    }
    // Printing is recorded exactly as a preview, so a test sees what a print would have produced
    // in `arquivos` and `paginas`; the value-initialized Envio is handed back as the send result.
    printing::Envio imprimir(report::Report& r) override {
        visualizar(r);
        return {};
    }

    // Template file names without their folders, one per preview, oldest first.
    QStringList arquivos;
    // Pages of the most recent preview; earlier ones are replaced.
    report::PreparedPages paginas;
    // Target path for the PDF; left empty, no file is written.
    QString pdf;
};

// The printed item lines, each as its texts by object name.
QList<QMap<QString, QString>> linhasImpressas(const report::PreparedPages& paginas) {
    // One map per printed line, with pages in order and lines top to bottom within each page;
    // texts outside the band MasterData1 are left out.
    QList<QMap<QString, QString>> linhas;
    for (const report::PreparedPage& p : paginas) {
        // Texts are grouped by their top edge, so the columns of one printed line share a map, and
        // QMap's ascending keys give the lines top to bottom; a second text with the same name at
        // the same height replaces the first.
        QMap<double, QMap<QString, QString>> porAltura;
        for (const report::TextItem* t : p.texts())
            if (t->bandName == QLatin1String("MasterData1")) porAltura[t->rect.top()][t->objectName] = t->text;
        linhas.append(porAltura.values());
    }
    return linhas;
}

// Fixture that opens the main window on the test database and watches its report previews and
// prompts; `apoio_` is a separate attachment to the same database for setting up and checking rows
// outside the window.
class AbasIndices : public JanelaTeste {
protected:
    AbasIndices() {
        // The window's previews and prints land in `saida`, which the tests read after each click.
        saida_ = &saida;
        apoio_.configure({banco_, QStringLiteral("SYSDBA"), QStringLiteral("x"), {}});
    }

    // SQL given here runs through isql before the window opens, with a commit appended, so the
    // window reads the changed data from its first query; any isql error text goes into the
    // failure message. With no SQL the fixture database is used as it is.
    void abrirCom(const QString& sql = QString()) {
        if (!sql.isEmpty()) {
            QString erros;
            ASSERT_EQ(testsupport::runIsql(banco_, sql + QStringLiteral(";\ncommit;"), &erros), 0)
                << erros.toStdString();
        }
        escreverIni(iniPadrao() + "[Config]\r\nZR_MOD_Pedido=Grande\r\n");
        abrir();
    }

    // "Indexar" at "Todos" over what is marked.
    void indexarMarcados(const QString& descricao) {
        // Both answers are queued before the click because the command asks for its confirmation
        // and the description while the click is handled; the check reads only the last message,
        // and clear() leaves each test's later checks with only what follows.
        prompts_.setNextAnswer(true);
        prompts_.setNextInput(descricao);
        QTest::mouseClick(controle<QToolButton>(janela(), "SpeedButton5"), Qt::LeftButton);
        ASSERT_EQ(prompts_.messages().last(), QStringLiteral("Produtos indexados com sucesso."));
        prompts_.clear();
    }

    // Read through `apoio_`, so the value comes from the database, not from the window's lists.
    qint64 valor(const QString& sql) { return apoio::inteiro(apoio_, sql); }

    // Header texts in model column order; compared whole, so a missing, extra or reordered column
    // fails.
    static QStringList titulos(QTableView* grade) {
        QStringList t;
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            t.append(grade->model()->headerData(c, Qt::Horizontal).toString());
        return t;
    }

    SaidaIndice saida;
    db::Connection apoio_;
};

// Two documents of one item each: 2 units of product 7 at 15.00.
const QString kDoisDocumentosIguais = QStringLiteral(
    "update tb_nfvenda set marcado_zr = 0;\n"
    "insert into tb_nfvenda (id_nfvenda, fim, dt_emissao, id_cliente, statusimp, marcado_zr) values (901, 'GR', "
    "'2026-04-01', 1, 1, 1);\n"
    "insert into tb_nfvenda (id_nfvenda, fim, dt_emissao, id_cliente, statusimp, marcado_zr) values (902, 'NF', "
    "'2026-04-01', 2, 1, 1);\n"
    "insert into tb_nfv_item (id_nfvitem, id_nfvenda, num_item, id_identificador, qtd_item, vlr_unit, vlr_total) "
    "values (9011, 901, 1, 7, 2, 15, 30);\n"
    "insert into tb_nfv_item (id_nfvitem, id_nfvenda, num_item, id_identificador, qtd_item, vlr_unit, vlr_total) "
    "values (9021, 902, 1, 7, 2, 15, 30)");

TEST_F(AbasIndices, TheItemsTabSumsOneProductAtOnePriceIntoOneRow) {
    abrirCom(kDoisDocumentosIguais);
    indexarMarcados(QStringLiteral("Lâmpadas"));
    app::TfPrincipal& w = janela();

    EXPECT_EQ(titulos(controle<QTableView>(w, "DBGrid2")),
              (QStringList{QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Horário"),
                           QStringLiteral("Data"), QStringLiteral("Qtd."), QStringLiteral("Total")}));
    // The fixture holds indexes 1 and 2, so the new one is 3.
    EXPECT_EQ(listaDaGrade(w, "DBGrid2")->asInteger(QStringLiteral("ID")), 3);
    EXPECT_EQ(listaDaGrade(w, "DBGrid2")->asInteger(QStringLiteral("QT")), 2);  // item rows, not units
    // Each document totals 2 × 15 = 30, so the index totals 60.
    EXPECT_EQ(listaDaGrade(w, "DBGrid2")->value(QStringLiteral("TOTAL")).toDouble(), 60.0);

    mostrarAba(controle<QWidget>(w, "tabitens"));
    db::DataSet& itens = *listaDaGrade(w, "DBGrid3");
    // Both items are product 7 at 15.00, so the tab folds them into one row: quantity 2 + 2 = 4
    // and total 4 × 15 = 60.
    ASSERT_EQ(itens.rowCount(), 1);
    EXPECT_EQ(itens.asInteger(QStringLiteral("ID_IDENTIFICADOR")), 7);
    EXPECT_EQ(itens.asString(QStringLiteral("PROD_SERV")), QStringLiteral("LÂMPADA LED 9W BIVOLT BRANCA"));
    EXPECT_EQ(itens.value(QStringLiteral("QT")).toDouble(), 4.0);
    EXPECT_EQ(itens.value(QStringLiteral("VLR_UNIT")).toDouble(), 15.0);
    EXPECT_EQ(itens.value(QStringLiteral("TOTALPRODUTOS")).toDouble(), 60.0);
    EXPECT_EQ(titulos(controle<QTableView>(w, "DBGrid3")),
              (QStringList{QStringLiteral("Identificador"), QStringLiteral("Descrição"), QStringLiteral("Cód. Barra"),
                           QStringLiteral("Vlr. Unit"), QStringLiteral("Qtd."), QStringLiteral("Total Produtos")}));
    // The view shows the same single row as its data set.
    EXPECT_EQ(controle<QTableView>(w, "DBGrid3")->model()->rowCount(), 1);
}

// `nome` becomes the test name suffix through the instantiation's name generator.
struct CasoGrade {
    const char* nome;
    bool itens;  // DBGrid3 on "Ítens Indexados"; otherwise DBGrid2 on "Indexados"
};

class CoresDasGrades : public AbasIndices, public testing::WithParamInterface<CasoGrade> {};

TEST_P(CoresDasGrades, AlternateTheRowsAndPaintTheCurrentRowRedOnWhiteAcross) {
    abrirCom();
    indexarMarcados(QStringLiteral("Cores"));  // documents 110 and 112: three products
    app::TfPrincipal& w = janela();
    QTableView* grade = GetParam().itens ? controle<QTableView>(w, "DBGrid3") : controle<QTableView>(w, "DBGrid2");
    mostrarAba(GetParam().itens ? controle<QWidget>(w, "tabitens") : controle<QWidget>(w, "TabSheet2"));
    // Rows 0, 1 and 2 are compared below, so at least three are needed.
    ASSERT_GE(grade->model()->rowCount(), 3);
    // Focus makes the Active palette group the one in use, matching the colour read below, and
    // selectRow(0) makes the first row current.
    grade->setFocus();
    grade->selectRow(0);
    const QImage imagem = grade->viewport()->grab().toImage();
    // Expected background of the second row; read from the grid's own palette so the check follows
    // whatever style is in use.
    const QColor face = grade->palette().color(QPalette::Active, QPalette::Button);
    const auto celula = [&](int linha, int coluna) { return grade->visualRect(grade->model()->index(linha, coluna)); };
    const auto temVermelho = [&](int linha, int coluna) {
        const QRect r = celula(linha, coluna);
        // Scans every pixel of the cell, right and bottom edges excluded, for a strongly red one.
        for (int y = r.top(); y < r.bottom(); ++y)
            for (int x = r.left(); x < r.right(); ++x)
                // Red text, allowing for the smoothing of thin strokes.
                if (const QColor p = imagem.pixelColor(x, y); p.red() > 200 && p.green() < 90 && p.blue() < 90)
                    return true;
        return false;
    };
    for (int c = 0; c < grade->model()->columnCount(); ++c) {
        const auto fundo = [&](int linha) {
            // One pixel inset from the cell's top-right corner, taken as the cell's background.
            return imagem.pixelColor(celula(linha, c).right() - 3, celula(linha, c).top() + 2);
        };
        // The current row is white with red text in every column, the next row has the button face
        // and no red, and the row after is white again, so the colouring alternates.
        EXPECT_EQ(fundo(0), QColor(Qt::white)) << c;
        EXPECT_TRUE(temVermelho(0, c)) << c;
        EXPECT_EQ(fundo(1), face) << c;
        EXPECT_FALSE(temVermelho(1, c)) << c;
        EXPECT_EQ(fundo(2), QColor(Qt::white)) << c;
    }
}

INSTANTIATE_TEST_SUITE_P(Grades, CoresDasGrades,
                         testing::Values(CasoGrade{"Indexados", false}, CasoGrade{"ItensIndexados", true}),
                         [](const testing::TestParamInfo<CasoGrade>& c) { return std::string(c.param.nome); });

TEST_F(AbasIndices, ApagarDeletesTheNewestIndexAndLeavesItsDocumentsIndexed) {
    abrirCom();
    indexarMarcados(QStringLiteral("Para apagar"));  // documents 110 and 112, index 3
    app::TfPrincipal& w = janela();
    mostrarAba(controle<QWidget>(w, "tabitens"));
    ASSERT_GT(listaDaGrade(w, "DBGrid3")->rowCount(), 0);
    mostrarAba(controle<QWidget>(w, "TabSheet2"));

    // Yes to the confirmation that the click asks for.
    prompts_.setNextAnswer(true);
    QTest::mouseClick(controle<QToolButton>(w, "SpeedButton7"), Qt::LeftButton);

    // Only the confirmation: no error or success message follows it.
    ASSERT_EQ(prompts_.entries().size(), 1);
    EXPECT_EQ(prompts_.entries()[0].icon, app::Icon::Warning);
    EXPECT_EQ(prompts_.entries()[0].text, QStringLiteral("Remover pedido indexado?"));
    // Indexes 1 and 2 remain and the newest of them, 2, becomes current.
    EXPECT_EQ(listaDaGrade(w, "DBGrid2")->rowCount(), 2);
    EXPECT_EQ(listaDaGrade(w, "DBGrid2")->asInteger(QStringLiteral("ID")), 2);
    // The items tab is emptied by the delete even though index 2 has item rows of its own.
    EXPECT_EQ(listaDaGrade(w, "DBGrid3")->rowCount(), 0);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from xx_tb_index_zr_filha where id_pai = 3")), 0);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from xx_tb_index_zr_pai where id = 3")), 0);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from tb_nfvenda where id_nfvenda in (110, 112) and index_zr = 1 "
                                   "and marcado_zr = 1")),
              2);
    // Checked through the window as well: under the second option of RadioGroup2 neither document
    // is listed.
    controle<app::RadioGroup>(w, "RadioGroup2")->button(1)->click();
    EXPECT_FALSE(idsListados().contains(110));
    EXPECT_FALSE(idsListados().contains(112));
}

TEST_F(AbasIndices, ApagarOfAnIndexInUseElsewhereDeletesNothingAndSaysWhy) {
    abrirCom();
    app::TfPrincipal& w = janela();
    mostrarAba(controle<QWidget>(w, "TabSheet2"));
    // Index 2 is current, so it is the one the click deletes.
    ASSERT_EQ(listaDaGrade(w, "DBGrid2")->asInteger(QStringLiteral("ID")), 2);
    const QString itens = QStringLiteral("select count(*) from xx_tb_index_zr_filha where id_pai = 2");
    const qint64 itensAntes = valor(itens);
    // Item rows must exist, or an unchanged count after the failed delete would prove nothing.
    ASSERT_GT(itensAntes, 0);
    const QString qt = listaDaGrade(w, "DBGrid2")->asString(QStringLiteral("QT"));
    const QString total = listaDaGrade(w, "DBGrid2")->asString(QStringLiteral("TOTAL"));
    // Another workstation renames the index and has not saved yet.
    db::Transaction edicao(apoio_, db::Transaction::Kind::Default);
    db::Statement editar(edicao);
    editar.setSql(QStringLiteral("update xx_tb_index_zr_pai set descricao = 'EM EDIÇÃO' where id = 2"));
    editar.execute();
    // If the delete blocks on the row held by `edicao`, the watchdog rolls that edit back after
    // ten seconds so the test cannot hang; the check after the click requires that it never fired.
    testsupport::Watchdog vigia(std::chrono::seconds(10), [&edicao] { edicao.rollback(); });
    // Taken while the edit is open, so the check below proves the failed delete read the list
    // exactly once more.
    const quint64 aberturas = listaDaGrade(w, "DBGrid2")->openCount();

    prompts_.setNextAnswer(true);
    QTest::mouseClick(controle<QToolButton>(w, "SpeedButton7"), Qt::LeftButton);
    EXPECT_FALSE(vigia.stop()) << "the delete waited for the row";

    // The confirmation first, then the error.
    ASSERT_EQ(prompts_.entries().size(), 2);
    EXPECT_EQ(prompts_.entries()[1].icon, app::Icon::Error);
    EXPECT_TRUE(prompts_.entries()[1].text.startsWith(
        QStringLiteral("Exclusão cancelada: nada foi apagado. O índice 2 está em uso em outra estação.\n\n")))
        << prompts_.entries()[1].text.toStdString();
    // No item row of index 2 was removed, so nothing of the delete stayed.
    EXPECT_EQ(valor(itens), itensAntes);
    // The list read again: the index with its item rows and total as they were.
    EXPECT_EQ(listaDaGrade(w, "DBGrid2")->openCount(), aberturas + 1);
    EXPECT_EQ(listaDaGrade(w, "DBGrid2")->asInteger(QStringLiteral("ID")), 2);
    EXPECT_EQ(listaDaGrade(w, "DBGrid2")->asString(QStringLiteral("QT")), qt);
    EXPECT_EQ(listaDaGrade(w, "DBGrid2")->asString(QStringLiteral("TOTAL")), total);

    // The statement is released before the rollback ends the transaction; once the row is free,
    // the same click deletes index 2 and its items with only the confirmation shown.
    editar.release();
    edicao.rollback();
    prompts_.clear();
    prompts_.setNextAnswer(true);
    QTest::mouseClick(controle<QToolButton>(w, "SpeedButton7"), Qt::LeftButton);
    EXPECT_EQ(prompts_.entries().size(), 1);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from xx_tb_index_zr_pai where id = 2")), 0);
    EXPECT_EQ(valor(itens), 0);
}

TEST_F(AbasIndices, ApagarAnsweredNoKeepsTheIndex) {
    abrirCom();
    // No to the confirmation: the single prompt is that question, and both indexes and both grid
    // rows stay.
    prompts_.setNextAnswer(false);
    QTest::mouseClick(controle<QToolButton>(janela(), "SpeedButton7"), Qt::LeftButton);
    EXPECT_EQ(prompts_.entries().size(), 1);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from xx_tb_index_zr_pai")), 2);
    EXPECT_EQ(listaDaGrade(janela(), "DBGrid2")->rowCount(), 2);
}

TEST_F(AbasIndices, WithoutIndexesTheItemsTabIsEmptyAndTheCommandsDoNothing) {
    abrirCom(QStringLiteral("delete from xx_tb_index_zr_filha;\ndelete from xx_tb_index_zr_pai"));
    app::TfPrincipal& w = janela();
    mostrarAba(controle<QWidget>(w, "tabitens"));
    // The items list is opened even with nothing to show, holding zero rows.
    EXPECT_TRUE(listaDaGrade(w, "DBGrid3")->isOpen());
    EXPECT_EQ(listaDaGrade(w, "DBGrid3")->rowCount(), 0);
    mostrarAba(controle<QWidget>(w, "TabSheet2"));
    // Imprimir and Apagar are clicked with no index listed: neither asks anything nor previews a
    // report.
    QTest::mouseClick(controle<QToolButton>(w, "SpeedButton8"), Qt::LeftButton);
    QTest::mouseClick(controle<QToolButton>(w, "SpeedButton7"), Qt::LeftButton);
    EXPECT_TRUE(prompts_.entries().isEmpty());
    EXPECT_TRUE(saida.arquivos.isEmpty());
}

TEST_F(AbasIndices, ImprimirPreparesTheIndexAnewInTheDocumentsReportObject) {
    // Product 17 leaves the stock view after it was indexed.
    abrirCom(kDoisDocumentosIguais +
             QStringLiteral(";\ninsert into tb_nfv_item (id_nfvitem, id_nfvenda, num_item, id_identificador, qtd_item, "
                            "vlr_unit, vlr_total) values (9012, 901, 2, 17, 1, 89.9, 89.9)"));
    // Index 3 holds product 7 from both documents and product 17 from document 901.
    indexarMarcados(QStringLiteral("Reposição"));
    apoio::executar(apoio_, QStringLiteral("delete from tb_produto where id_identificador = 17"));
    app::TfPrincipal& w = janela();
    // A document preview first: the index print replaces what the report object held.
    QTest::mouseClick(controle<QToolButton>(w, "SpeedButton1"), Qt::LeftButton);
    ASSERT_EQ(saida.arquivos.size(), 1);

    mostrarAba(controle<QWidget>(w, "TabSheet2"));
    QTest::mouseClick(controle<QToolButton>(w, "SpeedButton8"), Qt::LeftButton);

    // The index print is the second preview, from the template frelindexgeral.fr3 in the report
    // folder.
    ASSERT_EQ(saida.arquivos.size(), 2);
    EXPECT_EQ(saida.arquivos[1], QStringLiteral("frelindexgeral.fr3"));
    // The report object now carries the index's name and template, not the document's.
    EXPECT_EQ(w.relatorioPadrao().documentName(), QStringLiteral("Índice 3"));
    EXPECT_EQ(w.relatorioPadrao().fileName(),
              QDir(QStringLiteral(VESTREL_REL_DIR)).filePath(QStringLiteral("frelindexgeral.fr3")));
    // No messages from the report, so the missing product did not break preparation.
    EXPECT_TRUE(w.relatorioPadrao().messages().isEmpty())
        << w.relatorioPadrao().messages().join(QLatin1Char('\n')).toStdString();
    // Product 7 at 15.00 folds into one row and product 17 is the other.
    EXPECT_EQ(w.itensIndiceImpresso().rowCount(), 2);
    const QList<QMap<QString, QString>> linhas = linhasImpressas(saida.paginas);
    ASSERT_EQ(linhas.size(), 2);
    // Ordered by description: the product without one comes first.
    EXPECT_EQ(linhas[0].value(QStringLiteral("MemoCodigo")), QStringLiteral("17"));
    // With product 17 gone from the stock view its description and bar code print empty.
    EXPECT_EQ(linhas[0].value(QStringLiteral("MemoProduto")), QString());
    EXPECT_EQ(linhas[0].value(QStringLiteral("MemoBarra")), QString());
    EXPECT_EQ(linhas[1].value(QStringLiteral("MemoCodigo")), QStringLiteral("7"));
    EXPECT_EQ(linhas[1].value(QStringLiteral("MemoProduto")), QStringLiteral("LÂMPADA LED 9W BIVOLT BRANCA"));
    // Two lines fit on one page, whose heading shows the index number 3 and whose line count shows
    // 2.
    ASSERT_EQ(saida.paginas.size(), 1u);
    const report::TextItem* numero = saida.paginas[0].findObject(QStringLiteral("MemoNumero"));
    ASSERT_NE(numero, nullptr);
    EXPECT_EQ(numero->text, QStringLiteral("3"));
    ASSERT_NE(saida.paginas[0].findObject(QStringLiteral("MemoLinhas")), nullptr);
    EXPECT_EQ(saida.paginas[0].findObject(QStringLiteral("MemoLinhas"))->text, QStringLiteral("2"));
}

// Sixty lines: twenty products at three prices each, one of them no longer in the stock view. The PDF
// stays in the build folder to be looked at.
TEST_F(AbasIndices, ATwoPageIndexPrintsItsHeadingOnEverySheetAndItsTotalsOnTheLast) {
    QString sql = QStringLiteral(
        "update tb_nfvenda set marcado_zr = 0;\n"
        "insert into tb_nfvenda (id_nfvenda, fim, dt_emissao, id_cliente, statusimp, marcado_zr) values (950, 'GR', "
        "'2026-04-01', 1, 1, 1)");
    // Item i is product 1 + i % 20 and quantity 1 + i % 4; the whole part of its price, 10 + 3 ×
    // product + i / 20, differs for the three passes over the products, and its cents alternate
    // between 90 and 50. For i = 21: product 2, quantity 2, price 17.50, total 35.00 in the
    // database. Since no product repeats a price, each item stays its own printed line.
    for (int i = 0; i < 60; ++i) {
        const int produto = 1 + i % 20;
        const int quantidade = 1 + i % 4;
        const QString preco = QStringLiteral("%1.%2").arg(10 + produto * 3 + i / 20).arg(i % 2 ? 50 : 90);
        sql += QStringLiteral(
                   ";\ninsert into tb_nfv_item (id_nfvitem, id_nfvenda, num_item, id_identificador, "
                   "qtd_item, vlr_unit, vlr_total) values (%1, 950, %2, %3, %4, %5, %4 * %5)")
                   .arg(95000 + i)
                   .arg(i + 1)
                   .arg(produto)
                   .arg(quantidade)
                   .arg(preco);
    }
    sql += QStringLiteral(";\ndelete from tb_produto where id_identificador = 20");
    abrirCom(sql);
    indexarMarcados(QStringLiteral("Reposição da loja — abril"));
    const QString pdf = QStringLiteral(VESTREL_INDEX_PDF_DIR "/indice-duas-paginas.pdf");
    // Removed first so the existence check below proves this run wrote the file.
    QFile::remove(pdf);
    saida.pdf = pdf;
    // Brazilian Portuguese locale so the totals print with its separators; the expected text below
    // is formatted with the same locale.
    janela().relatorioPadrao().setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QTest::mouseClick(controle<QToolButton>(janela(), "SpeedButton8"), Qt::LeftButton);

    // Sixty lines take two pages; the index number, the column heading and "Página n de 2" repeat
    // on both.
    ASSERT_EQ(saida.paginas.size(), 2u);
    const QList<QMap<QString, QString>> linhas = linhasImpressas(saida.paginas);
    EXPECT_EQ(linhas.size(), 60);
    for (int p = 0; p < 2; ++p) {
        const report::PreparedPage& pagina = saida.paginas[size_t(p)];
        EXPECT_EQ(pagina.findObject(QStringLiteral("MemoNumero"))->text, QStringLiteral("3"));
        EXPECT_NE(pagina.findObject(QStringLiteral("MemoColDescricao")), nullptr);
        EXPECT_EQ(pagina.findObject(QStringLiteral("MemoPagina"))->text, QStringLiteral("Página %1 de 2").arg(p + 1));
    }
    EXPECT_EQ(saida.paginas[0].findObject(QStringLiteral("MemoTotalGeral")), nullptr);
    ASSERT_NE(saida.paginas[1].findObject(QStringLiteral("MemoTotalGeral")), nullptr);
    // Summed in cents so the whole-number reader can fetch it, then divided by 100 and formatted
    // with two places to match the printed total.
    const qint64 total =
        valor(QStringLiteral("select sum(totalprodutos) * 100 from xx_tb_index_zr_filha where id_pai = 3"));
    EXPECT_EQ(saida.paginas[1].findObject(QStringLiteral("MemoTotalGeral"))->text,
              QLocale(QLocale::Portuguese, QLocale::Brazil).toString(double(total) / 100.0, 'f', 2));
    EXPECT_EQ(saida.paginas[1].findObject(QStringLiteral("MemoLinhas"))->text, QStringLiteral("60"));
    ASSERT_TRUE(QFile::exists(pdf));
    // pdfinfo, run as an outside program, reports the page count of the written file; up to 30
    // seconds are allowed for it.
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_TRUE(
        QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
}

}  // namespace
