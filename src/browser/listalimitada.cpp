#include "browser/listalimitada.h"

#include <iterator>

#include "db/rows.h"
#include "db/statementcache.h"

namespace browser {

namespace {

// Upper case: how statements name their parameters.
const QString kLimite = QStringLiteral("LIMITELISTA");

// How deep below the newest sales document each bound lies, in lists' lengths: the first where a
// list of recent documents ends, the next two for lists that skip the newest ones (such as "Sem
// Indexar" once "Indexar" has taken the newest). Each run reads about as many rows as its depth, while
// the text as it stands reads and sorts every document and order; past a hundred lists' depth a bound
// would cost nearly as much.
constexpr int kProfundidades[] = {1, 10, 100};

// The identifier of the sales document `profundidade` documents below the newest (1: the newest); the
// descending key index serves it after reading as many entries as it skips.
QVariant vendaNaProfundidade(db::StatementCache& consultas, int profundidade) {
    db::Rows linha;
    consultas.fetch(QStringLiteral("select first 1 skip :salto id_nfvenda from tb_nfvenda order by id_nfvenda desc"),
                    {{QStringLiteral("SALTO"), {profundidade - 1, false}}}, linha);
    return linha.count() == 0 ? QVariant() : linha.value(0, 0);
}

}  // namespace

Abertura abrirLimitada(const TextosLista& textos, const db::Params& valores, MemoriaLimite& memoria,
                       db::StatementCache& consultas, db::Rows& linhas) {
    if (textos.limitado.isEmpty() || textos.linhas <= 0) {
        consultas.fetch(textos.texto, valores, linhas);
        return Abertura::ComoEsta;
    }
    // A bound no lower than one that did not fill the list cannot fill it either.
    QVariant naoPreencheu;
    const auto preenche = [&](const QVariant& limite) {
        if (limite.isNull()) return false;
        if (!naoPreencheu.isNull() && limite.toLongLong() >= naoPreencheu.toLongLong()) return false;
        db::Params comLimite = valores;
        comLimite.insert(kLimite, {limite, false});
        if (consultas.fetch(textos.limitado, comLimite, linhas) >= textos.linhas) return true;
        naoPreencheu = limite;
        return false;
    };
    const bool mesmaLista = memoria.texto == textos.texto && memoria.valores == valores;
    bool preenchida = false;
    if (mesmaLista && memoria.incompleta) {
        // Fewer rows than the list holds match at all: no bound can fill it, until a run of the text
        // itself comes back full.
    } else {
        preenchida = mesmaLista && preenche(memoria.limite);
        for (int i = 0; !preenchida && i < std::ssize(kProfundidades); ++i) {
            const QVariant limite = vendaNaProfundidade(consultas, kProfundidades[i] * textos.linhas);
            // Fewer sales documents than that: no deeper bound exists either.
            if (limite.isNull()) break;
            preenchida = preenche(limite);
        }
    }
    if (!preenchida) consultas.fetch(textos.texto, valores, linhas);
    memoria.texto = textos.texto;
    memoria.valores = valores;
    memoria.incompleta = linhas.count() < textos.linhas;
    // The lowest identifier of a full list bounds the next opening of the same list: new documents
    // only add rows above it.
    memoria.limite = memoria.incompleta
                         ? QVariant()
                         : linhas.value(linhas.count() - 1, linhas.columnIndex(QStringLiteral("ID_NFVENDA")));
    return preenchida ? Abertura::PeloLimite : Abertura::ComoEsta;
}

}  // namespace browser
