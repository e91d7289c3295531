#include "settings/ufrmconfig.h"

#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>

#include "browser/ui/estilojanela.h"
#include "db/inifile.h"

namespace settings {

namespace {

const QString kSecao = QStringLiteral("Config");
constexpr QChar kEsc(27);
// Every list and edit box of the dialog.
constexpr int kLarguraCampo = 145;
constexpr int kAlturaCampo = 21;

using browser::nomear;

QLabel* legenda(const QString& nome, const QString& texto, QWidget* parent) {
    auto* label = nomear(new QLabel(texto, parent), nome, texto);
    label->adjustSize();
    return label;
}

// A list that accepts only its items: nothing can be typed, and nothing is selected until an item is.
QComboBox* lista(const QString& nome, const QStringList& itens, QWidget* parent) {
    auto* combo = nomear(new QComboBox(parent), nome);
    combo->setEditable(false);
    combo->addItems(itens);
    combo->setCurrentIndex(-1);
    return combo;
}

QLineEdit* caixa(const QString& nome, QWidget* parent) {
    return nomear(new QLineEdit(parent), nome);
}

// The caption names the control it stands over, for the keyboard and for screen readers.
void rotular(QLabel* label, QWidget* controle) {
    label->setBuddy(controle);
    controle->setAccessibleName(label->text());
}

// The picture of "Salvar": a diskette, drawn like the main window's pictures.
QIcon disquete() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 50, 90), 1.5));
    p.setBrush(QColor(60, 100, 170));
    p.drawRoundedRect(QRectF(3.5, 3.5, 25, 25), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 240, 245));
    p.drawRect(QRectF(8, 4.5, 16, 10));  // the label
    p.setBrush(QColor(60, 100, 170));
    p.drawRect(QRectF(19, 6, 3, 7));  // the shutter's window
    p.setBrush(QColor(200, 205, 215));
    p.drawRect(QRectF(9, 18, 14, 10));  // the shutter
    p.setBrush(QColor(60, 100, 170));
    p.drawRect(QRectF(12, 20, 4, 6));
    return QIcon(pixmap);
}

}  // namespace

