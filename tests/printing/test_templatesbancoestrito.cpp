// Every shipped template printed, through the dispatcher, for every document of the strict database:
// another shop's Norvo, with the names the program's statements use and its own choices for the rest.
// Whatever a template owes to our own fixture's choices shows here as an expression error, a check list
// short of its quantities, amounts that do not add up, or a heading printed without its value.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

#include "browser/pesquisadocumentos.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/inifile.h"
#include "db/transaction.h"
#include "folhasimpressas.h"
#include "indexing/consultasindices.h"
#include "indexing/indices.h"
#include "modelosenviados.h"
#include "printing/dadosrelatorio.h"
#include "printing/fonterelatorio.h"
#include "printing/impressao.h"
#include "printing/saidarelatorio.h"
#include "printingtestutil.h"
#include "report/pdfoutput.h"
#include "report/report.h"
#include "testdatabase.h"

namespace {

// Each template with the settings that choose it.
struct CasoEstrito {
    const char* nome;
    const char* arquivo;
    QList<QPair<const char*, const char*>> chaves;
};

inline void PrintTo(const CasoEstrito& caso, std::ostream* os) {
    *os << caso.arquivo;
}

bool ehOrcamento(const CasoEstrito& c) {
    for (const auto& [chave, valor] : c.chaves)
        if (QLatin1String(chave) == QLatin1String("modorc")) return true;
    return false;
}

// The columns that templates read although the program's statements do not name them; each template
// that reads one prints something sound without it.
const QSet<QString> kAlemDasConsultas = {"fRelNfSaida.OBS_NF", "fRelNfSaida.QTD_NFVLOTE", "fRelDbOrc.OBSERVACAO",
                                         "fRelDbOrc.QTD_PEDVLOTE"};

// The engine's notes of fields a data set lacks ("fRelNfSaida.OBS_NF: no such field, read as Null"), out of
// everything it has to say of a preparation.
QStringList faltantes(const QStringList& diagnosticos) {
    QStringList notas;
    for (const QString& nota : diagnosticos)
        if (nota.contains(QLatin1String(": no such field"))) notas << nota;
    return notas;
}

// The documents of the strict database (tests/fixtures/norvo-strict/README.md).
const QList<qint64> kVendas = {10, 11, 12, 13, 14};
const QList<qint64> kOrcamentos = {20, 21, 22};

// What a preparation left, its sheets and what the engine said of it; the sheets go to the PDF it is given.
class Folhas : public printing::SaidaRelatorio {
public:
    void visualizar(report::Report& r) override {
        r.prepare();
        paginas = r.preparedPages();
        mensagens = r.messages();
        diagnosticos = r.diagnostics();
        arquivo = QFileInfo(r.fileName()).fileName();
        r.print(*saida);
    }
    printing::Envio imprimir(report::Report& r) override {
        visualizar(r);
        return {};
    }

    std::unique_ptr<report::PdfOutput> saida;
    report::PreparedPages paginas;
    QStringList mensagens, diagnosticos;
    QString arquivo;
};

class TemplateNoBancoEstrito : public testing::TestWithParam<CasoEstrito> {
protected:
    static void SetUpTestSuite() { testutil::garantirAplicacaoGui(); }

    void SetUp() override {
        ASSERT_TRUE(pasta_.isValid());
        banco_.configure({testsupport::freshStrictNorvoDatabase(), QStringLiteral("SYSDBA"), QStringLiteral("x"), {}});
        relatorio_.setLocale(ptBR_);
        dados_.registrar(relatorio_);
        dados_.qryConcatClientes.open();
        dados_.qryProdutos.open();
        lista_.setSql(browser::montarConsultaDocumentos({}).sql);
        lista_.open();
        for (const auto& [k, v] : GetParam().chaves)
            ini_.writeString(QStringLiteral("Config"), QString::fromLatin1(k), QString::fromUtf8(v));
    }

