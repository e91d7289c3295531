#pragma once

#include <QString>
#include <functional>

#include "db/error.h"
#include "db/whendone.h"

namespace db {
class DataSet;
}

namespace browser {

// The warning of a marking command that refuses the current row.
inline constexpr const char* kSelecionePedidoValido = "Selecione um pedido válido.";

enum class Marca { Marcar, Desmarcar };

// Where a marking command came from. The pop-up menu leaves the list at its first row; a "Seleção"
// button brings back the document that was current, and its all-rows commands refuse to start on an
// order.
enum class Origem { Menu, Botao };

enum class Resultado { Feito, Recusado };

// What the marking commands work on.
struct AlvoMarcacao {
    db::DataSet& lista;                                // the document list, `qryNfSaidaGrade`
    std::function<void(const QString& sql)> executar;  // the statement executor: one statement, committed
    // The document search, as "Pesquisar" runs it right after the program's own writes (db::Reading::
    // AfterWrite); `depois` once its rows are in, or it failed.
    std::function<void(db::WhenDone depois)> pesquisar;
};

// A marking command that the database stopped at one document. The documents before it were written,
// each committed on its own, and the list was read again to show them; that one and the rest were not.
class FalhaMarcacao : public db::Error {
public:
    FalhaMarcacao(const db::Error& causa, int gravados, qint64 documento)
        : db::Error(causa), gravados_(gravados), documento_(documento) {}

    // How many documents the command wrote before it stopped.
    int gravados() const { return gravados_; }
    // The document it stopped at, by the number the operator knows it by (numeroDocumento).
    qint64 documento() const { return documento_; }

private:
    int gravados_;
    qint64 documento_;
};

// The statement that marks or unmarks one document of the sales table.
QString comandoMarca(Marca marca, qint64 idNfVenda);

// "Marcar" / "Desmarcar": writes the current document and reopens the list; `depois` runs once the list
// is in again (on the same document when a button asked), or with a db::RefreshError when it could not
// be read again after the write. Refuses an order ("OR"), writing nothing; fails with a Portuguese
// message when the list holds no document. A write the database refuses is a FalhaMarcacao, thrown at
// once (nothing written, list as it was).
Resultado marcarAtual(const AlvoMarcacao& alvo, Marca marca, Origem origem, db::WhenDone depois = {});

// "Marcar todos" / "Desmarcar todos": walks the listed rows from the first, one committed statement per
// row that is not an order, then searches again; `depois` as above. A failing statement ends the walk at
// its row: the rows before it stay written, the search runs all the same so the list shows them, and the
// failure is a FalhaMarcacao that counts them, thrown at once.
Resultado marcarTodos(const AlvoMarcacao& alvo, Marca marca, Origem origem, db::WhenDone depois = {});

// Whether a row of the document list is of a marked document (`MARCADO` 1). Reads only the fetched
// row, so cell painting may ask it for every cell.
bool documentoMarcado(const db::DataSet& lista, int linha);

}  // namespace browser
