/*
 * Gathers fixtures for template tests. It holds the table of shipped template files, with whether
 * each reads quote data and how many copies it prints, a path builder for those files, the look-up
 * column names, a generated logo picture, and a starter for the GUI application that text
 * measuring needs.
 */
#include "modelosenviados.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace testutil {

// The declared size must match the entries. Fewer initialisers would leave trailing entries with
// null names and files, and more do not compile.
const std::array<CasoModelo, 26> kModelos = {{
    {"PequenoDuplo", "nfSaidaDurpelDuplo.fr3", false, 2},
    {"PequenoTotal", "nfSaidaDurpel.fr3", false, 1},
    {"Pequeno", "nfSaidaDurpelm.fr3", false, 1},
    {"Pequeno2Duplo", "nfSaidadurpelDuplo2.fr3", false, 2},
    {"Pequeno2", "nfSaidaDurpel2.fr3", false, 1},
    {"Pequeno3Duplo", "nfSaidadurpelDuplo3.fr3", false, 2},
    {"Pequeno3", "nfSaidaDurpel3.fr3", false, 1},
    {"GrandeRecuado", "nfSaidaGranderec.fr3", false, 1},
    {"PedidoParcelas", "nfsaidaparcelas.fr3", false, 1},
    {"Grande", "nfSaidaGrande.fr3", false, 1},
    {"QuartoDuplo", "nfsaida142.fr3", false, 2},
    {"Quarto", "nfsaida14.fr3", false, 1},
    {"Pdv", "fRelVendaPdv.fr3", false, 1},
    {"Ag", "saidaag.fr3", false, 1},
    {"MatricialDuplo", "nfSaidaMatricialDuplo.fr3", false, 2},
    {"Matricial", "frelSaidaMatricial.fr3", false, 1},
    {"MatricialLx350", "frelSaidaMatricialLX350.fr3", false, 1},
    {"CheckList", "consignacaoChecklist.fr3", false, 1},
    {"ContratoDuplo", "nfSaidadurpelDuplo2contrato.fr3", false, 2},
    {"Contrato", "nfSaidaDurpel2contrato.fr3", false, 1},
    {"OrCheckList", "consignacaoChecklistOrc.fr3", true, 1},
    {"OrNormal", "orcamento.fr3", true, 1},
    {"OrPdv", "frelorcpdv.fr3", true, 1},
    {"OrMatricial", "frelOrcMatricial.fr3", true, 1},
    {"OrMatricialLx350", "frelOrcMatricialLX350.fr3", true, 1},
    {"OrQuarto", "orc1x4.fr3", true, 1},
}};

// Adjacent literals are concatenated, so VESTREL_REL_DIR must expand to a string literal.
QString caminhoModelo(const char* arquivo) {
    return QStringLiteral(VESTREL_REL_DIR "/") + QString::fromUtf8(arquivo);
}

const QStringList kLookups = {"nomeCLi",  "endcliente", "cidcliente", "cgc",     "celcli",
                              "residcli", "comcli",     "contcli",    "descprod"};

// A 160×120 white picture with a blue ellipse. The painter is ended before saving so that all
// drawing has reached the image.
QByteArray logotipoPng() {
    QImage imagem(160, 120, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    p.setBrush(QColor(30, 90, 160));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRect(20, 10, 120, 100));
    p.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "PNG");
    return png;
}

// Any existing application, even a non-GUI one, ends this early. The platform variable must be set
// before the constructor reads it.
void garantirAplicacaoGui() {
    if (QCoreApplication::instance() != nullptr) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because a Qt application keeps references to argc and argv for its whole lifetime.
    static int argc = 1;
    static char nome[] = "test_printing";
    static char* argv[] = {nome, nullptr};
    new QGuiApplication(argc, argv);  // lives until the process ends, as fonts need it
}

}  // namespace testutil