    // Prints the document through the dispatcher, as "Visualizar" would, into a PDF beside the test.
    void imprimir(qint64 id) {
        const bool orcamento = ehOrcamento(GetParam());  // an order and a sales document may share an id
        bool achou = false;
        for (int r = 0; r < lista_.rowCount() && !achou; ++r) {
            lista_.setCurrentRow(r);
            achou = lista_.asInteger(QStringLiteral("ID_NFVENDA")) == id &&
                    (lista_.asString(QStringLiteral("FIM")) == QLatin1String("OR")) == orcamento;
        }
        ASSERT_TRUE(achou) << id;
        const QString pasta = QStringLiteral(VESTREL_TEMPLATE_PDF_DIR "/estrito");
        QDir().mkpath(pasta);
        pdf_ = QStringLiteral("%1/%2-%3.pdf").arg(pasta, QFileInfo(GetParam().arquivo).completeBaseName()).arg(id);
        folhas_.saida = std::make_unique<report::PdfOutput>(pdf_);
        impressao_.imprimirdocs();
        ASSERT_EQ(folhas_.arquivo, QString::fromLatin1(GetParam().arquivo));
    }

    // The first column of a statement's rows, in hundredths (cents of an amount).
    QList<qint64> centavosDe(const QString& sql) {
        db::DataSet ds(tr_);
        ds.setSql(sql);
        ds.open();
        QList<qint64> valores;
        for (int r = 0; r < ds.rowCount(); ++r) valores << qRound64(ds.asDouble(r, 0) * 100);
        return valores;
    }