TfrmConfig::TfrmConfig(db::IniFile& ini, Guarda guarda, QWidget* parent)
    : QDialog(parent), ini_(ini), guarda_(std::move(guarda)) {
    setObjectName(QStringLiteral("frmConfig"));
    setAccessibleName(QStringLiteral("Configurações"));
    setWindowTitle(QStringLiteral("Configurações"));
    // A fixed border with only the close box.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    browser::aplicarEstiloJanela(*this);

    criarControles();
    FormCreate();

    // Every key reaches the dialog before the control that has the focus.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// The controls of the design, on the window until the pages take them.
void TfrmConfig::criarControles() {
    Label1 = legenda(QStringLiteral("Label1"), QStringLiteral("Modelo Pedido"), this);
    Label2 = legenda(QStringLiteral("Label2"), QStringLiteral("Modelo Orçamento"), this);
    Label3 = legenda(QStringLiteral("Label3"), QStringLiteral("Margem Esquerda"), this);
    Label4 = legenda(QStringLiteral("Label4"), QStringLiteral("Margem Direita"), this);
    Label5 = legenda(QStringLiteral("Label5"), QStringLiteral("Duplica Página"), this);
    Label6 = legenda(QStringLiteral("Label6"), QStringLiteral("Modelo de Contrato"), this);
    Label7 = legenda(QStringLiteral("Label7"), QStringLiteral("Mostrar Total da Nota"), this);
    Label8 = legenda(QStringLiteral("Label8"), QStringLiteral("Apenas Total com Juros"), this);
    Label1->move(24, 16);
    Label2->move(24, 62);
    Label3->move(24, 112);
    Label4->move(24, 158);
    Label5->move(184, 14);
    Label6->move(184, 62);
    Label7->move(184, 112);
    Label8->move(184, 158);

    const QStringList simNao{QStringLiteral("Sim"), QStringLiteral("Não")};
    cpedido = lista(QStringLiteral("cpedido"),
                    {QStringLiteral("Pequeno"), QStringLiteral("Pequeno 2"), QStringLiteral("Pequeno 3"),
                     QStringLiteral("Grande Recuado"), QStringLiteral("Pedido/Parcelas"), QStringLiteral("1/4"),
                     QStringLiteral("PDV"), QStringLiteral("Ag"), QStringLiteral("Matricial"),
                     QStringLiteral("Matricial LX-350"), QStringLiteral("Consignacao Check List")},
                    this);
    corcamento =
        lista(QStringLiteral("corcamento"),
              {QStringLiteral("NORMAL"), QStringLiteral("PDV"), QStringLiteral("1/4"), QStringLiteral("Matricial"),
               QStringLiteral("Matricial LX-350"), QStringLiteral("Consignacao Check List")},
              this);
    cduplica = lista(QStringLiteral("cduplica"), simNao, this);
    ccontrato = lista(QStringLiteral("ccontrato"), simNao, this);
    ctotalnota = lista(QStringLiteral("ctotalnota"), simNao, this);
    ctotaljuros = lista(QStringLiteral("ctotaljuros"), simNao, this);
    margemEsquerda = caixa(QStringLiteral("margemEsquerda"), this);
    margemDireita = caixa(QStringLiteral("margemDireita"), this);
    cpedido->setGeometry(24, 35, kLarguraCampo, kAlturaCampo);
    corcamento->setGeometry(24, 81, kLarguraCampo, kAlturaCampo);
    margemEsquerda->setGeometry(24, 131, kLarguraCampo, kAlturaCampo);
    margemDireita->setGeometry(24, 177, kLarguraCampo, kAlturaCampo);
    cduplica->setGeometry(184, 35, kLarguraCampo, kAlturaCampo);
    ccontrato->setGeometry(184, 81, kLarguraCampo, kAlturaCampo);
    ctotalnota->setGeometry(184, 131, kLarguraCampo, kAlturaCampo);
    ctotaljuros->setGeometry(184, 177, kLarguraCampo, kAlturaCampo);
    rotular(Label1, cpedido);
    rotular(Label2, corcamento);
    rotular(Label3, margemEsquerda);
    rotular(Label4, margemDireita);
    rotular(Label5, cduplica);
    rotular(Label6, ccontrato);
    rotular(Label7, ctotalnota);
    rotular(Label8, ctotaljuros);

    SpeedButton1 = nomear(new QToolButton(this), QStringLiteral("SpeedButton1"), QStringLiteral("Salvar"));
    SpeedButton1->setText(QStringLiteral("Salvar"));
    SpeedButton1->setIcon(disquete());
    SpeedButton1->setIconSize(QSize(32, 32));
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // A graphic button: pressed with the mouse only, never the keyboard's.
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { guarda_([this] { SpeedButton1Click(); }); });
}

void TfrmConfig::FormCreate() {
    CriarAbasConfiguracao();

    // Each list shows the item its key names, whatever the letter case. A stored text that none of its
    // items names (a model the print accepts from the file, a letter typed by hand) is shown as an item of
    // its own after them, so that it stays what the list holds until the operator picks another.
    const std::pair<QComboBox*, const char*> listas[] = {
        {cpedido, "ZR_MOD_Pedido"},    {cduplica, "ZR_DUPLICA_PAGINA_PEDIDO"}, {ccontrato, "ZR_MOD_TEL_CONT"},
        {ctotalnota, "ZR_MOSTTOTNFF"}, {ctotaljuros, "ZR_MOSAPTOTAL"},         {corcamento, "modorc"}};
    for (const auto& [combo, chave] : listas) {
        const QString valor = ini_.readString(kSecao, QLatin1String(chave), QString());
        int item = valor.isEmpty() ? -1 : combo->findText(valor, Qt::MatchFixedString);
        if (!valor.isEmpty() && item < 0) {
            combo->addItem(valor);
            item = combo->count() - 1;
        }
        combo->setCurrentIndex(item);
        lidos_.emplace_back(QLatin1String(chave), valor);
    }

    const std::tuple<QLineEdit*, const char*, const char*> caixas[] = {
        {margemEsquerda, "leftmargin", "10"},           {margemDireita, "rightmargin", "10"},
        {edtMatMargemEsquerda, "MAT_LEFT_MARGIN", "4"}, {edtMatMargemDireita, "MAT_RIGHT_MARGIN", "5"},
        {edtMatMargemSuperior, "MAT_TOP_MARGIN", "5"},  {edtMatMargemInferior, "MAT_BOTTOM_MARGIN", "10"},
        {edtMatAlturaPapel, "MAT_PAPER_HEIGHT", "150"}, {edtMatTamanhoFonte, "MAT_FONT_SIZE", "9"}};
    for (const auto& [edit, chave, padrao] : caixas) {
        const QString valor = ini_.readString(kSecao, QLatin1String(chave), QLatin1String(padrao));
        edit->setText(valor);
        lidos_.emplace_back(QLatin1String(chave), valor);
    }
}

