#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "printing/querytexts.h"

namespace printing {

// The sales document query with its per-document sums filtered by the document, and its receivable
// summary driven from the document's links instead of from every receivable. Same columns, same order,
// same rows as the text it is made from; on a large database it answers in milliseconds instead of
// seconds, because the original summary scans the whole receivable table for each print.
//
// The rewrite runs while the program is built: each replaced part must stand exactly once in the text,
// or the build stops here, instead of a print failing at the counter because a blank moved.

namespace rapida {

// The two derived tables as the original texts have them, and their document-filtered forms.
inline constexpr char kSomaItem[] = "from tb_nfv_item group by id_nfvenda) somaitem";
inline constexpr char kSomaItemRapida[] = "from tb_nfv_item where id_nfvenda = :codigo group by id_nfvenda) somaitem";

inline constexpr char kRec[] =
    "id_nfvenda as id_nf from tb_conta_receber  left join tb_nfv_ctarec cta on cta.id_ctarec   = "
    "tb_conta_receber.id_ctarec  group by id_nfvenda) rec";
// A receivable without a link only ever formed a group whose id_nf is null, which matched no
// document; driving from the links loses nothing.
inline constexpr char kRecRapida[] =
    "cta.id_nfvenda as id_nf from tb_nfv_ctarec cta join tb_conta_receber on cta.id_ctarec = "
    "tb_conta_receber.id_ctarec where cta.id_nfvenda = :codigo group by cta.id_nfvenda) rec";

template <std::size_t N>
constexpr std::string_view vista(const char (&texto)[N]) {
    return {texto, N - 1};
}
template <std::size_t N>
constexpr std::string_view vista(const std::array<char, N>& texto) {
    return {texto.data(), N - 1};
}

// Plain loops instead of std::string_view's find and compare: a sanitizer build instruments those
// with pointer checks that GCC then refuses to evaluate while compiling.
constexpr bool iguaisEm(std::string_view texto, std::size_t pos, std::string_view parte) {
    if (pos + parte.size() > texto.size()) return false;
    for (std::size_t i = 0; i < parte.size(); ++i)
        if (texto[pos + i] != parte[i]) return false;
    return true;
}
constexpr std::size_t encontra(std::string_view texto, std::string_view parte, std::size_t desde = 0) {
    for (std::size_t p = desde; p + parte.size() <= texto.size(); ++p)
        if (iguaisEm(texto, p, parte)) return p;
    return std::string_view::npos;
}
constexpr bool mesmoInicio(std::string_view a, std::string_view b, std::string_view ate) {
    const std::size_t n = encontra(b, ate);
    return n != std::string_view::npos && encontra(a, ate) == n && iguaisEm(a, 0, b.substr(0, n));
}

// Where `parte` stands in `texto`; a part that is missing or stands twice is no constant, which stops
// the build.
constexpr std::size_t posicaoUnica(std::string_view texto, std::string_view parte) {
    const std::size_t p = encontra(texto, parte);
    if (p == std::string_view::npos || encontra(texto, parte, p + 1) != std::string_view::npos)
        throw "the part to replace does not stand exactly once in the query text";
    return p;
}

// `Texto` with its one `De` replaced by `Para`, as a null-terminated array.
template <const auto& Texto, const auto& De, const auto& Para>
consteval auto trocado() {
    constexpr std::string_view texto = vista(Texto), de = vista(De), para = vista(Para);
    constexpr std::size_t pos = posicaoUnica(texto, de);
    std::array<char, texto.size() - de.size() + para.size() + 1> r{};
    std::size_t k = 0;
    for (std::size_t i = 0; i < pos; ++i) r[k++] = texto[i];
    for (std::size_t i = 0; i < para.size(); ++i) r[k++] = para[i];
    for (std::size_t i = pos + de.size(); i < texto.size(); ++i) r[k++] = texto[i];
    return r;
}

inline constexpr auto kNfSaidaSomaItem = trocado<kSqlNfSaida, kSomaItem, kSomaItemRapida>();
inline constexpr auto kNfSaidaComLotesSomaItem = trocado<kSqlNfSaidaComLotes, kSomaItem, kSomaItemRapida>();

}  // namespace rapida

// The texts the program runs for kSqlNfSaida and kSqlNfSaidaComLotes.
inline constexpr auto kSqlNfSaidaRapida = rapida::trocado<rapida::kNfSaidaSomaItem, rapida::kRec, rapida::kRecRapida>();
inline constexpr auto kSqlNfSaidaComLotesRapida =
    rapida::trocado<rapida::kNfSaidaComLotesSomaItem, rapida::kRec, rapida::kRecRapida>();

// The columns come from the unchanged head of the text: everything before the first derived table.
static_assert(rapida::mesmoInicio(rapida::vista(kSqlNfSaidaRapida), rapida::vista(kSqlNfSaida), "left join (select"));
static_assert(rapida::mesmoInicio(rapida::vista(kSqlNfSaidaComLotesRapida), rapida::vista(kSqlNfSaidaComLotes),
                                  "left join (select"));

}  // namespace printing
