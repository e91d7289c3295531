#include "browser/listalimitada.h"

#include <QRegularExpression>
#include <QVariantList>
#include <iterator>
#include <memory>

#include "db/dataset.h"

namespace browser {

namespace {

// Upper case: how the data set names its parameters.
const QString kLimite = QStringLiteral("LIMITELISTA");

// How deep below the newest sales document each bound lies, in lists' lengths: the first where a
// list of recent documents ends, the next two for lists that skip the newest ones (such as "Sem
// Indexar" once "Indexar" has taken the newest). Each run reads about as many rows as its depth, while
// the text as it stands reads and sorts every document and order; past a hundred lists' depth a bound
// would cost nearly as much.
constexpr int kProfundidades[] = {1, 10, 100};

struct Estado {
    explicit Estado(db::Transaction& tr) : vendaAbaixo(tr) {
        // The descending key index serves it after reading as many entries as it skips.
        vendaAbaixo.setSql(
            QStringLiteral("select first 1 skip :salto id_nfvenda from tb_nfvenda order by id_nfvenda desc"));
    }

    // The identifier of the sales document `profundidade` documents below the newest (1: the newest).
    QVariant vendaNaProfundidade(int profundidade) {
        vendaAbaixo.close();
        vendaAbaixo.setParam(QStringLiteral("salto"), profundidade - 1);
        vendaAbaixo.open();
        return vendaAbaixo.isEmpty() ? QVariant() : vendaAbaixo.value(0, 0);
    }

    db::DataSet vendaAbaixo;
    // How the last opening went, and for which text and parameter values: the bound that filled the
    // list, or a list that even its own text did not fill.
    QString texto;
    QVariantList valores;
    QVariant limite;
    bool incompleta = false;
};

QVariantList valoresDe(const db::DataSet& lista) {
    QVariantList valores;
    for (const QString& nome : lista.paramNames()) valores.append(lista.param(nome));
    return valores;
}

}  // namespace

std::optional<TextoLimitado> limitarTexto(const QString& texto) {
    static const QRegularExpression forma(
        QStringLiteral(R"(^\s*select\s+first\s+(\d+)\s+\*\s+from\s+view_lista_nf_venda\s+where\s+(.*\S)\s+)"
                       R"(order\s+by\s+id_nfvenda\s+desc\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = forma.match(texto);
    if (!m.hasMatch()) return std::nullopt;
    bool ok = false;
    const int linhas = m.captured(1).toInt(&ok);
    if (!ok || linhas <= 0) return std::nullopt;
    // The condition in parentheses keeps its own meaning whatever it holds.
    return TextoLimitado{QStringLiteral("select first %1 * from view_lista_nf_venda where id_nfvenda >= :limiteLista "
                                        "and (%2) order by id_Nfvenda desc")
                             .arg(linhas)
                             .arg(m.captured(2)),
                         linhas};
}

void limitarListaDocumentos(db::DataSet& lista) {
    auto estado = std::make_shared<Estado>(lista.transaction());
    lista.setOpenStrategy([estado](db::DataSet& set, const db::DataSet::Runner& run) {
        const QString texto = set.sql();
        const std::optional<TextoLimitado> limitado = limitarTexto(texto);
        if (!limitado) {
            run(texto, {});
            return;
        }
        const QVariantList valores = valoresDe(set);
        // A bound no lower than one that did not fill the list cannot fill it either.
        QVariant naoPreencheu;
        const auto preenche = [&](const QVariant& limite) {
            if (limite.isNull()) return false;
            if (!naoPreencheu.isNull() && limite.toLongLong() >= naoPreencheu.toLongLong()) return false;
            if (run(limitado->texto, {{kLimite, limite}}) >= limitado->linhas) return true;
            naoPreencheu = limite;
            return false;
        };
        const bool mesmaLista = estado->texto == texto && estado->valores == valores;
        bool preenchida = false;
        if (mesmaLista && estado->incompleta) {
            // Fewer rows than the list holds match at all: no bound can fill it, until a run of the
            // text itself comes back full.
        } else {
            preenchida = mesmaLista && preenche(estado->limite);
            for (int i = 0; !preenchida && i < std::ssize(kProfundidades); ++i) {
                const QVariant limite = estado->vendaNaProfundidade(kProfundidades[i] * limitado->linhas);
                // Fewer sales documents than that: no deeper bound exists either.
                if (limite.isNull()) break;
                preenchida = preenche(limite);
            }
        }
        if (!preenchida) run(texto, {});
        estado->texto = texto;
        estado->valores = valores;
        estado->incompleta = set.rowCount() < limitado->linhas;
        // The lowest identifier of a full list bounds the next opening of the same list: new documents
        // only add rows above it.
        estado->limite = estado->incompleta
                             ? QVariant()
                             : set.value(set.rowCount() - 1, set.fieldIndex(QStringLiteral("ID_NFVENDA")));
    });
}

}  // namespace browser
