#include "browser/pesquisaconsulta.h"

#include <exception>

#include "db/dataset.h"

namespace browser {

namespace {

constexpr QChar kBackspace(8);

// Each statement in the lines it is built from; the middle one only when the text filters. Each column is
// upper-cased as ever and compared under the shop's character set's collation that ignores accents and
// letter case, so "acucar" finds "Açúcar" and "joão" finds "JOAO", and every row the upper-cased
// comparison alone finds is still found.
struct TextosConsulta {
    const char* selecao;
    const char* filtro;
    const char* ordem;
};

constexpr TextosConsulta kProdutos = {
    "select id_identificador as Codigo, prod_serv as Nome, Uni_medida, prc_venda, ult_venda, Grupo, desc_cmpl, "
    "cod_barra, referencia, qtd_atual from v_estoque where 1=1 ",
    "and (upper(prod_serv) collate win_ptbr like :pesq or upper(grupo) collate win_ptbr like :pesq or "
    "upper(desc_cmpl) collate win_ptbr like :pesq or upper(cod_barra) collate win_ptbr like :pesq or "
    "upper(referencia) collate win_ptbr like :pesq)",
    "order by prod_serv"};

constexpr TextosConsulta kClientes = {
    "select id_cliente as codigo, nome, end_tipo, end_lograd, end_numero, end_bairro, end_cep, end_bairro, "
    "end_comple, cidade, uf, ddd_resid, fone_resid, ddd_celul, fone_celul, cnpj, cpf, insc_estad from v_clientes   "
    "where 1=1 ",
    "and (upper(nome) collate win_ptbr like :pesq or upper(end_lograd) collate win_ptbr like :pesq or "
    "upper(end_bairro) collate win_ptbr like :pesq or upper(fone_resid) collate win_ptbr like :pesq or "
    "upper(cpf) collate win_ptbr like :pesq or upper(cnpj) collate win_ptbr like :pesq or "
    "upper(insc_estad) collate win_ptbr like :pesq or upper(fone_celul) collate win_ptbr like :pesq)",
    "order by nome"};

struct Campo {
    const char* nome;
    const char* titulo;
    bool dinheiro;
};

// In the grid's order.
constexpr Campo kCamposProdutos[] = {
    {"CODIGO", "Código", false},         {"NOME", "Nome", false},
    {"UNI_MEDIDA", "Unidade", false},    {"PRC_VENDA", "Preço de Venda", true},
    {"QTD_ATUAL", "Estoque", false},     {"GRUPO", "Grupo", false},
    {"COD_BARRA", "Cód. Barra", false},  {"DESC_CMPL", "Complementar", false},
    {"REFERENCIA", "Referência", false}, {"ULT_VENDA", "Últ. Venda", false},
};

constexpr Campo kCamposClientes[] = {
    {"CODIGO", "Código", false},
    {"NOME", "Nome", false},
    {"END_TIPO", "Tipo", false},
    {"END_LOGRAD", "Logradouro", false},
    {"END_NUMERO", "END_NUMERO", false},
    {"END_CEP", "Cep", false},
    {"END_COMPLE", "Complemento", false},
    {"END_BAIRRO", "Bairro", false},
    {"CIDADE", "Cidade", false},
    {"UF", "UF", false},
    {"DDD_RESID", "DDD Resid", false},
    {"FONE_RESID", "Residencial", false},
    {"DDD_CELUL", "DDD Celul", false},
    {"FONE_CELUL", "Celular", false},
    {"CNPJ", "CNPJ", false},
    {"CPF", "CPF", false},
    {"INSC_ESTAD", "Insc. Estadual", false},
};

// Whether a letter is one of Windows-1252: Latin-1 and the few beyond it ("Š", "Œ", "Ž", "Ÿ" with
// their small forms). The capitals of "µ" and "ƒ" are not, nor is the small of "ı" or "ſ".
bool letraDoConjunto(char16_t c) {
    return c < 0x100 || c == 0x0160 || c == 0x0161 || c == 0x0152 || c == 0x0153 || c == 0x017D || c == 0x017E ||
           c == 0x0178;
}

bool brancoOuControle(QChar c) {
    return c.unicode() <= 0x20;
}

}  // namespace

QString digitarPesquisa(const QString& texto, QChar tecla) {
    if (tecla == kBackspace) {
        if (texto.isEmpty()) return texto;
        // A character beyond the first plane is two code units; it goes as a whole.
        const qsizetype n =
            texto.size() >= 2 && texto.back().isLowSurrogate() && texto.at(texto.size() - 2).isHighSurrogate() ? 2 : 1;
        return texto.left(texto.size() - n);
    }
    // Delete comes as the control character 127 on some platforms: no letter of a name.
    if (tecla.unicode() >= 0x20 && tecla.category() != QChar::Other_Control) return texto + tecla;
    return texto;
}

QString ecoPesquisa(const QString& texto) {
    return QStringLiteral("Pesquisa: ") + texto;
}

QString maiusculasComoBanco(const QString& texto) {
    QString r(texto);
    for (QChar& c : r) {
        const char16_t maiuscula = c.toUpper().unicode();
        if (letraDoConjunto(c.unicode()) && letraDoConjunto(maiuscula)) c = QChar(maiuscula);
    }
    return r;
}

QString aparado(const QString& texto) {
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && brancoOuControle(texto.at(inicio))) ++inicio;
    while (fim > inicio && brancoOuControle(texto.at(fim - 1))) --fim;
    return texto.mid(inicio, fim - inicio);
}

