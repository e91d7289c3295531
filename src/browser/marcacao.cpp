#include "browser/marcacao.h"

#include <optional>
#include <stdexcept>

#include "browser/listadocumentos.h"
#include "db/dataset.h"

namespace browser {

namespace {

const QString kId = QStringLiteral("ID_NFVENDA");
const QString kFim = QStringLiteral("FIM");

bool atualEhOrcamento(const db::DataSet& lista) {
    return lista.asString(kFim) == QLatin1String("OR");
}

std::optional<qint64> idAtual(const db::DataSet& lista) {
    const QVariant id = lista.value(kId);
    if (id.isNull()) return std::nullopt;
    return id.toLongLong();
}

// Back to the document that was current: the row of its identifier that is not an order, since an
// order may carry the same number as a sales document.
void voltarAoDocumento(db::DataSet& lista, std::optional<qint64> id) {
    if (!id || !lista.isOpen()) return;
    const int colId = lista.requireField(kId);
    const int colFim = lista.requireField(kFim);
    for (int linha = 0; linha < lista.rowCount(); ++linha) {
        if (lista.isNull(linha, colId) || lista.asInteger(linha, colId) != *id) continue;
        if (lista.asString(linha, colFim) == QLatin1String("OR")) continue;
        lista.setCurrentRow(linha);
        return;
    }
}

}  // namespace

QString comandoMarca(Marca marca, qint64 idNfVenda) {
    return QStringLiteral("update tb_nfvenda set marcado_zr = %1 where id_nfvenda = %2")
        .arg(marca == Marca::Marcar ? 1 : 0)
        .arg(idNfVenda);
}

namespace {

// After the list is read again: back to the document for a button, then `depois`. When the command wrote
// something, a list that could not be read again is a RefreshError: the write stands.
db::WhenDone aoRelerLista(db::DataSet& lista, Origem origem, std::optional<qint64> id, bool escreveu,
                          db::WhenDone depois) {
    return {[&lista, origem, id, ok = std::move(depois.ok)] {
                if (origem == Origem::Botao) voltarAoDocumento(lista, id);
                if (ok) ok();
            },
            [escreveu, falhou = std::move(depois.failed)](std::exception_ptr e) {
                if (escreveu) {
                    try {
                        std::rethrow_exception(e);
                    } catch (const db::RefreshError&) {
                    } catch (const db::Error& erro) {
                        e = std::make_exception_ptr(db::RefreshError(erro));
                    } catch (...) {
                    }
                }
                if (!falhou) std::rethrow_exception(e);
                falhou(e);
            }};
}

}  // namespace

Resultado marcarAtual(const AlvoMarcacao& alvo, Marca marca, Origem origem, db::WhenDone depois) {
    db::DataSet& lista = alvo.lista;
    if (atualEhOrcamento(lista)) return Resultado::Recusado;
    const std::optional<qint64> id = idAtual(lista);
    if (!id) {
        throw std::runtime_error(marca == Marca::Marcar ? "Não há documento na lista para marcar."
                                                        : "Não há documento na lista para desmarcar.");
    }
    try {
        alvo.executar(comandoMarca(marca, *id));
    } catch (const db::Error& e) {
        throw FalhaMarcacao(e, 0, numeroDocumento(lista, lista.currentRow()));
    }
    lista.reopen(aoRelerLista(lista, origem, id, true, std::move(depois)), db::Reading::AfterWrite);
    return Resultado::Feito;
}

Resultado marcarTodos(const AlvoMarcacao& alvo, Marca marca, Origem origem, db::WhenDone depois) {
    db::DataSet& lista = alvo.lista;
    std::optional<qint64> id;
    if (origem == Origem::Botao) {
        if (atualEhOrcamento(lista)) return Resultado::Recusado;
        id = idAtual(lista);
    }
    int gravados = 0;
    if (lista.isOpen()) {
        const int colId = lista.requireField(kId);
        const int colFim = lista.requireField(kFim);
        for (lista.first(); !lista.eof(); lista.next()) {
            const int linha = lista.currentRow();
            if (lista.asString(linha, colFim) == QLatin1String("OR")) continue;
            if (lista.isNull(linha, colId)) continue;
            try {
                alvo.executar(comandoMarca(marca, lista.asInteger(linha, colId)));
            } catch (const db::Error& e) {
                const FalhaMarcacao falha(e, gravados, numeroDocumento(lista, linha));
                // What was written stands: the list must show it. The failure is the news; a search
                // that fails as well leaves the list closed, as any failed search does.
                alvo.pesquisar(aoRelerLista(lista, origem, id, true, {{}, [](std::exception_ptr) {}}));
                throw falha;
            }
            ++gravados;
        }
    }
    alvo.pesquisar(aoRelerLista(lista, origem, id, gravados > 0, std::move(depois)));
    return Resultado::Feito;
}

bool documentoMarcado(const db::DataSet& lista, int linha) {
    if (!lista.isOpen()) return false;
    const int coluna = lista.fieldIndex(QStringLiteral("MARCADO"));
    return coluna >= 0 && !lista.isNull(linha, coluna) && lista.asInteger(linha, coluna) == 1;
}

}  // namespace browser
