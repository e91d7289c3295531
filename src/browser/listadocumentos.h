#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

#include "browser/listalimitada.h"
#include "browser/pesquisadocumentos.h"
#include "db/asyncopener.h"
#include "db/dataset.h"

namespace db {
class Transaction;
class Worker;
}  // namespace db

namespace browser {

// Declares the fields of the document list (`qryNfSaidaGrade`): titles, widths, hidden columns and
// the money format, in the grid's order.
void configurarListaDocumentos(db::DataSet& lista);

// The document list, `qryNfSaidaGrade`: its data set, which the grid shows and every command reads;
// the search it repeats; and the bound its openings run through (abrirLimitada). Every opening, whoever
// asks for it (a search, F5, a status write, an automatic pass, marking, "Indexar"), runs on the worker
// when there is one, the rows shown staying until the new ones are in; without a worker, on the spot on
// the data set's own transaction.
class ListaDocumentos {
public:
    ListaDocumentos(db::Transaction& transacao, db::Worker* trabalhador);
    ListaDocumentos(const ListaDocumentos&) = delete;
    ListaDocumentos& operator=(const ListaDocumentos&) = delete;

    db::DataSet& dados() { return dados_; }
    const db::DataSet& dados() const { return dados_; }
    // Its signals say when the list waits for an opening and when the rows come in.
    db::AsyncOpener& abridor() { return abridor_; }

    // A search: its text and its value of `pFiltro` become the list's, which F5 and every reopening
    // repeat, and the list opens with them.
    void pesquisar(const ConsultaDocumentos& consulta, db::WhenDone depois = {},
                   db::Reading como = db::Reading::Fresh);

    // Starts `consulta` on the worker before it is asked for (the window's first search, while the window
    // is still being made): the search asked for next takes its rows when it is the same one, and lets
    // them go otherwise. The list itself is left as it is. A search with a typed text is not started.
    void anteciparPesquisa(const ConsultaDocumentos& consulta);

    // How many rows the list's text lets it hold ("first 100"); 0 for a text the search did not make.
    int linhasMaximas() const;
    // An opening was asked for and its rows are not in yet.
    bool atualizando() const { return abridor_.pending(); }
    // How the last opening that came in got its rows.
    Abertura ultimaAbertura() const;

private:
    TextosLista textos() const;
    db::AsyncOpener::Fetch leitura(const TextosLista& textos) const;

    db::DataSet dados_;
    ConsultaDocumentos consulta_;
    std::shared_ptr<MemoriaLimite> memoria_ = std::make_shared<MemoriaLimite>();
    db::AsyncOpener abridor_;
};

// The number by which the operator knows the document of a list row: its NF_NUMERO as the grid shows it,
// or its identifier while it has no number yet (0), as its print does.
qint64 numeroDocumento(const db::DataSet& lista, int linha);

// What the list holds, for the status bar: "Nenhum documento encontrado", "37 documentos", or, when it
// holds as many rows as its text lets it ("first 100"), "100 documentos mais recentes": there may be
// older ones. While an opening is on its way, "Atualizando a lista de documentos…". Empty while the list
// is closed (never opened, or its last opening failed).
QString estadoListaDocumentos(const ListaDocumentos& lista);

}  // namespace browser
