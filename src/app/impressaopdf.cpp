/*
 * Checks a PDF print request step by step, then prints one document into the file and turns the
 * outcome into a process exit status. The cheap checks come first, in this order: the kind, the
 * identifier, the template's readability and the output file's writability. Only then does it read
 * the settings file, connect and open a read-only transaction. The report data, the report and the
 * PDF output are built over that transaction and handed to the dispatcher. Each failure goes
 * through falha, which writes one "vestrel:" line to standard error and returns its status.
 */
#include "app/impressaopdf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "app/chavesconfig.h"
#include "app/credenciaispadrao.h"
#include "app/mensagensinicio.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/error.h"
#include "db/inifile.h"
#include "db/transaction.h"
#include "mensagens/mensagensbanco.h"
#include "printing/dadosrelatorio.h"
#include "printing/impressao.h"
#include "printing/saidaarquivopdf.h"
#include "report/error.h"
#include "report/report.h"

namespace app {

namespace {

// A kind code paired with its caption in the document filter; when the two are equal, tiposAceitos
// lists it once.
struct Tipo {
    const char* fim;
    const char* nome;  // the item of "Tipo Documento" that lists it
};
constexpr Tipo kTipos[] = {{"OR", "Condicional"}, {"GR", "Pedido"}, {"NF", "NF"}};

// Writes the text in the local 8-bit encoding and hands the code back, so a caller can write
// return falha(...) in one step.
int falha(int codigo, const QString& texto) {
    std::fprintf(stderr, "vestrel: %s\n", texto.toLocal8Bit().constData());
    return codigo;
}

// Tried before the database is: a script learns at once that its path is wrong. A file that was not
// there is not left behind.
QString arquivoGravavel(const QString& caminho) {
    // Read before opening, because opening with Append creates a missing file and existence could
    // no longer tell.
    const bool existia = QFileInfo::exists(caminho);
    QFile f(caminho);
    // Append leaves an existing file's bytes untouched; the reason given is the device's own error
    // text.
    if (!f.open(QIODevice::Append)) return f.errorString();
    f.close();
    if (!existia) QFile::remove(caminho);
    return QString();
}

QString modeloLegivel(const QString& caminho) {
    QFile f(caminho);
    // Checked before opening, so a directory or a missing path gets this text rather than a device
    // error; empty means readable.
    if (!QFileInfo(caminho).isFile()) return QStringLiteral("o arquivo não existe");
    if (!f.open(QIODevice::ReadOnly)) return f.errorString();
    return QString();
}

}  // namespace

std::optional<QString> fimDoTipo(const QString& tipo) {
    // Either the code or the caption matches, ignoring case, and the code is what comes back:
    // "pedido" and "gr" both give "GR", "x" gives nothing.
    for (const Tipo& t : kTipos)
        if (tipo.compare(QLatin1String(t.fim), Qt::CaseInsensitive) == 0 ||
            tipo.compare(QLatin1String(t.nome), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(t.fim);
    return std::nullopt;
}

QString tiposAceitos() {
    QStringList tipos;
    for (const Tipo& t : kTipos)
        tipos.append(QLatin1String(t.fim) == QLatin1String(t.nome)
                         ? QString::fromLatin1(t.fim)
                         : QStringLiteral("%1 (%2)").arg(QLatin1String(t.fim), QLatin1String(t.nome)));
    return tipos.join(QStringLiteral(", "));
}

int imprimirEmPdf(const PedidoPdf& pedido) {
    const std::optional<QString> fim = fimDoTipo(pedido.tipo);
    if (!fim)
        return falha(kPdfUsoErrado,
                     QStringLiteral("tipo de documento desconhecido: '%1' (use %2)").arg(pedido.tipo, tiposAceitos()));
    bool numero = false;
    // Surrounding blanks are allowed, so " 123 " gives 123; "abc", an empty string, "0" and "-5"
    // are all refused as misuse.
    const qint64 id = pedido.id.trimmed().toLongLong(&numero);
    if (!numero || id <= 0)
        return falha(kPdfUsoErrado,
                     QStringLiteral("identificador de documento inválido: '%1' (use o número interno, ID_NFVENDA)")
                         .arg(pedido.id));
    // An empty --template keeps the settings' choice; a relative path is resolved against the
    // working directory, so messages name the full path.
    const QString modelo = pedido.modelo.isEmpty() ? QString() : QFileInfo(pedido.modelo).absoluteFilePath();
    if (!modelo.isEmpty()) {
        const QString porque = modeloLegivel(modelo);
        if (!porque.isEmpty())
            return falha(kPdfModeloInvalido,
                         QStringLiteral("não foi possível ler o modelo %1: %2").arg(modelo, porque));
    }
    const QString arquivo = QFileInfo(pedido.arquivo).absoluteFilePath();
    if (const QString porque = arquivoGravavel(arquivo); !porque.isEmpty())
        return falha(kPdfArquivoInvalido, QStringLiteral("não foi possível gravar %1: %2").arg(arquivo, porque));

    db::IniFile ini(pedido.config.arquivo);
    const QString pastaRel = pastaModelos(pedido.pastaPrograma);
    // Database has no default and is empty when missing; User and Password fall back to the
    // built-in defaults.
    const QString database = ini.readString(kSecaoBanco, QStringLiteral("Database"), QString());
    const QString usuario = ini.readString(kSecaoBanco, QStringLiteral("User"), QString::fromUtf8(kUsuarioPadrao));
    const QString senha = ini.readString(kSecaoBanco, QStringLiteral("Password"), QString::fromUtf8(kSenhaPadrao));
    db::Connection banco;
    banco.configure({database, usuario, senha, QString(), pedido.tempoConexao});
    try {
        banco.connect();
    } catch (const db::Error& e) {
        // What was tried is gathered for the message: the settings path, whether it is a file, the
        // places searched, the database, the user and the templates folder. The password is not
        // among them.
        const TentativaConexao tentativa{pedido.config.arquivo,
                                         QFileInfo(pedido.config.arquivo).isFile(),
                                         pedido.config.procurados,
                                         database,
                                         usuario,
                                         pastaRel};
        return falha(kPdfSemConexao, mensagens::textoFalha(falhaConexao(tentativa, e)));
    }

    // Read only, like the window's: nothing here writes to Norvo's database.
    db::Transaction tr(banco, db::Transaction::Kind::ReadOnly);
    // The report's queries run in the read-only transaction; registrar makes them known to the
    // report before the dispatcher uses it.
    printing::DadosRelatorio dados(tr);
    report::Report relatorio;
    dados.registrar(relatorio);
    printing::SaidaArquivoPdf saida(arquivo);
    // An empty dataset over the same transaction takes the place of the window's list.
    db::DataSet semLista(tr);
    printing::Impressao impressao({ini, semLista, dados, relatorio, tr, saida, pastaRel, [] { return false; },
                                   QLocale::system(), printing::Origem::Comando, modelo});
    try {
        // Opened inside the try, so a failure here is mapped like any other printing error.
        dados.qryProdutos.open();
        impressao.imprimir = true;
        // Exactly one document: the checked identifier and the kind code.
        const printing::ResultadoImpressao r = impressao.imprimirdocs({id, *fim});
        using S = printing::ResultadoImpressao::Situacao;
        if (r.situacao == S::SemModelo)
            return falha(
                kPdfModeloInvalido,
                printing::textoResultado(r) + QStringLiteral(" Escolha o modelo em Configurações, ou use --template."));
        if (r.situacao == S::SemPaginas) {
            // r.modelo is taken relative to the templates folder; QDir::filePath leaves an
            // absolute name unchanged.
            const QString caminho = QDir(pastaRel).filePath(r.modelo);
            return falha(kPdfModeloInvalido, QStringLiteral("%1 não impresso: o modelo %2 não foi encontrado.")
                                                 .arg(r.documento, QDir::toNativeSeparators(caminho)));
        }
        // One page reads "página", any other count "páginas".
        std::printf("vestrel: %s gravado em %s (%d %s, modelo %s)\n", r.documento.toLocal8Bit().constData(),
                    arquivo.toLocal8Bit().constData(), r.paginas, r.paginas == 1 ? "página" : "páginas",
                    r.modelo.toLocal8Bit().constData());
        return kPdfGravado;
    } catch (const printing::DocumentoAusente& e) {
        return falha(kPdfSemDocumento, QString::fromUtf8(e.what()));
    } catch (const printing::FalhaArquivoPdf& e) {
        return falha(kPdfArquivoInvalido, QString::fromUtf8(e.what()));
    } catch (const report::Error& e) {
        // Loading is the first thing the engine does with a template: a file that is not one fails there.
        return falha(relatorio.pages().empty() ? kPdfModeloInvalido : kPdfFalhou, e.text());
    } catch (const std::exception& e) {
        return falha(kPdfFalhou, mensagens::textoFalha(e));
    }
}

}  // namespace app
