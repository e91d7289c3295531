/*
 * Builds the print-history dialog and keeps it in step with the log. The constructor lays out a
 * read-only grid and three buttons, then loads the log. carregar fills impressoes_ and the grid
 * row for row, so a grid row indexes the list directly. The selection decides both which buttons
 * are enabled and which entry repetir hands to the reprint callback. A real print reads the log
 * again; a preview does not.
 */
#include "app/historicoimpressao.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace app {

namespace {

// Same order as the header labels. Colunas is the column count given to the table.
enum Coluna { DataHora, Documento, Modelo, Impressora, Origem, Resultado, Colunas };

QTableWidgetItem* celula(const QString& texto) {
    auto* item = new QTableWidgetItem(texto);
    // Without ItemIsEditable a cell cannot be edited, whatever the edit triggers say.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setToolTip(texto);
    return item;
}

}  // namespace

HistoricoImpressao::HistoricoImpressao(QString pastaRegistro, Reimpressao reimprimir, QWidget* parent)
    : QDialog(parent), pastaRegistro_(std::move(pastaRegistro)), reimprimir_(std::move(reimprimir)) {
    setObjectName(QStringLiteral("HistoricoImpressao"));
    setWindowTitle(QStringLiteral("Histórico de impressão"));
    setAccessibleName(windowTitle());
    resize(980, 480);

    auto* layout = new QVBoxLayout(this);
    auto* explicacao =
        new QLabel(QStringLiteral("Impressões feitas nesta estação, da mais recente para a mais antiga."), this);
    layout->addWidget(explicacao);

    grade = new QTableWidget(0, Colunas, this);
    grade->setObjectName(QStringLiteral("gradeHistorico"));
    grade->setAccessibleName(QStringLiteral("Histórico de impressão"));
    grade->setHorizontalHeaderLabels({QStringLiteral("Data e hora"), QStringLiteral("Documento"),
                                      QStringLiteral("Modelo"), QStringLiteral("Impressora"), QStringLiteral("Origem"),
                                      QStringLiteral("Resultado")});
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->hide();
    // One line per print: a long failure reads whole in the cell's tooltip.
    grade->setWordWrap(false);
    grade->setTextElideMode(Qt::ElideRight);
    grade->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grade);

    auto* botoes = new QDialogButtonBox(this);
    Visualizar = botoes->addButton(QStringLiteral("Visualizar"), QDialogButtonBox::ActionRole);
    Visualizar->setObjectName(QStringLiteral("Visualizar"));
    Reimprimir = botoes->addButton(QStringLiteral("Reimprimir"), QDialogButtonBox::ActionRole);
    Reimprimir->setObjectName(QStringLiteral("Reimprimir"));
    Fechar = botoes->addButton(QStringLiteral("Fechar"), QDialogButtonBox::RejectRole);
    Fechar->setObjectName(QStringLiteral("Fechar"));
    for (QPushButton* b : {Visualizar, Reimprimir, Fechar}) {
        b->setAccessibleName(b->text());
        // Enter in the list must not print anything by itself.
        b->setAutoDefault(false);
    }
    layout->addWidget(botoes);

    connect(Visualizar, &QPushButton::clicked, this, [this] { repetir(false); });
    connect(Reimprimir, &QPushButton::clicked, this, [this] { repetir(true); });
    connect(Fechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(grade, &QTableWidget::itemSelectionChanged, this, [this] { habilitar(); });

    carregar();
}

void HistoricoImpressao::carregar() {
    impressoes_ = printing::historicoImpressao(pastaRegistro_);
    const QLocale local;
    // Going to 0 first drops every item from the previous read before the new rows are made.
    grade->setRowCount(0);
    grade->setRowCount(static_cast<int>(impressoes_.size()));
    for (int r = 0; r < impressoes_.size(); ++r) {
        const printing::ImpressaoRegistrada& i = impressoes_.at(r);
        grade->setItem(r, DataHora,
                       celula(local.toString(i.quando.toLocalTime(), QStringLiteral("dd/MM/yyyy HH:mm:ss"))));
        grade->setItem(r, Documento, celula(i.documento));
        grade->setItem(r, Modelo, celula(i.modelo));
        grade->setItem(r, Impressora, celula(i.destino));
        grade->setItem(r, Origem, celula(printing::textoOrigem(i.origem)));
        grade->setItem(r, Resultado, celula(printing::textoResultado(i)));
    }
    // The result takes what is left.
    for (int c = DataHora; c < Resultado; ++c) grade->resizeColumnToContents(c);
    // The newest print is selected, so the buttons are ready at once. With an empty log nothing is
    // selected and both buttons stay disabled.
    if (!impressoes_.isEmpty()) grade->selectRow(0);
    habilitar();
}

const printing::ImpressaoRegistrada* HistoricoImpressao::selecionada() const {
    const int linha = grade->currentRow();
    // currentRow can remain on a row whose selection was cleared, so the first cell's selection is
    // checked too. The range test covers an empty grid, where currentRow is -1.
    if (linha < 0 || linha >= impressoes_.size() || !grade->item(linha, 0)->isSelected()) return nullptr;
    return &impressoes_.at(linha);
}

void HistoricoImpressao::habilitar() {
    const printing::ImpressaoRegistrada* i = selecionada();
    // An entry that is not reprintable leaves both buttons off.
    const bool pode = i && i->reimprimivel();
    Visualizar->setEnabled(pode);
    Reimprimir->setEnabled(pode);
}

void HistoricoImpressao::repetir(bool imprimir) {
    const printing::ImpressaoRegistrada* i = selecionada();
    if (!i || !i->reimprimivel()) return;
    // A copy: the list is read again below.
    const printing::ImpressaoRegistrada impressao = *i;
    reimprimir_(impressao, imprimir);
    // The reprint is the newest line now.
    if (imprimir) carregar();
}

}  // namespace app
