#pragma once

#include <QString>
#include <optional>

namespace db {
class DataSet;
}

namespace browser {

// The document list's text as the search builds it, "select first N * from view_lista_nf_venda where
// <condition> order by id_Nfvenda desc", with ID_NFVENDA bounded below by the parameter `limiteLista`.
struct TextoLimitado {
    QString texto;
    int linhas = 0;  // N
};

// Empty when `texto` has another shape: such a text runs as it stands.
std::optional<TextoLimitado> limitarTexto(const QString& texto);

// Runs every opening of the document list, whoever opens it (search, F5, status writes, passes,
// marking), through a lower bound on ID_NFVENDA that both halves of the view's union can serve from
// their keys, instead of sorting every document and order. The rows are exactly those of the list's
// own text: a bounded run is kept only when it fills all N rows, since any row below the bound ranks
// below every one of them; otherwise the text runs as it stands. The bound is the one that filled the
// same list (same text, same parameter values) the last time, else the N-th newest sales document's,
// else that of the 10N-th and then the 100N-th newest (a list that skips the newest documents, such as
// "Sem Indexar" right after "Indexar"); a list that its own text did not fill last time runs as it
// stands straight away.
void limitarListaDocumentos(db::DataSet& lista);

}  // namespace browser
