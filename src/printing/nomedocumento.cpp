/*
 * Turns a document's kind, number and identifier into the job name, and names index prints the
 * same way.
 */
#include "printing/nomedocumento.h"

#include "printing/templatechoice.h"

namespace printing {

QString nomeDocumento(const QString& fim, qint64 numero, qint64 id) {
    QString tipo = QStringLiteral("Pedido");
    if (ehOrcamento(fim)) {
        tipo = QStringLiteral("Orçamento");
    } else if (fim == QLatin1String("NF")) {
        tipo = QStringLiteral("NF");
    }
    // Kind "NF", number 0, id 88 gives "NF 88".
    return tipo + QLatin1Char(' ') + QString::number(numero != 0 ? numero : id);
}

QString nomeIndice(qint64 id) {
    return QStringLiteral("Índice ") + QString::number(id);
}

}  // namespace printing
