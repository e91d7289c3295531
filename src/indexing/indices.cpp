/*
 * Works on whichever index is current in the index list FDQuery1, read through its ID column.
 * abrirItens points the items list FDQuery2 at that identifier, apagarIndice deletes it and
 * refreshes both lists, and carregarImpressaoIndice reads its print data into FDQuery3 before
 * loading the template. Each function reads the identifier again when called, so the row FDQuery1
 * stands on at that moment decides what it acts on.
 */
#include "indexing/indices.h"

#include <QDir>

#include "db/dataset.h"
#include "db/error.h"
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

void apagarIndice(db::Connection& FDConnection1, db::DataSet& FDQuery1, db::DataSet& FDQuery2) {
    // The identifier is appended as digits to both delete statements, which run as one script with
    // the items deleted before their parent row.
    const QString id = QString::number(indiceAtual(FDQuery1));
    try {
        db::script(FDConnection1, {QLatin1String(kSqlApagaItens) + id, QLatin1String(kSqlApagaIndice) + id});
    } catch (const db::Error&) {
        // Nothing was deleted; the lists show the index as the database holds it, if they can.
        for (db::DataSet* lista : {&FDQuery1, &FDQuery2}) {
            try {
                db::reopenAfterWrite(*lista);
            } catch (const db::Error&) {
            }
        }
        // Refresh failures are swallowed in the loop above, so the database's original refusal is
        // what the caller receives.
        throw;
    }
    // These refreshes are outside the try, so a failure to read the lists after a completed delete
    // reaches the caller.
    db::reopenAfterWrite(FDQuery1);
    db::reopenAfterWrite(FDQuery2);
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