void TfrmConfig::CriarAbasConfiguracao() {
    // Positions and sizes are in pixels at 96 dots per inch; Qt's device-independent pixels are exactly
    // those, so on a screen scaled to 125 % or 150 % the whole dialog, its font and pictures grow together.
    setFixedSize(420, 350);

    PageControlConfig = nomear(new QTabWidget(this), QStringLiteral("PageControlConfig"));
    PageControlConfig->setGeometry(8, 8, 404, 270);
    TabGeral = nomear(new QWidget, QStringLiteral("TabGeral"), QStringLiteral("Geral"));
    TabMatricial = nomear(new QWidget, QStringLiteral("TabMatricial"), QStringLiteral("Matricial LX-350"));
    PageControlConfig->addTab(TabGeral, QStringLiteral("Geral"));
    PageControlConfig->addTab(TabMatricial, QStringLiteral("Matricial LX-350"));
    // The pages take the window's own background, as the dialog's design had it.
    for (QWidget* aba : {TabGeral, TabMatricial}) aba->setAutoFillBackground(false);

    for (QLabel* label : {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8}) {
        const QPoint em = label->pos();
        label->setParent(TabGeral);
        label->move(em);
    }
    // Up the right-hand column, then down the left-hand one: the page's tab order.
    QWidget* anterior = nullptr;
    for (QWidget* w : std::initializer_list<QWidget*>{ctotaljuros, ctotalnota, ccontrato, cduplica, cpedido, corcamento,
                                                      margemEsquerda, margemDireita}) {
        const QRect em = w->geometry();
        w->setParent(TabGeral);
        w->setGeometry(em);
        if (anterior) setTabOrder(anterior, w);
        anterior = w;
    }

    SpeedButton1->setGeometry(291, 288, 113, 49);

    CriarCampo(QStringLiteral("Margem esquerda (mm)"), 24, 24, edtMatMargemEsquerda);
    CriarCampo(QStringLiteral("Margem direita (mm)"), 210, 24, edtMatMargemDireita);
    CriarCampo(QStringLiteral("Margem superior (mm)"), 24, 82, edtMatMargemSuperior);
    CriarCampo(QStringLiteral("Margem inferior (mm)"), 210, 82, edtMatMargemInferior);
    CriarCampo(QStringLiteral("Altura do formulário (mm)"), 24, 140, edtMatAlturaPapel);
    CriarCampo(QStringLiteral("Tamanho da fonte"), 210, 140, edtMatTamanhoFonte);
    // The rows, left before right.
    for (auto [de, para] : {std::pair{edtMatMargemEsquerda, edtMatMargemDireita},
                            {edtMatMargemDireita, edtMatMargemSuperior},
                            {edtMatMargemSuperior, edtMatMargemInferior},
                            {edtMatMargemInferior, edtMatAlturaPapel},
                            {edtMatAlturaPapel, edtMatTamanhoFonte}})
        setTabOrder(de, para);
    const std::pair<QLineEdit*, const char*> nomes[] = {
        {edtMatMargemEsquerda, "edtMatMargemEsquerda"}, {edtMatMargemDireita, "edtMatMargemDireita"},
        {edtMatMargemSuperior, "edtMatMargemSuperior"}, {edtMatMargemInferior, "edtMatMargemInferior"},
        {edtMatAlturaPapel, "edtMatAlturaPapel"},       {edtMatTamanhoFonte, "edtMatTamanhoFonte"}};
    for (const auto& [edit, nome] : nomes) edit->setObjectName(QLatin1String(nome));
}

