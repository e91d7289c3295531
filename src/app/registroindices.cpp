/*
 * Writes the "indice" lines of the event log. Each function builds its fields in a fixed order
 * (acao, resultado, then id when known, documents, descricao, and erro on failure) and passes them
 * to registro::evento. The header's templates call these functions after a write succeeds, or
 * before rethrowing the write's exception.
 */
#include "app/registroindices.h"

#include "registro/registro.h"

namespace app {

namespace {

// Maps how an indexing pass ended to the resultado field; a value outside the enum is logged as
// "?".
QString fim(indexing::FimIndexacao f) {
    switch (f) {
        case indexing::FimIndexacao::Indexado:
            return QStringLiteral("ok");
        case indexing::FimIndexacao::NadaMarcado:
            return QStringLiteral("nada_marcado");
        case indexing::FimIndexacao::SemItens:
            return QStringLiteral("sem_itens");
        case indexing::FimIndexacao::DocumentoAusente:
            return QStringLiteral("documento_ausente");
    }
    return QStringLiteral("?");
}

}  // namespace

void registrarIndiceCriado(const QString& descricao, const indexing::ResultadoIndexacao& r) {
    registro::Campos campos{{QStringLiteral("acao"), QStringLiteral("criar")},
                            {QStringLiteral("resultado"), fim(r.fim)}};
    // An index id of 0 is left off the line rather than logged as a number.
    if (r.indice != 0) campos.append({QStringLiteral("id"), QString::number(r.indice)});
    campos.append({QStringLiteral("documentos"), QString::number(r.tomados)});
    campos.append({QStringLiteral("descricao"), descricao});
    registro::evento(QStringLiteral("indice"), campos);
}

void registrarIndiceApagado(qint64 id, const QString& descricao) {
    registro::evento(QStringLiteral("indice"), {{QStringLiteral("acao"), QStringLiteral("apagar")},
                                                {QStringLiteral("resultado"), QStringLiteral("ok")},
                                                {QStringLiteral("id"), QString::number(id)},
                                                {QStringLiteral("descricao"), descricao}});
}

void registrarFalhaIndice(const QString& acao, qint64 id, const QString& descricao, const std::exception& erro) {
    registro::Campos campos{{QStringLiteral("acao"), acao}, {QStringLiteral("resultado"), QStringLiteral("falha")}};
    // The create path always passes 0 here, so its failure lines carry no id.
    if (id != 0) campos.append({QStringLiteral("id"), QString::number(id)});
    campos.append({QStringLiteral("descricao"), descricao});
    // The exception's what() text is read as UTF-8.
    campos.append({QStringLiteral("erro"), QString::fromUtf8(erro.what())});
    registro::evento(QStringLiteral("indice"), campos);
}

}  // namespace app
