#include "printing/consultarapida.h"

#include <stdexcept>

namespace printing {

namespace {

// The two derived tables as the original text has them, and their document-filtered forms.
constexpr const char* kSomaItem = "from tb_nfv_item group by id_nfvenda) somaitem";
constexpr const char* kSomaItemRapida = "from tb_nfv_item where id_nfvenda = :codigo group by id_nfvenda) somaitem";

constexpr const char* kRec =
    "id_nfvenda as id_nf from tb_conta_receber  left join tb_nfv_ctarec cta on cta.id_ctarec   = "
    "tb_conta_receber.id_ctarec  group by id_nfvenda) rec";
// A receivable without a link only ever formed a group whose id_nf is null, which matched no
// document; driving from the links loses nothing.
constexpr const char* kRecRapida =
    "cta.id_nfvenda as id_nf from tb_nfv_ctarec cta join tb_conta_receber on cta.id_ctarec = "
    "tb_conta_receber.id_ctarec where cta.id_nfvenda = :codigo group by cta.id_nfvenda) rec";

void trocar(QString& texto, const char* de, const char* para) {
    const QString origem = QString::fromLatin1(de);
    if (!texto.contains(origem)) throw std::logic_error(std::string("document query without the expected part: ") + de);
    texto.replace(origem, QString::fromLatin1(para));
}

}  // namespace

QString consultaNfSaidaRapida(const QString& textoOriginal) {
    QString texto = textoOriginal;
    trocar(texto, kSomaItem, kSomaItemRapida);
    trocar(texto, kRec, kRecRapida);
    return texto;
}

}  // namespace printing
