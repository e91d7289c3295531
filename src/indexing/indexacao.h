#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

#include "db/error.h"

namespace db {
class Connection;
class DataSet;
}  // namespace db

namespace indexing {

// Items of "Filtro Indexado".
inline constexpr int kFiltroTodos = 0;
inline constexpr int kFiltroSemIndexar = 1;

// What one index creation works on; all of it belongs to the main window.
struct ContextoIndexacao {
    db::Connection& FDConnection1;  // carries the index tables
    db::DataSet& qryNfSaidaGrade;   // the document list, walked in its own order
    db::DataSet& FDQuery1;          // the index list, reopened at the end
};

// How a walk ended when the database refused nothing (a refusal is a FalhaIndexacao).
enum class FimIndexacao {
    Indexado,          // the index holds the taken documents, recorded as one: "Produtos indexados com sucesso."
    NadaMarcado,       // no listed document was taken: no index
    SemItens,          // the taken documents hold no item with a quantity: no index, nothing written
    DocumentoAusente,  // a taken document no longer exists: nothing written
};

// Where the walk's time went, in milliseconds.
struct TemposIndexacao {
    double indice = 0;       // the parent row
    double documentos = 0;   // the document queries
    double insercoes = 0;    // the item rows
    double recalculos = 0;   // the totals recomputed by the database
    double marcacoes = 0;    // the indexed flags
    double confirmacao = 0;  // the one commit
    double atualizacao = 0;  // both lists reopened
};

struct ResultadoIndexacao {
    FimIndexacao fim = FimIndexacao::Indexado;
    int tomados = 0;    // documents taken
    qint64 indice = 0;  // the new index's identifier; 0 when none was recorded
    // DocumentoAusente: the missing document, by the number the operator knows it by.
    qint64 documento = 0;
    // The lists could not be read again afterwards; what was recorded stands all the same.
    std::optional<db::Error> releitura;
    TemposIndexacao tempos;
};

// An index creation the database refused. Nothing of it was recorded (its one transaction was rolled
// back) and both lists were read again.
class FalhaIndexacao : public db::Error {
public:
    FalhaIndexacao(const db::Error& causa, qint64 documento) : db::Error(causa), documento_(documento) {}
    // The document whose statement was refused, by the number the operator knows it by; 0 when the
    // refusal concerned the index itself (its parent row, its totals, the commit).
    qint64 documento() const { return documento_; }

private:
    qint64 documento_;
};

// Whether the walk takes a listed row: never an order, every other row at "Sem Indexar", a marked one
// otherwise.
bool linhaTomada(const QString& fim, qint64 marcado, int filtroIndexado);

// The listed documents that a walk would take now, and how many of them some index holds already.
struct ContagemIndexacao {
    int documentos = 0;
    int jaIndexados = 0;
};
ContagemIndexacao contarDocumentos(const db::DataSet& lista, int filtroIndexado);

// "Indexar pedidos?" with what the walk will take, so the operator sees documents about to be indexed
// a second time before saying yes.
QString perguntaIndexar(const ContagemIndexacao& contagem);

// Creates one index named `descricao` from the listed documents that the filter item takes, writes their
// items and flags them as indexed, all in one transaction on the second connection committed once, then
// reopens both lists. An index without items is not created. `progresso`, when given, hears before each
// taken document its position among them and their number.
ResultadoIndexacao indexar(const ContextoIndexacao& contexto, const QString& descricao, int filtroIndexado,
                           const std::function<void(int atual, int total)>& progresso = {});

}  // namespace indexing