    QLocale ptBR_{QLocale::Portuguese, QLocale::Brazil};
    QTemporaryDir pasta_;
    db::IniFile ini_{pasta_.filePath(QStringLiteral("norvo.ini"))};
    db::Connection banco_;
    db::Transaction tr_{banco_, db::Transaction::Kind::ReadCommittedNoWait};
    db::DataSet lista_{tr_};
    printing::DadosRelatorio dados_{tr_};
    report::Report relatorio_;
    Folhas folhas_;
    QString pdf_;
    printing::Impressao impressao_{{ini_, lista_, dados_, relatorio_, tr_, folhas_, QStringLiteral(VESTREL_REL_DIR),
                                    [] { return false; }, ptBR_}};
};

// The quantities printed in the column headed "Qtd", read from the bands that print the document's lines.
QList<qint64> quantidadesImpressas(const report::PreparedPages& paginas, const report::Report& relatorio) {
    QSet<QString> linhas;
    for (const report::Page* pagina : relatorio.pages())
        for (const auto& banda : pagina->bands)
            if (banda->isDataBand() || banda->bandKind == report::BandKind::GroupHeader) linhas.insert(banda->name);
    QList<qint64> quantidades;
    for (const report::PreparedPage& folha : paginas) {
        const report::TextItem* titulo = folha.findText(QStringLiteral("Qtd"));
        if (titulo == nullptr) continue;
        for (const report::TextItem* t : folha.texts()) {
            const double meio = t->rect.center().x();
            if (!linhas.contains(t->bandName) || t->text.trimmed().isEmpty()) continue;
            if (meio < titulo->rect.left() || meio > titulo->rect.right()) continue;
            quantidades << testutil::centavos(t->text.trimmed());
        }
    }
    std::sort(quantidades.begin(), quantidades.end());
    return quantidades;
}

TEST_P(TemplateNoBancoEstrito, PrintsEveryDocumentWholeAndConsistent) {
    const bool orcamento = ehOrcamento(GetParam());
    const bool checkList = QString::fromLatin1(GetParam().arquivo).startsWith(QLatin1String("consignacaoChecklist"));
    for (const qint64 id : orcamento ? kOrcamentos : kVendas) {
        SCOPED_TRACE(QStringLiteral("document %1").arg(id).toStdString());
        imprimir(id);
        if (HasFatalFailure()) return;
        ASSERT_FALSE(folhas_.paginas.empty());

        // No expression fails, and what this database lacks is only what a template knowingly reads
        // beyond the program's statements, with a fallback of its own.
        EXPECT_TRUE(folhas_.mensagens.isEmpty()) << folhas_.mensagens.join('\n').toStdString();
        for (const QString& nota : faltantes(folhas_.diagnosticos))
            EXPECT_TRUE(kAlemDasConsultas.contains(nota.section(QLatin1Char(':'), 0, 0))) << nota.toStdString();

        // A check list shows each item's quantity once: per lot where the lots' quantities can be read,
        // otherwise the item's own quantity on the item's line.
        if (checkList) {
            QList<qint64> itens =
                orcamento
                    ? centavosDe(QStringLiteral("select qtd_item from tb_ped_venda_item where id_pedido = %1").arg(id))
                    : centavosDe(QStringLiteral("select qtd_item from tb_nfv_item where id_nfvenda = %1").arg(id));
            std::sort(itens.begin(), itens.end());
            EXPECT_EQ(quantidadesImpressas(folhas_.paginas, relatorio_), itens);
        }

        // The amounts printed add up to the document's total, whatever the view calls its products.
        const qint64 total =
            orcamento ? centavosDe(QStringLiteral("select totalnota from view_lista_orc where id_nfvenda = %1").arg(id))
                            .value(0)
                      : centavosDe(QStringLiteral("select coalesce(sum(vlr_total + vlr_frete + vlr_seguro + "
                                                  "vlr_despesa - vlr_desc), 0) from tb_nfv_item where id_nfvenda = %1")
                                       .arg(id))
                            .value(0);
        int comTotal = 0;
        for (const QString& folha : testutil::folhasDoPdf(pdf_)) {
            QStringList erros;
            const testutil::Parcelas p = testutil::lerParcelas(folha, erros);
            EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
            if (!p.total) continue;
            ++comTotal;
            EXPECT_EQ(p.produtos.value_or(0) + p.frete.value_or(0) + p.seguro.value_or(0) + p.despesas.value_or(0) -
                          p.desconto.value_or(0),
                      *p.total)
                << folha.toStdString();
            EXPECT_EQ(*p.total, total) << folha.toStdString();
        }
        EXPECT_GT(comTotal, 0) << "no total printed";

        // Every heading comes with its value.
        for (const report::PreparedPage& folha : folhas_.paginas) {
            const QStringList sem = testutil::rotulosSemValor(folha);
            EXPECT_TRUE(sem.isEmpty()) << sem.join('\n').toStdString();
        }
    }
}

using P = QList<QPair<const char*, const char*>>;
INSTANTIATE_TEST_SUITE_P(
    Shipped, TemplateNoBancoEstrito,
    testing::Values(
        CasoEstrito{"PequenoDuplo", "nfSaidaDurpelDuplo.fr3", P{{"ZR_MOD_Pedido", "Pequeno"}, {"ZR_DUPLICA_PAGINA_PEDIDO", "Sim"}}},
        CasoEstrito{"PequenoTotal", "nfSaidaDurpel.fr3", P{{"ZR_MOD_Pedido", "Pequeno"}, {"ZR_MOSTTOTNFF", "Sim"}, {"ZR_MOSAPTOTAL", "Sim"}}},
        CasoEstrito{"Pequeno", "nfSaidaDurpelm.fr3", P{{"ZR_MOD_Pedido", "Pequeno"}}},
        CasoEstrito{"Pequeno2Duplo", "nfSaidadurpelDuplo2.fr3", P{{"ZR_MOD_Pedido", "Pequeno 2"}, {"ZR_DUPLICA_PAGINA_PEDIDO", "Sim"}}},
        CasoEstrito{"Pequeno2", "nfSaidaDurpel2.fr3", P{{"ZR_MOD_Pedido", "Pequeno 2"}}},
        CasoEstrito{"Pequeno3Duplo", "nfSaidadurpelDuplo3.fr3", P{{"ZR_MOD_Pedido", "Pequeno 3"}, {"ZR_DUPLICA_PAGINA_PEDIDO", "Sim"}}},
        CasoEstrito{"Pequeno3", "nfSaidaDurpel3.fr3", P{{"ZR_MOD_Pedido", "Pequeno 3"}}},
        CasoEstrito{"GrandeRecuado", "nfSaidaGranderec.fr3", P{{"ZR_MOD_Pedido", "Grande Recuado"}}},
        CasoEstrito{"PedidoParcelas", "nfsaidaparcelas.fr3", P{{"ZR_MOD_Pedido", "Pedido/Parcelas"}}},
        CasoEstrito{"Grande", "nfSaidaGrande.fr3", P{{"ZR_MOD_Pedido", "Grande"}}},
        CasoEstrito{"QuartoDuplo", "nfsaida142.fr3", P{{"ZR_MOD_Pedido", "1/4"}, {"ZR_DUPLICA_PAGINA_PEDIDO", "Sim"}}},
        CasoEstrito{"Quarto", "nfsaida14.fr3", P{{"ZR_MOD_Pedido", "1/4"}}},
        CasoEstrito{"Pdv", "fRelVendaPdv.fr3", P{{"ZR_MOD_Pedido", "PDV"}, {"leftmargin", "2"}, {"rightmargin", "2"}}},
        CasoEstrito{"Ag", "saidaag.fr3", P{{"ZR_MOD_Pedido", "Ag"}}},
        CasoEstrito{"MatricialDuplo", "nfSaidaMatricialDuplo.fr3", P{{"ZR_MOD_Pedido", "Matricial"}, {"ZR_DUPLICA_PAGINA_PEDIDO", "Sim"}}},
        CasoEstrito{"Matricial", "frelSaidaMatricial.fr3", P{{"ZR_MOD_Pedido", "Matricial"}}},
        CasoEstrito{"MatricialLx350", "frelSaidaMatricialLX350.fr3", P{{"ZR_MOD_Pedido", "Matricial LX-350"}}},
        CasoEstrito{"CheckList", "consignacaoChecklist.fr3", P{{"ZR_MOD_Pedido", "Consignacao Check List"}}},
        CasoEstrito{"ContratoDuplo", "nfSaidadurpelDuplo2contrato.fr3", P{{"ZR_MOD_TEL_CONT", "S"}, {"ZR_DUPLICA_PAGINA_PEDIDO", "S"}}},
        CasoEstrito{"Contrato", "nfSaidaDurpel2contrato.fr3", P{{"ZR_MOD_TEL_CONT", "S"}}},
        CasoEstrito{"OrCheckList", "consignacaoChecklistOrc.fr3", P{{"modorc", "Consignacao Check List"}}},
        CasoEstrito{"OrNormal", "orcamento.fr3", P{{"modorc", "NORMAL"}}},
        CasoEstrito{"OrPdv", "frelorcpdv.fr3", P{{"modorc", "PDV"}}},
        CasoEstrito{"OrMatricial", "frelOrcMatricial.fr3", P{{"modorc", "Matricial"}}},
        CasoEstrito{"OrMatricialLx350", "frelOrcMatricialLX350.fr3", P{{"modorc", "Matricial LX-350"}}},
        CasoEstrito{"OrQuarto", "orc1x4.fr3", P{{"modorc", "1/4"}}}),
    testutil::NomeDoCaso());

// ---------------------------------------------------------------- the index print

struct CasoIndice {
    const char* nome;
    qint64 id;
    int itens;
};

inline void PrintTo(const CasoIndice& caso, std::ostream* os) {
    *os << caso.nome;
}

class IndiceNoBancoEstrito : public testing::TestWithParam<CasoIndice> {
protected:
    static void SetUpTestSuite() { testutil::garantirAplicacaoGui(); }

