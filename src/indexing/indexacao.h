#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

namespace db {
class Connection;
class DataSet;
class Transaction;
}  // namespace db

namespace indexing {

// Items of "Filtro Indexado".
inline constexpr int kFiltroTodos = 0;
inline constexpr int kFiltroSemIndexar = 1;

// What one index creation works on; all of it belongs to the main window.
struct ContextoIndexacao {
    db::Connection& FDConnection1;  // carries the index tables; every statement commits by itself
    db::Transaction& tr;            // the main transaction, which the executor commits after each write
    db::DataSet& qryNfSaidaGrade;   // the document list, walked in its own order
    db::DataSet& FDQuery1;          // the index list, reopened at the end
};

// How a walk ended when no statement failed (a failure is an exception: what was written stays, and
// nothing is reopened).
enum class FimIndexacao {
    Indexado,          // the index holds the taken documents: "Produtos indexados com sucesso."
    NadaMarcado,       // at "Todos" no listed document was marked: no index, lists reopened
    DocumentoAusente,  // a taken document no longer exists: the walk stopped there, lists not reopened
};

// Where the walk's time went, in milliseconds.
struct TemposIndexacao {
    double indice = 0;       // the parent row
    double documentos = 0;   // the document queries
    double insercoes = 0;    // the item rows
    double recalculos = 0;   // the totals recomputed by the database
    double marcacoes = 0;    // the indexed flags
    double atualizacao = 0;  // both lists reopened
};

struct ResultadoIndexacao {
    FimIndexacao fim = FimIndexacao::Indexado;
    int tomados = 0;    // documents taken so far
    qint64 indice = 0;  // the new index's identifier; 0 while none was created
    TemposIndexacao tempos;
};

// Whether the walk takes a listed row: never an order, every other row at "Sem Indexar", a marked one
// otherwise.
bool linhaTomada(const QString& fim, qint64 marcado, int filtroIndexado);

// Creates one index named `descricao` from the listed documents that the filter item takes, writes their
// items, flags them as indexed and reopens both lists. Each statement is committed on its own.
// `progresso`, when given, hears before each taken document its position among them and their number.
ResultadoIndexacao indexar(const ContextoIndexacao& contexto, const QString& descricao, int filtroIndexado,
                           const std::function<void(int atual, int total)>& progresso = {});

}  // namespace indexing