QString chaveDestaque(const QString& texto) {
    return maiusculasComoBanco(aparado(texto));
}

QString chaveComparacao(const QString& texto) {
    // What each capital of the set counts as: U+00C0 to U+00DF.
    static constexpr char16_t kBases[] = u"AAAAAAACEEEEIIIIDNOOOOO\u00D7OUUUUYTS";
    QString r = maiusculasComoBanco(texto);
    for (QChar& c : r) {
        const char16_t u = c.unicode();
        if (u >= 0xC0 && u <= 0xDF) {
            c = QChar(kBases[u - 0xC0]);
        } else if (u == 0xAA) {  // ª
            c = u'A';
        } else if (u == 0xB0 || u == 0xBA) {  // ° º
            c = u'O';
        } else if (u == 0xB9 || u == 0xBC || u == 0xBD) {  // ¹ ¼ ½
            c = u'1';
        } else if (u == 0xB2) {  // ²
            c = u'2';
        } else if (u == 0xB3 || u == 0xBE) {  // ³ ¾
            c = u'3';
        }
    }
    return r;
}

Destaque localizarDestaque(const QString& textoCelula, const QString& chave) {
    if (chave.isEmpty()) return {};
    const qsizetype p = chaveComparacao(textoCelula).indexOf(chaveComparacao(chave));
    if (p < 0) return {};
    return {p, chave.size()};
}

ConsultaPesquisa montarConsultaPesquisa(Lista lista, const QString& texto) {
    const TextosConsulta& t = lista == Lista::Produtos ? kProdutos : kClientes;
    ConsultaPesquisa c;
    c.sql = QString::fromLatin1(t.selecao);
    if (!aparado(texto).isEmpty()) {
        c.sql += QLatin1Char('\n') + QString::fromLatin1(t.filtro);
        c.filtra = true;
        c.pesq = QLatin1Char('%') + maiusculasComoBanco(texto) + QLatin1Char('%');
    }
    c.sql += QLatin1Char('\n') + QString::fromLatin1(t.ordem);
    return c;
}

QString textoListaVazia(Lista lista, const QString& texto, bool pesquisou) {
    const bool produtos = lista == Lista::Produtos;
    const QString procurado = aparado(texto);
    if (pesquisou && !procurado.isEmpty()) {
        return (produtos ? QStringLiteral("Nenhum produto encontrado para \u201c%1\u201d.")
                         : QStringLiteral("Nenhum cliente encontrado para \u201c%1\u201d."))
            .arg(procurado);
    }
    const QString partes = produtos ? QStringLiteral(
                                          "parte do nome, do grupo, do complemento, do código de barras ou da "
                                          "referência do produto")
                                    : QStringLiteral(
                                          "parte do nome, do endereço, do bairro, do telefone, do CPF, do CNPJ ou "
                                          "da inscrição estadual do cliente");
    return QStringLiteral(
               "Digite %1, sem clicar em nenhum campo. A lista aparece um segundo depois da última "
               "tecla; Backspace apaga a última letra.")
        .arg(partes);
}

void configurarListaPesquisa(Lista lista, db::DataSet& dados) {
    const auto declarar = [&dados](const auto& campos) {
        for (const Campo& c : campos) {
            db::FieldOptions o;
            o.title = QString::fromUtf8(c.titulo);
            o.format = c.dinheiro ? db::DisplayFormat::Currency : db::DisplayFormat::Default;
            dados.declareField(QString::fromLatin1(c.nome), o);
        }
    };
    if (lista == Lista::Produtos) {
        declarar(kCamposProdutos);
    } else {
        declarar(kCamposClientes);
    }
}

void executarPesquisa(db::DataSet& dados, const ConsultaPesquisa& consulta,
                      std::function<void(const QString& erro)> depois) {
    dados.setSql(consulta.sql);
    // Every listed row holds the pattern in one of its compared columns: a text with characters their
    // character set lacks (an emoji, a CJK character) simply finds nothing, and is no failure to tell.
    if (consulta.filtra) dados.setSearchParam(QStringLiteral("pesq"), consulta.pesq);
    dados.reopen({[depois] { depois(QString()); },
                  [&dados, depois](std::exception_ptr e) {
                      dados.close();
                      try {
                          std::rethrow_exception(e);
                      } catch (const std::exception& erro) {
                          depois(QString::fromUtf8(erro.what()));
                      }
                  }});
}

}  // namespace browser
