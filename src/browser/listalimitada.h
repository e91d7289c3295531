#pragma once

#include <QString>
#include <QVariant>

#include "db/statement.h"

namespace db {
class Rows;
class StatementCache;
}  // namespace db

namespace browser {

// The texts of one opening of the document list: as it stands, and bounded below on ID_NFVENDA by the
// parameter `limiteLista` (pesquisadocumentos.h), with the rows the text lists at most. Without a
// bounded text the list runs as it stands.
struct TextosLista {
    QString texto;
    QString limitado;
    int linhas = 0;
};

// How an opening got its rows.
enum class Abertura {
    PeloLimite,  // a bounded run filled the list
    ComoEsta,    // the text as it stands
};

// What the openings of one list learned for the next: the bound that filled the list, or that even its
// own text did not fill it, and for which text and parameter values. Whoever opens the list keeps it, and
// one thread at a time uses it.
struct MemoriaLimite {
    QString texto;
    db::Params valores;
    QVariant limite;
    bool incompleta = false;
};

// Fetches the document list's rows into `linhas`, through `consultas` (statements kept prepared on the
// opening's transaction): exactly the rows of the text as it stands, read through a lower bound on
// ID_NFVENDA that both halves of the view's union serve from their keys, instead of sorting every
// document and order. A bounded run is kept only when it fills all the rows; otherwise the text runs as
// it stands. The bound is the one that filled the same list (same text, same values) the last time,
// else the N-th newest sales document's, else that of the 10N-th and then the 100N-th newest (a list
// that skips the newest documents, such as "Sem Indexar" right after "Indexar"); a list that its own
// text did not fill last time runs as it stands straight away.
Abertura abrirLimitada(const TextosLista& textos, const db::Params& valores, MemoriaLimite& memoria,
                       db::StatementCache& consultas, db::Rows& linhas);

}  // namespace browser
