#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace db {
class DataSet;
}

namespace browser {

// The list's stored text; the search replaces its "where 1=1" by "where 1=1" followed by the filters.
inline constexpr const char* kBaseListaDocumentos =
    "select first 100 * from view_lista_nf_venda where 1=1 order by id_Nfvenda desc";

// Positions of the filters of the "Pedidos" tab, as the radio groups and pickers stand.
struct FiltrosDocumentos {
    QString textoPesquisa;   // edtpesquisa as typed
    int tipoPesquisa = 0;    // RadioGroup1: 0 "Número", 1 "Cliente"
    int tipoDocumento = 0;   // rgtipo: 0 "Todos", 1 "Condicional" (OR), 2 "Pedido" (GR), 3 "NF"
    int filtroIndexado = 0;  // RadioGroup2: 0 "Todos", 1 "Sem Indexar", -1 nothing selected
    int datas = 0;           // rgData: 0 "Nenhum", 1 "Emissão"
    QDate dataInicial;
    QDate dataFinal;
    // The collation of the client name's character set that ignores accents and letter case
    // (ComparacaoTextos); empty: the name is compared as the database compares it plainly.
    QString collationCliente;
};

// The query text of a search and the value of `pFiltro` when the text uses it.
struct ConsultaDocumentos {
    QString sql;
    bool usaFiltro = false;
    QVariant pFiltro;  // qint64 for "Número" (0 when the text is not a 32-bit whole number), text for "Cliente"
};

ConsultaDocumentos montarConsultaDocumentos(const FiltrosDocumentos& filtros);

// Closes the list and gives it the search's text and `pFiltro`: the whole number as it is, the client's
// name as a text the rows are searched for, so a name with characters the column's set lacks finds
// nothing instead of failing. Opening it is the caller's.
void prepararListaDocumentos(db::DataSet& lista, const ConsultaDocumentos& consulta);

// The text typed for "Número" as the whole number it stands for, 0 when it is not one (letters, blanks
// inside, or beyond 32 bits).
qint32 numeroPesquisado(const QString& texto);

}  // namespace browser