void TfrmConfig::CriarCampo(const QString& ACaption, int ALeft, int ATop, QLineEdit*& AEdit) {
    auto* label = legenda(QString(), ACaption, TabMatricial);
    label->move(ALeft, ATop);
    AEdit = new QLineEdit(TabMatricial);
    AEdit->setGeometry(ALeft, ATop + 18, kLarguraCampo, kAlturaCampo);
    rotular(label, AEdit);
}

void TfrmConfig::SpeedButton1Click() {
    // The controls' texts as shown: the selected item (empty when none), the edit boxes as typed.
    const std::pair<const char*, QString> valores[] = {{"ZR_MOD_Pedido", cpedido->currentText()},
                                                       {"ZR_DUPLICA_PAGINA_PEDIDO", cduplica->currentText()},
                                                       {"ZR_MOD_TEL_CONT", ccontrato->currentText()},
                                                       {"ZR_MOSTTOTNFF", ctotalnota->currentText()},
                                                       {"ZR_MOSAPTOTAL", ctotaljuros->currentText()},
                                                       {"leftmargin", margemEsquerda->text()},
                                                       {"rightmargin", margemDireita->text()},
                                                       {"modorc", corcamento->currentText()},
                                                       {"MAT_LEFT_MARGIN", edtMatMargemEsquerda->text()},
                                                       {"MAT_RIGHT_MARGIN", edtMatMargemDireita->text()},
                                                       {"MAT_TOP_MARGIN", edtMatMargemSuperior->text()},
                                                       {"MAT_BOTTOM_MARGIN", edtMatMargemInferior->text()},
                                                       {"MAT_PAPER_HEIGHT", edtMatAlturaPapel->text()},
                                                       {"MAT_FONT_SIZE", edtMatTamanhoFonte->text()}};
    // Only what differs from what was read: a key left alone keeps whatever the file holds by now (the
    // ERP may have written it meanwhile), all of it even where a read takes in only its first 2047
    // characters. A stored "sim" that the list shows as "Sim" differs, and goes back as shown.
    // A refused write throws out of here: the keys before it stay written and the dialog stays open.
    for (const auto& [chave, valor] : valores) {
        const QLatin1String nome(chave);
        const auto lido = std::find_if(lidos_.cbegin(), lidos_.cend(), [&](const auto& l) { return l.first == nome; });
        if (lido == lidos_.cend() || lido->second != valor) ini_.writeString(kSecao, nome, valor);
    }
    accept();
}

// Centred on the desktop, frame and all, once the frame is known; later shows keep where it was put.
void TfrmConfig::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (centrado_) return;
    centrado_ = true;
    if (const QScreen* tela = QGuiApplication::primaryScreen()) {
        QRect quadro = frameGeometry();
        quadro.moveCenter(tela->availableGeometry().center());
        move(quadro.topLeft());
    }
}

bool TfrmConfig::FormKeyPress(QChar key) {
    if (key != kEsc) return false;
    close();
    return true;
}

bool TfrmConfig::eventFilter(QObject* watched, QEvent* event) {
    // Keys of the dialog's own controls; an open list's pop-up is a window of its own and keeps its Esc.
    auto* alvo = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::KeyPress && alvo && alvo->window() == this &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        bool tomada = false;
        guarda_([&] { tomada = FormKeyPress(kEsc); });
        if (tomada) return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace settings
