#pragma once

#include <QString>
#include <functional>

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
    std::function<void()> pesquisar;                   // the document search, as "Pesquisar" runs it
};

// The statement that marks or unmarks one document of the sales table.
QString comandoMarca(Marca marca, qint64 idNfVenda);

// "Marcar" / "Desmarcar": writes the current document and reopens the list. Refuses an order ("OR"),
// writing nothing; fails with a Portuguese message when the list holds no document.
Resultado marcarAtual(const AlvoMarcacao& alvo, Marca marca, Origem origem);

// "Marcar todos" / "Desmarcar todos": walks the listed rows from the first, one committed statement per
// row that is not an order, then searches again. A failing statement ends the walk at its row: the
// rows before it stay written and the list is not refreshed.
Resultado marcarTodos(const AlvoMarcacao& alvo, Marca marca, Origem origem);

// Whether a row of the document list is of a marked document (`MARCADO` 1). Reads only the fetched
// row, so cell painting may ask it for every cell.
bool documentoMarcado(const db::DataSet& lista, int linha);

}  // namespace browser
