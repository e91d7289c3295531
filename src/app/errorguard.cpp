#include "app/errorguard.h"

#include <QString>
#include <QStringList>

#include "app/prompts.h"
#include "db/error.h"
#include "mensagens/mensagensbanco.h"
#include "registro/registro.h"

namespace app {

namespace {

// Support reads in the log what the operator saw, and for a database error the client's codes too.
void registrarErro(const QString& texto, const std::exception* error) {
    registro::Campos campos{{QStringLiteral("texto"), texto}};
    if (const auto* banco = dynamic_cast<const db::Error*>(error); banco && !banco->codes().isEmpty()) {
        QStringList codigos;
        for (long c : banco->codes()) codigos.append(QString::number(c));
        campos.append({QStringLiteral("codigos"), codigos.join(u',')});
    }
    registro::evento(QStringLiteral("erro"), campos);
}

}  // namespace

void showError(Prompts& prompts, const std::exception& error) {
    // A database failure in Portuguese, with the client's own text below for support.
    const QString texto = mensagens::textoFalha(error);
    registrarErro(texto, &error);
    prompts.message(Icon::Error, texto);
}

void showUnknownError(Prompts& prompts) {
    registrarErro(QStringLiteral("Unknown error"), nullptr);
    prompts.message(Icon::Error, QStringLiteral("Unknown error"));
}

}  // namespace app
