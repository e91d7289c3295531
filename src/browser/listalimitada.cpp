#include "browser/listalimitada.h"

#include <QRegularExpression>
#include <QVariantList>
#include <memory>

#include "db/dataset.h"

namespace browser {

namespace {

// Upper case: how the data set names its parameters.
const QString kLimite = QStringLiteral("LIMITELISTA");

struct Estado {
    explicit Estado(db::Transaction& tr) : enesimaVenda(tr) {}

    // The N-th highest sales document identifier; the descending key index serves it at once.
    QVariant limiteDasVendas(int linhas) {
        if (linhasDoLimite != linhas) {
            enesimaVenda.close();
            enesimaVenda.setSql(
                QStringLiteral("select first 1 skip %1 id_nfvenda from tb_nfvenda order by id_nfvenda desc")
                    .arg(linhas - 1));
            linhasDoLimite = linhas;
        }
        enesimaVenda.reopen();
        return enesimaVenda.isEmpty() ? QVariant() : enesimaVenda.value(0, 0);
    }

    db::DataSet enesimaVenda;
    int linhasDoLimite = 0;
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
        const auto preenche = [&](const QVariant& limite) {
            return !limite.isNull() && run(limitado->texto, {{kLimite, limite}}) >= limitado->linhas;
        };
        const bool mesmaLista = estado->texto == texto && estado->valores == valores;
        if (mesmaLista && estado->incompleta) {
            // Fewer rows than the list holds match at all: no bound can fill it, until a run of the
            // text itself comes back full.
            run(texto, {});
        } else {
            const QVariant anterior = mesmaLista ? estado->limite : QVariant();
            if (!preenche(anterior)) {
                const QVariant dasVendas = estado->limiteDasVendas(limitado->linhas);
                if (dasVendas == anterior || !preenche(dasVendas)) run(texto, {});
            }
        }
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
