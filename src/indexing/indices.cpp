#include "indexing/indices.h"

#include <QDir>

#include "db/dataset.h"
#include "db/executor.h"
#include "indexing/consultasindices.h"
#include "printing/nomedocumento.h"
#include "report/report.h"

namespace indexing {

qint64 indiceAtual(const db::DataSet& FDQuery1) {
    return FDQuery1.asInteger(QStringLiteral("ID"));
}

void abrirItens(db::DataSet& FDQuery2, const db::DataSet& FDQuery1) {
    FDQuery2.close();
    FDQuery2.setParam(QStringLiteral("id"), indiceAtual(FDQuery1));
    FDQuery2.open();
}

void apagarIndice(db::Connection& FDConnection1, db::Transaction& tr, db::DataSet& FDQuery1, db::DataSet& FDQuery2) {
    const QString id = QString::number(indiceAtual(FDQuery1));
    db::script(FDConnection1, tr, QLatin1String(kSqlApagaItens) + id);
    db::script(FDConnection1, tr, QLatin1String(kSqlApagaIndice) + id);
    FDQuery1.close();
    FDQuery1.open();
    FDQuery2.close();
    FDQuery2.open();
}

void carregarImpressaoIndice(db::DataSet& FDQuery3, const db::DataSet& FDQuery1, report::Report& fRelPadrao,
                             const QString& pastaRel) {
    const qint64 id = indiceAtual(FDQuery1);
    FDQuery3.close();
    FDQuery3.setParam(QStringLiteral("codigo"), id);
    FDQuery3.open();
    fRelPadrao.loadFromFile(QDir(pastaRel).filePath(QLatin1String(kModeloIndice)));
    fRelPadrao.setDocumentName(printing::nomeIndice(id));
}

}  // namespace indexing
