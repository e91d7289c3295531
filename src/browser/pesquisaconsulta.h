#pragma once

#include <QString>
#include <functional>

#include "browser/comparacaotexto.h"

namespace db {
class DataSet;
}

namespace browser {

// The look-up tabs "Produtos" and "Clientes": what the operator types, the query it runs and the part
// of a cell that shows the match.

// The search text after one more key typed on its tab: Backspace (8) takes the last character away,
// any character from the blank up is added, control characters (Delete's 127 among them) change nothing.
QString digitarPesquisa(const QString& texto, QChar tecla);
// What the box at the foot of the tab shows.
QString ecoPesquisa(const QString& texto);

// Upper case as the database's `upper` gives it for the shop's character set (Windows-1252): every
// letter that has a capital in that set becomes it, accented letters included; "µ", "ß" and the rest
// stay. One character for one, so positions in the text keep their meaning.
QString maiusculasComoBanco(const QString& texto);
// The text without the blanks and control characters at its ends.
QString aparado(const QString& texto);
// Upper case as the database's `upper` gives it for a column compared as `modo` says: a to z alone for
// NONE and the like, Windows-1252's letters for the sets whose comparison ignores accents (the case
// does not matter there), every letter otherwise. One character for one.
QString maiusculas(const QString& texto, ModoComparacao modo);
// The key a cell's match is looked for with: the search text trimmed and upper-cased.
QString chaveDestaque(const QString& texto, ModoComparacao modo = ModoComparacao::Latin1);
// The text as the database's comparison that ignores accents and letter case sees it (the collation
// WIN_PTBR of Windows-1252): upper-cased, then every letter of a class by its base ("JOÃO" and "JOAO"
// alike read "JOAO", "º" reads "O", "½" reads "1"). One character for one.
QString chaveComparacao(const QString& texto);

// The text as a comparison of `modo` sees it: upper-cased alone for the plain comparisons,
// chaveComparacao() for Windows-1252's, every letter by the base letter Unicode decomposes it into for
// UNICODE_CI_AI and its kin ("Ř" reads "R"). One character for one.
QString chaveComparacao(const QString& texto, ModoComparacao modo);

// Where a cell shows the key: the first occurrence in its text, both compared as the database compared
// them in the look-up (chaveComparacao), so "joao" marks "João" where the collation ignores accents and
// only where it does. `inicio` is -1 when none.
struct Destaque {
    qsizetype inicio = -1;
    qsizetype tamanho = 0;
    bool encontrado() const { return inicio >= 0; }
};
Destaque localizarDestaque(const QString& textoCelula, const QString& chave,
                           ModoComparacao modo = ModoComparacao::Latin1);

enum class Lista { Produtos, Clientes };

// The statement of a look-up and, when it filters, the value of `pesq` (bound once for all its
// occurrences): the upper-cased search text, not trimmed, between two "%", so the operator's own "%"
// and "_" act as wildcards.
struct ConsultaPesquisa {
    QString sql;
    bool filtra = false;
    QString pesq;
    // How the list's name column is compared: the highlight of its grid follows it.
    ModoComparacao modo = ModoComparacao::Ascii;
};
// How the database compares a column the look-up searches, by its name as the statement writes it
// ("prod_serv"); ComparacaoTextos::coluna() over tabelaPesquisada() gives it.
using ComparacaoColuna = std::function<Comparacao(const QString& coluna)>;
// The table or view a look-up list reads ("V_ESTOQUE").
QString tabelaPesquisada(Lista lista);
// Without `comparacao`, every column compares plainly.
ConsultaPesquisa montarConsultaPesquisa(Lista lista, const QString& texto, const ComparacaoColuna& comparacao = {});

// What a look-up grid says while it lists nothing: what to type on the tab, or, once a look-up with a
// text found nothing, that it found nothing for that text.
QString textoListaVazia(Lista lista, const QString& texto, bool pesquisou);

// Declares the fields a look-up list shows, in the grid's order, with their titles and formats.
void configurarListaPesquisa(Lista lista, db::DataSet& dados);

// Runs a look-up: the list is closed, given the statement and opened again. A failure to open leaves
// it closed and empty and is returned as the operator's message (mensagens::textoFalha: in Portuguese,
// the database's own text below); an empty text means it opened.
QString executarPesquisa(db::DataSet& dados, const ConsultaPesquisa& consulta);

}  // namespace browser