    // Prints the index as "Imprimir" of the "Indexados" tab does.
    void SetUp() override {
        banco_.configure({testsupport::freshStrictNorvoDatabase(), QStringLiteral("SYSDBA"), QStringLiteral("x"), {}});
        relatorio_.setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        dados_.registrar(relatorio_);
        relatorio_.registerDataSource(QStringLiteral("frxdbindexados"), &frxdbindexados_);
        FDQuery1_.setSql(QString::fromUtf8(indexing::kSqlIndices));
        FDQuery1_.open();
        ASSERT_TRUE(FDQuery1_.locate(QStringLiteral("ID"), GetParam().id));
        FDQuery3_.setSql(QString::fromUtf8(indexing::kSqlImpressaoIndice));
        indexing::carregarImpressaoIndice(FDQuery3_, FDQuery1_, relatorio_, QStringLiteral(VESTREL_REL_DIR));
        relatorio_.prepare();
        QDir().mkpath(QStringLiteral(VESTREL_TEMPLATE_PDF_DIR "/estrito"));
        report::PdfOutput pdf(QStringLiteral(VESTREL_TEMPLATE_PDF_DIR "/estrito/frelindexgeral-%1.pdf").arg(GetParam().id));
        relatorio_.print(pdf);
    }

    db::Connection banco_;
    db::Transaction tr_{banco_, db::Transaction::Kind::ReadCommittedNoWait};
    db::DataSet FDQuery1_{tr_};
    db::DataSet FDQuery3_{tr_};
    printing::FonteRelatorio frxdbindexados_{FDQuery3_};
    printing::DadosRelatorio dados_{tr_};
    report::Report relatorio_;
};

// A description of a hundred characters, a product name of 119 and an 18-digit bar code print whole, each
// line of the list keeps its rule under every column however tall its name grows, and the count of lines
// counts the index's own.
TEST_P(IndiceNoBancoEstrito, PrintsEveryValueWholeAndCountsItsLines) {
    EXPECT_TRUE(relatorio_.messages().isEmpty()) << relatorio_.messages().join('\n').toStdString();
    EXPECT_TRUE(faltantes(relatorio_.diagnostics()).isEmpty()) << relatorio_.diagnostics().join('\n').toStdString();
    ASSERT_FALSE(relatorio_.preparedPages().empty());
    int linhas = 0;
    QString itensListados;
    for (const report::PreparedPage& folha : relatorio_.preparedPages()) {
        QMap<double, QList<const report::TextItem*>> linhasDaLista;
        for (const report::TextItem* t : folha.texts()) {
            EXPECT_TRUE(testutil::corte(*t).isEmpty())
                << t->objectName.toStdString() << " \"" << t->text.toStdString() << "\": " << testutil::corte(*t).toStdString();
            if (t->bandName == QLatin1String("MasterData1")) linhasDaLista[t->rect.top()] << t;
            if (t->objectName == QLatin1String("MemoLinhas")) itensListados = t->text;
        }
        for (const QList<const report::TextItem*>& celulas : std::as_const(linhasDaLista)) {
            ++linhas;
            for (const report::TextItem* c : celulas)
                EXPECT_DOUBLE_EQ(c->rect.bottom(), celulas.first()->rect.bottom()) << c->objectName.toStdString();
        }
        const QStringList sem = testutil::rotulosSemValor(folha);
        EXPECT_TRUE(sem.isEmpty()) << sem.join('\n').toStdString();
    }
    EXPECT_EQ(linhas, GetParam().itens);
    EXPECT_EQ(itensListados, QString::number(GetParam().itens));
}

INSTANTIATE_TEST_SUITE_P(Indexes, IndiceNoBancoEstrito,
                         testing::Values(CasoIndice{"WithLongValues", 1, 3}, CasoIndice{"WithoutItems", 2, 0}),
                         testutil::NomeDoCaso());

}  // namespace
