#include "browser/pesquisaconsulta.h"

#include <exception>
#include <initializer_list>

#include "browser/camposlista.h"
#include "db/dataset.h"
#include "mensagens/mensagensbanco.h"

namespace browser {

namespace {

constexpr QChar kBackspace(8);

// Each statement in the lines it is built from; the filter only when the text filters. Each column is
// upper-cased and compared with the pattern plainly, as the database's own text does; where the
// column's character set has a collation that ignores accents and letter case, under that collation,
// so "acucar" finds "Açúcar" and "joão" finds "JOAO", and every row the upper-cased comparison alone
// finds is still found.
struct TextosConsulta {
    const char* tabela;
    const char* selecao;
    std::initializer_list<const char*> colunas;  // compared with the pattern, in the filter's order
    const char* ordem;
};

const TextosConsulta kProdutos = {
    "V_ESTOQUE",
    "select id_identificador as Codigo, prod_serv as Nome, Uni_medida, prc_venda, ult_venda, Grupo, desc_cmpl, "
    "cod_barra, referencia, qtd_atual from v_estoque where 1=1 ",
    {"prod_serv", "grupo", "desc_cmpl", "cod_barra", "referencia"},
    "order by prod_serv"};

const TextosConsulta kClientes = {
    "V_CLIENTES",
    "select id_cliente as codigo, nome, end_tipo, end_lograd, end_numero, end_bairro, end_cep, end_bairro, "
    "end_comple, cidade, uf, ddd_resid, fone_resid, ddd_celul, fone_celul, cnpj, cpf, insc_estad from v_clientes   "
    "where 1=1 ",
    {"nome", "end_lograd", "end_bairro", "fone_resid", "cpf", "cnpj", "insc_estad", "fone_celul"},
    "order by nome"};

// In the grid's order.
constexpr CampoLista kCamposProdutos[] = {
    {"CODIGO", "Código"},         {"NOME", "Nome"},
    {"UNI_MEDIDA", "Unidade"},    {.nome = "PRC_VENDA", .titulo = "Preço de Venda", .dinheiro = true},
    {"QTD_ATUAL", "Estoque"},     {"GRUPO", "Grupo"},
    {"COD_BARRA", "Cód. Barra"},  {"DESC_CMPL", "Complementar"},
    {"REFERENCIA", "Referência"}, {"ULT_VENDA", "Últ. Venda"},
};

constexpr CampoLista kCamposClientes[] = {
    {"CODIGO", "Código"},
    {"NOME", "Nome"},
    {"END_TIPO", "Tipo"},
    {"END_LOGRAD", "Logradouro"},
    {"END_NUMERO", "END_NUMERO"},
    {"END_CEP", "Cep"},
    {"END_COMPLE", "Complemento"},
    {"END_BAIRRO", "Bairro"},
    {"CIDADE", "Cidade"},
    {"UF", "UF"},
    {"DDD_RESID", "DDD Resid"},
    {"FONE_RESID", "Residencial"},
    {"DDD_CELUL", "DDD Celul"},
    {"FONE_CELUL", "Celular"},
    {"CNPJ", "CNPJ"},
    {"CPF", "CPF"},
    {"INSC_ESTAD", "Insc. Estadual"},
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

QString maiusculas(const QString& texto, ModoComparacao modo) {
    switch (modo) {
        case ModoComparacao::Ascii: {
            QString r(texto);
            for (QChar& c : r)
                if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 0x20);
            return r;
        }
        case ModoComparacao::Maiusculas: {
            QString r(texto);
            for (QChar& c : r) c = c.toUpper();
            return r;
        }
        case ModoComparacao::Latin1:
        case ModoComparacao::Unicode:
            break;
    }
    return maiusculasComoBanco(texto);
}

QString chaveDestaque(const QString& texto, ModoComparacao modo) {
    return maiusculas(aparado(texto), modo);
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

QString chaveComparacaoUnicode(const QString& texto) {
    QString r(texto);
    for (QChar& c : r) {
        QChar base = c.toUpper();
        // The letter under its marks: the first character of its decomposition, down to the last level.
        for (QString d = base.decomposition(); !d.isEmpty() && d.at(0).isLetterOrNumber(); d = base.decomposition())
            base = d.at(0).toUpper();
        // Letters with a stroke that Unicode does not decompose, but a comparison that ignores accents
        // reads as their base.
        switch (base.unicode()) {
            case 0x00D8:  // Ø
                base = u'O';
                break;
            case 0x0110:  // Đ
                base = u'D';
                break;
            case 0x0141:  // Ł
                base = u'L';
                break;
            default:
                break;
        }
        c = base;
    }
    return r;
}

QString chaveComparacao(const QString& texto, ModoComparacao modo) {
    switch (modo) {
        case ModoComparacao::Ascii:
        case ModoComparacao::Maiusculas:
            return maiusculas(texto, modo);
        case ModoComparacao::Latin1:
            return chaveComparacao(texto);
        case ModoComparacao::Unicode:
            return chaveComparacaoUnicode(texto);
    }
    return texto;
}

Destaque localizarDestaque(const QString& textoCelula, const QString& chave, ModoComparacao modo) {
    if (chave.isEmpty()) return {};
    const qsizetype p = chaveComparacao(textoCelula, modo).indexOf(chaveComparacao(chave, modo));
    if (p < 0) return {};
    return {p, chave.size()};
}

QString tabelaPesquisada(Lista lista) {
    return QString::fromLatin1(lista == Lista::Produtos ? kProdutos.tabela : kClientes.tabela);
}

ConsultaPesquisa montarConsultaPesquisa(Lista lista, const QString& texto, const ComparacaoColuna& comparacao) {
    const TextosConsulta& t = lista == Lista::Produtos ? kProdutos : kClientes;
    ConsultaPesquisa c;
    c.sql = QString::fromLatin1(t.selecao);
    QStringList termos;
    for (const char* nome : t.colunas) {
        const QString coluna = QString::fromLatin1(nome);
        const Comparacao k = comparacao ? comparacao(coluna) : Comparacao{};
        // The list's first column, its name, decides how the pattern and the highlight read the text.
        if (termos.isEmpty()) c.modo = k.modo;
        termos.append(k.collation.isEmpty()
                          ? QStringLiteral("upper(%1) like :pesq").arg(coluna)
                          : QStringLiteral("upper(%1) collate %2 like :pesq").arg(coluna, k.collation.toLower()));
    }
    if (!aparado(texto).isEmpty()) {
        c.sql += QStringLiteral("\nand (") + termos.join(QStringLiteral(" or ")) + QLatin1Char(')');
        c.filtra = true;
        c.pesq = QLatin1Char('%') + maiusculas(texto, c.modo) + QLatin1Char('%');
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
    if (lista == Lista::Produtos) {
        declararCampos(dados, kCamposProdutos);
    } else {
        declararCampos(dados, kCamposClientes);
    }
}

QString executarPesquisa(db::DataSet& dados, const ConsultaPesquisa& consulta) {
    dados.close();
    dados.setSql(consulta.sql);
    // Every listed row holds the pattern in one of its compared columns: a text with characters their
    // character set lacks (an emoji, a CJK character) simply finds nothing, and is no failure to tell.
    if (consulta.filtra) dados.setSearchParam(QStringLiteral("pesq"), consulta.pesq);
    try {
        dados.open();
    } catch (const std::exception& e) {
        dados.close();
        return mensagens::textoFalha(e);
    }
    return {};
}

}  // namespace browser
