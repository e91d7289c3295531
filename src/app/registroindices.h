#pragma once

#include <QString>
#include <exception>
#include <utility>

#include "db/dataset.h"
#include "indexing/indexacao.h"

namespace app {

// One line in the log for each index written or deleted, after the write succeeded or failed; the
// failure itself still goes on to the error guard.
void registrarIndiceCriado(const QString& descricao, const indexing::ResultadoIndexacao& resultado);
void registrarIndiceApagado(qint64 id, const QString& descricao);
void registrarFalhaIndice(const QString& acao, qint64 id, const QString& descricao, const std::exception& erro);

template <typename F>
indexing::ResultadoIndexacao criarIndiceRegistrado(const QString& descricao, F&& escrita) {
    indexing::ResultadoIndexacao resultado;
    try {
        resultado = std::forward<F>(escrita)();
    } catch (const std::exception& e) {
        registrarFalhaIndice(QStringLiteral("criar"), 0, descricao, e);
        throw;
    }
    registrarIndiceCriado(descricao, resultado);
    return resultado;
}

// `escrita` deletes the index at the current row of the index list.
template <typename F>
void apagarIndiceRegistrado(const db::DataSet& FDQuery1, F&& escrita) {
    const qint64 id = FDQuery1.asInteger(QStringLiteral("ID"));
    const QString descricao = FDQuery1.asString(QStringLiteral("DESCRICAO"));
    try {
        std::forward<F>(escrita)();
    } catch (const std::exception& e) {
        registrarFalhaIndice(QStringLiteral("apagar"), id, descricao, e);
        throw;
    }
    registrarIndiceApagado(id, descricao);
}

}  // namespace app
