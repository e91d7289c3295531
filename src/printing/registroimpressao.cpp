/*
 * Writes each print as an "impressao" event of the program's log, one named field per member, and
 * reads those events back from a log folder into records. The origin travels as a fixed key that
 * lerOrigem turns back, and the text helpers give the operator's words for an origin and a result.
 */
#include "printing/registroimpressao.h"

#include <algorithm>

#include "registro/registro.h"

namespace printing {

namespace {

// Tags the events written and filters the ones read, so both sides must keep the same text.
const QString kTipo = QStringLiteral("impressao");

// The keys stored in the log; lerOrigem must match them exactly.
QString chaveOrigem(Origem origem) {
    switch (origem) {
        case Origem::Operador:
            return QStringLiteral("operador");
        case Origem::Automatica:
            return QStringLiteral("automatica");
        case Origem::Comando:
            return QStringLiteral("comando");
    }
    return QStringLiteral("operador");
}

// Any other text, empty included, reads as Operador.
Origem lerOrigem(const QString& texto) {
    if (texto == QLatin1String("automatica")) return Origem::Automatica;
    if (texto == QLatin1String("comando")) return Origem::Comando;
    return Origem::Operador;
}

}  // namespace

void registrarImpressao(const ImpressaoRegistrada& i) {
    registro::Campos campos{{QStringLiteral("documento"), i.documento}};
    // An id of 0 is not written; on reading, an empty or non-numeric id text converts back to 0,
    // so reimprimivel stays false.
    if (i.id != 0) campos.append({QStringLiteral("id"), QString::number(i.id)});
    campos.append({QStringLiteral("fim"), i.fim});
    campos.append({QStringLiteral("modelo"), i.modelo});
    campos.append({QStringLiteral("destino"), i.destino});
    campos.append({QStringLiteral("paginas"), QString::number(i.paginas)});
    campos.append({QStringLiteral("origem"), chaveOrigem(i.origem)});
    campos.append({QStringLiteral("resultado"), i.resultado});
    // The error field is written only when there is a reason.
    if (!i.erro.isEmpty()) campos.append({QStringLiteral("erro"), i.erro});
    registro::evento(kTipo, campos);
}

QList<ImpressaoRegistrada> historicoImpressao(const QString& pasta) {
    QList<ImpressaoRegistrada> lista;
    // No log (never opened, or switched off): no history, rather than files of the current folder.
    if (pasta.isEmpty()) return lista;
    for (const registro::Registro& r : registro::lerPasta(pasta)) {
        if (r.tipo != kTipo) continue;
        ImpressaoRegistrada i;
        i.quando = r.quando;
        i.documento = r.valor(QStringLiteral("documento"));
        i.id = r.valor(QStringLiteral("id")).toLongLong();
        i.fim = r.valor(QStringLiteral("fim"));
        i.modelo = r.valor(QStringLiteral("modelo"));
        i.destino = r.valor(QStringLiteral("destino"));
        i.paginas = r.valor(QStringLiteral("paginas")).toInt();
        i.origem = lerOrigem(r.valor(QStringLiteral("origem")));
        i.resultado = r.valor(QStringLiteral("resultado"));
        i.erro = r.valor(QStringLiteral("erro"));
        lista.append(i);
    }
    // The files are read oldest first; a clock set back between two prints must not reorder them.
    std::reverse(lista.begin(), lista.end());
    return lista;
}

QString textoOrigem(Origem origem) {
    switch (origem) {
        case Origem::Operador:
            return QStringLiteral("Operador");
        case Origem::Automatica:
            return QStringLiteral("Automática");
        case Origem::Comando:
            return QStringLiteral("Linha de comando");
    }
    // Reached only for a value outside the three origins.
    return QString();
}

QString textoResultado(const ImpressaoRegistrada& i) {
    if (i.resultado == kImpresso) return QStringLiteral("Impresso");
    if (i.resultado == kCancelado) return QStringLiteral("Cancelado");
    if (i.resultado == kSemModelo) return QStringLiteral("Não impresso: nenhum modelo de impressão nas configurações");
    if (i.resultado == kSemPaginas) return QStringLiteral("Não impresso: o modelo não foi encontrado");
    // A failure with erro "sem papel" reads "Falhou: sem papel".
    if (i.resultado == kFalha) return QStringLiteral("Falhou: %1").arg(i.erro);
    // A result key not listed above is shown as stored.
    return i.resultado;
}

}  // namespace printing
