// "Visualizar" in the engine's own preview window: "Salvar PDF" proposes the document's name in the
// user's documents folder, in a dialog in Portuguese; a template that is not there is named, with its
// folder, and nothing can be printed or saved.
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <functional>

#include "app/traducoes.h"
#include "db/dataset.h"
#include "janelateste.h"
#include "report/ui/pdfdialog.h"
#include "report/ui/previewwindow.h"

namespace {

// The first tool button whose text matches exactly, or null when none does.
QToolButton* botao(QWidget* janela, const char* texto) {
    for (QToolButton* b : janela->findChildren<QToolButton*>())
        if (b->text() == QString::fromUtf8(texto)) return b;
    return nullptr;
}

class Visualizacao : public JanelaTeste {
protected:
    // "Visualizar" on the document `id` of kind `fim`; `naPrevia` runs while the preview shows, which
    // closes when it returns.
    void visualizar(qint64 id, const char* fim, const std::function<void(report::PreviewWindow&)>& naPrevia) {
        // ZR_MOD_Pedido=Grande is set before the window opens, so it is read at startup.
        escreverIni(iniPadrao() + "[Config]\r\nZR_MOD_Pedido=Grande\r\n");
        app::TfPrincipal& w = abrir();
        // Selects the document by ID_NFVENDA and FIM before "Visualizar" is pressed.
        ASSERT_TRUE(listaDaGrade(w, "DBGrid1")
                        ->locate(QStringList{QStringLiteral("ID_NFVENDA"), QStringLiteral("FIM")},
                                 {id, QString::fromLatin1(fim)}));
        bool mostrou = false;
        // The click blocks in the preview's modal loop, where this zero-delay timer fires;
        // reject() then closes the preview and the click returns.
        QTimer::singleShot(0, &w, [&] {
            auto* previa = qobject_cast<report::PreviewWindow*>(QApplication::activeModalWidget());
            if (!previa) return;
            mostrou = true;
            naPrevia(*previa);
            previa->reject();
        });
        QTest::mouseClick(controle<QToolButton>(w, "SpeedButton1"), Qt::LeftButton);
        // False when no PreviewWindow was the active modal when the timer fired.
        EXPECT_TRUE(mostrou);
        EXPECT_TRUE(prompts_.messages().isEmpty()) << prompts_.messages().join(u'\n').toStdString();
    }
};

// Every text a dialog shows: captions, labels, tips, column titles.
QStringList textos(QWidget* dialogo) {
    // Hidden widgets are skipped and empty texts removed, so only what is on screen is compared.
    QStringList t{dialogo->windowTitle()};
    for (QLabel* l : dialogo->findChildren<QLabel*>())
        if (l->isVisible()) t << l->text();
    for (QAbstractButton* b : dialogo->findChildren<QAbstractButton*>()) {
        if (!b->isVisible()) continue;
        t << b->text() << b->toolTip();
    }
    for (QHeaderView* h : dialogo->findChildren<QHeaderView*>()) {
        if (!h->isVisible() || !h->model()) continue;
        for (int i = 0; i < h->count(); ++i) t << h->model()->headerData(i, h->orientation()).toString();
    }
    t.removeAll(QString());
    return t;
}

TEST_F(Visualizacao, SalvarPdfProposesTheDocumentsNameInTheDocumentsFolderInPortuguese) {
    // Qt's own words come from its translations, as the program loads them under Brazilian settings.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QTranslator* traducao = app::carregarTraducoes(*QApplication::instance());
    ASSERT_NE(traducao, nullptr);

    QString proposto;
    QString pasta;
    QStringList rotulos;
    QStringList vistos;
    // NF 5126 of "MARIA DAS GRAÇAS SOUZA".
    visualizar(126, "NF", [&](report::PreviewWindow& previa) {
        QToolButton* salvar = botao(&previa, "Salvar PDF");
        ASSERT_NE(salvar, nullptr);
        ASSERT_TRUE(salvar->isEnabled());
        // A second timer for the file dialog that the click opens inside the preview's loop; the
        // dialog is read, then rejected.
        QTimer::singleShot(0, &previa, [&] {
            auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialogo) return;
            proposto = dialogo->selectedFiles().value(0);
            pasta = dialogo->directory().absolutePath();
            // One label per dialog role, then the title and filters: seven texts in the order of
            // the expected string.
            for (auto r : {QFileDialog::LookIn, QFileDialog::FileName, QFileDialog::FileType, QFileDialog::Accept,
                           QFileDialog::Reject})
                rotulos << dialogo->labelText(r);
            rotulos << dialogo->windowTitle() << dialogo->nameFilters();
            vistos = textos(dialogo);
            dialogo->reject();
        });
        salvar->click();
    });
    // The translator and the locale are undone before the checks, so a failed EXPECT still leaves
    // later tests in the C locale.
    QCoreApplication::removeTranslator(traducao);
    delete traducao;
    QLocale::setDefault(QLocale::c());

    EXPECT_EQ(pasta, QDir(report::pdfFolder()).absolutePath());
    // Kind, number and client name joined by hyphens, with the cedilla dropped: "MARIA DAS GRAÇAS
    // SOUZA" becomes MARIA-DAS-GRACAS-SOUZA.
    EXPECT_EQ(QFileInfo(proposto).fileName().toStdString(), "NF-5126-MARIA-DAS-GRACAS-SOUZA.pdf");
    EXPECT_EQ(rotulos.join(u'|').toStdString(),
              "Salvar em:|Nome do arquivo:|Tipo:|Salvar|Cancelar|Salvar PDF|Documentos PDF (*.pdf)");
    ASSERT_FALSE(vistos.isEmpty());
    for (const char* ingles :
         {"Look in:", "File name:", "Files of type:", "Save", "&Save", "Cancel", "Back", "Forward", "Parent Directory",
          "Create New Folder", "List View", "Detail View", "Name", "Size", "Type", "Date Modified"})
        EXPECT_FALSE(vistos.contains(QString::fromUtf8(ingles))) << ingles;
}

TEST_F(Visualizacao, AMissingTemplateIsNamedWithItsFolderAndNothingCanBePrintedOrSaved) {
    QTemporaryDir rel;  // no templates at all
    ASSERT_TRUE(rel.isValid());
    // Set before visualizar opens the window, so the empty folder is the one searched for
    // templates.
    pastaRel_ = rel.path();
    QString aviso;
    bool imprimir = true;
    bool salvar = true;
    bool outra = false;
    visualizar(130, "GR", [&](report::PreviewWindow& previa) {
        EXPECT_EQ(previa.pageCount(), 0);
        for (QLabel* l : previa.findChildren<QLabel*>())
            if (l->isVisible() && l->text().contains(QLatin1String(".fr3"))) aviso = l->text();
        imprimir = botao(&previa, "Imprimir")->isEnabled();
        salvar = botao(&previa, "Salvar PDF")->isEnabled();
        // Nor from the keyboard: no print dialog, no message.
        QTimer::singleShot(0, &previa, [&outra, &previa] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != &previa) {
                outra = true;
                modal->close();
            }
        });
        QTest::keyClick(&previa, Qt::Key_P, Qt::ControlModifier);
    });
    EXPECT_FALSE(outra);
    // The warning names the template file, in typographic quotes, and the folder searched.
    EXPECT_EQ(aviso.toStdString(),
              "O modelo \u201cnfSaidaGrande.fr3\u201d não foi encontrado na pasta " + rel.path().toStdString() + ".");
    EXPECT_FALSE(imprimir);
    EXPECT_FALSE(salvar);
}

}  // namespace
