/*
 * Turns a constant table of list fields into field declarations on a data set, one per entry in
 * table order, with each entry's title, width, visibility and display format.
 */
#include "browser/camposlista.h"

#include "db/dataset.h"

namespace browser {

void declararCampos(db::DataSet& dados, std::span<const CampoLista> campos) {
    for (const CampoLista& c : campos) {
        db::FieldOptions o;
        o.title = QString::fromUtf8(c.titulo);
        o.displayWidth = c.largura;
        o.visible = c.visivel;
        o.format = c.dinheiro ? db::DisplayFormat::Currency : db::DisplayFormat::Default;
        dados.declareField(QString::fromLatin1(c.nome), o);
    }
}

}  // namespace browser
