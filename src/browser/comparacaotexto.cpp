/*
 * Works out how the searches compare text in each column of three views. It reads each column's
 * character set, and every set's collations, from the system tables, then picks a collation and
 * comparison mode per set. ComparacaoTextos caches both reads and reads again when the connection
 * is down or has been attached again. comparacaoDoConjunto makes the choice from the cached lists.
 */
#include "browser/comparacaotexto.h"

#include <QRegularExpression>

#include "db/connection.h"
#include "db/dataset.h"
#include "db/error.h"
#include "db/transaction.h"

namespace browser {

namespace {

// The tables and views whose columns the searches compare.
const char kColunas[] =
    "select trim(rf.rdb$relation_name), trim(rf.rdb$field_name), trim(cs.rdb$character_set_name) "
    "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
    "left join rdb$character_sets cs on cs.rdb$character_set_id = f.rdb$character_set_id "
    "where rf.rdb$relation_name in ('VIEW_LISTA_NF_VENDA', 'V_ESTOQUE', 'V_CLIENTES')";

// Attributes 2 and 4: case-insensitive and accent-insensitive.
const char kCollations[] =
    "select trim(cs.rdb$character_set_name), trim(co.rdb$collation_name), "
    "bin_and(coalesce(co.rdb$collation_attributes, 0), 6) "
    "from rdb$collations co join rdb$character_sets cs on cs.rdb$character_set_id = co.rdb$character_set_id "
    "order by co.rdb$collation_id";

// A collation taken ahead of any other for its character set, with the mode that goes with it.
struct Preferida {
    const char* conjunto;
    const char* collation;
    ModoComparacao modo;
};

constexpr Preferida kPreferidas[] = {
    {"WIN1252", "WIN_PTBR", ModoComparacao::Latin1},
    {"ISO8859_1", "PT_BR", ModoComparacao::Latin1},
    {"UTF8", "UNICODE_CI_AI", ModoComparacao::Unicode},
};

// Sets whose `upper` changes only a to z.
bool soAscii(const QString& conjunto) {
    // These sets compare in Ascii mode and are given no collation.
    return conjunto.isEmpty() || conjunto == QLatin1String("NONE") || conjunto == QLatin1String("OCTETS") ||
           conjunto == QLatin1String("ASCII");
}

// Accepts only names shaped like unquoted identifiers: a capital letter, then capitals, digits, _
// or $. For example, WIN_PTBR passes; a lower-case or spaced name does not.
bool identificador(const QString& nome) {
    static const QRegularExpression forma(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
    return forma.match(nome).hasMatch();
}

}  // namespace

Comparacao comparacaoDoConjunto(const QString& conjunto, const QList<CollationConjunto>& collations) {
    // Starts from the set alone: an ASCII-like set ends here, and any other stays in Maiusculas
    // until a collation is found.
    Comparacao c{conjunto, QString(), soAscii(conjunto) ? ModoComparacao::Ascii : ModoComparacao::Maiusculas};
    if (c.modo == ModoComparacao::Ascii) return c;
    const auto listada = [&](const QString& nome) {
        for (const CollationConjunto& k : collations)
            if (k.nome.compare(nome, Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    // Example: a UTF8 column with UNICODE_CI_AI listed gets that collation and Unicode mode.
    // Without it, the column stays Maiusculas with no collation, and the generic search below is
    // skipped.
    for (const Preferida& p : kPreferidas) {
        if (conjunto.compare(QLatin1String(p.conjunto), Qt::CaseInsensitive) != 0) continue;
        if (listada(QLatin1String(p.collation))) {
            c.collation = QLatin1String(p.collation);
            c.modo = p.modo;
        }
        return c;
    }
    // Any other set takes the first listed collation, in collation id order, that ignores both
    // case and accents and has an identifier-shaped name.
    for (const CollationConjunto& k : collations) {
        const QString nome = k.nome.toUpper();
        if (k.ignoraCaixaEAcentos && identificador(nome)) {
            c.collation = nome;
            c.modo = ModoComparacao::Unicode;
            break;
        }
    }
    return c;
}

ComparacaoTextos::ComparacaoTextos(db::Transaction& tr) : tr_(tr) {}

Comparacao ComparacaoTextos::coluna(const QString& tabela, const QString& coluna) {
    const db::Connection& conexao = tr_.connection();
    // The cache is reread when it was never read, when the connection is down, or when the
    // connection's generation differs from the one recorded at the last read.
    if (!lido_ || !conexao.isConnected() || geracao_ != conexao.generation()) {
        // A connection found lost is attached again by the second try.
        lido_ = ler() || ler();
    }
    // Both reads failed, so a default Comparacao is returned and nothing is cached.
    if (!lido_) return {};
    // Keys are upper-cased, so callers' lower-case names still match the names from the system
    // tables.
    const QString conjunto = conjuntos_.value({tabela.toUpper(), coluna.toUpper()});
    return comparacaoDoConjunto(conjunto, collations_.value(conjunto));
}

bool ComparacaoTextos::ler() {
    try {
        db::DataSet colunas(tr_);
        colunas.setSql(QString::fromLatin1(kColunas));
        colunas.open();
        db::DataSet collations(tr_);
        collations.setSql(QString::fromLatin1(kCollations));
        collations.open();
        // Both queries are open before either cache is cleared, so a query that fails leaves the
        // old cache whole.
        conjuntos_.clear();
        for (int r = 0; r < colunas.rowCount(); ++r)
            conjuntos_.insert({colunas.asString(r, 0), colunas.asString(r, 1)}, colunas.asString(r, 2));
        collations_.clear();
        for (int r = 0; r < collations.rowCount(); ++r)
            collations_[collations.asString(r, 0)].append({collations.asString(r, 1), collations.asInteger(r, 2) == 6});
        // Recording the generation makes coluna read again once the connection has been attached
        // again.
        geracao_ = tr_.connection().generation();
        return true;
    } catch (const db::Error&) {
        return false;
    }
}

}  // namespace browser
