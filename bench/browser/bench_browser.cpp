// The product look-up of the "Produtos" tab on a large database (VESTREL_BENCH_DB; bench/run.sh
// generates one), with a text that lists about 48,000 of its 50,000 products:
//   Window - from the end of the type-ahead pause to the first paint of the visible rows, in the main
//            window on the offscreen platform;
//   Floor  - the same statement with the same pattern, its rows fetched through a bare OO API loop on
//            an attachment of its own, made as the window makes its main one, in a read-only
//            transaction like the window's (prepared once, one buffer, rows dropped).
// Each iteration runs both, the order alternating, so they share the server's caches and the machine's
// load; the counters give both times per iteration and their ratio. Also counted: the cells painted
// and the size hints asked for in that first paint (painting works on the visible rows only), and the
// memory the listed rows hold beside the raw size of their values.
#include <benchmark/benchmark.h>
#include <firebird/Interface.h>
#include <ibase.h>
#include <malloc.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTimerEvent>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "app/consoleprompts.h"
#include "pintura.h"
#include "app/tfprincipal.h"
#include "browser/pesquisaconsulta.h"
#include "controles.h"
#include "db/asyncopener.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/fbclient.h"
#include "db/namedparams.h"
#include "db/transaction.h"

namespace {

// Lists 47,778 of the generated products.
const QString kTexto = QStringLiteral("i");

QString benchDatabase() {
    const char* p = std::getenv("VESTREL_BENCH_DB");
    return p ? QString::fromLocal8Bit(p) : QString();
}

// The heap in use, the blocks glibc maps on their own included: a large block (a fetch buffer of many
// rows) is mapped rather than carved from the heap while the threshold for that is still low, which is
// the case for the first look-up of the program.
std::size_t memoriaEmUso() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

double ms(qint64 ns) {
    return static_cast<double>(ns) / 1e6;
}

// Hands every cell to the grid's own delegate and counts what the view asks of it.
class DelegadoContador : public QStyledItemDelegate {
public:
    DelegadoContador(QAbstractItemDelegate* real, QObject* parent) : QStyledItemDelegate(parent), real_(real) {}
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        ++pinturas;
        real_->paint(p, o, i);
    }
    QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        ++medidas;
        return real_->sizeHint(o, i);
    }
    mutable long pinturas = 0;
    mutable long medidas = 0;

private:
    QAbstractItemDelegate* real_;
};

using benchsupport::controle;
using benchsupport::listaDaGrade;
using benchsupport::Pintura;

// The bare client's fetch of the look-up's statement.
class Piso {
public:
    explicit Piso(app::TfPrincipal& w) : w_(w), tr_(conexao_, db::Transaction::Kind::ReadOnly) {
        conexao_.configure(w_.parametrosBanco());
        conexao_.connect();
        // The statement the window runs: each column under its character set's comparison.
        const QString tabela = browser::tabelaPesquisada(browser::Lista::Produtos);
        const browser::ConsultaPesquisa c = browser::montarConsultaPesquisa(
            browser::Lista::Produtos, kTexto,
            [&](const QString& coluna) { return w_.comparacaoTextos().coluna(tabela, coluna); });
        const QByteArray texto = db::parseNamedParameters(c.sql).sql.toUtf8();
        const QByteArray pesq = c.pesq.toUtf8();
        conexao_.client().call([&](Firebird::ThrowStatusWrapper& st) {
            stmt_ =
                conexao_.attachment()->prepare(&st, tr_.handle(), static_cast<unsigned>(texto.size()),
                                               texto.constData(), 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
            out_ = stmt_->getOutputMetadata(&st);
            saida_.resize(out_->getMessageLength(&st));
            // The pattern as a client sends it: one VARCHAR in UTF-8 per placeholder, its own length.
            Firebird::IMessageMetadata* descrito = stmt_->getInputMetadata(&st);
            Firebird::IMetadataBuilder* b = descrito->getBuilder(&st);
            const unsigned n = descrito->getCount(&st);
            descrito->release();
            for (unsigned i = 0; i < n; ++i) {
                b->setType(&st, i, SQL_VARYING + 1);
                b->setCharSet(&st, i, 4);
                b->setLength(&st, i, static_cast<unsigned>(pesq.size()));
            }
            in_ = b->getMetadata(&st);
            b->release();
            entrada_.assign(in_->getMessageLength(&st), 0);
            for (unsigned i = 0; i < n; ++i) {
                unsigned char* p = entrada_.data() + in_->getOffset(&st, i);
                const auto len = static_cast<unsigned short>(pesq.size());
                std::memcpy(p, &len, 2);
                std::memcpy(p + 2, pesq.constData(), len);
            }
            for (unsigned i = 0; i < out_->getCount(&st); ++i)
                colunas_.push_back({out_->getType(&st, i) & ~1u, out_->getOffset(&st, i), out_->getNullOffset(&st, i),
                                    out_->getLength(&st, i)});
        });
    }

    ~Piso() {
        conexao_.client().call([&](Firebird::ThrowStatusWrapper& st) {
            in_->release();
            out_->release();
            stmt_->free(&st);
        });
    }

    // Fetches every row; with `medir`, adds up the bytes of their values as they arrive (text without
    // its length word, CHAR without its padding, NULL as nothing).
    long buscar(bool medir) {
        long linhas = 0;
        conexao_.client().call([&](Firebird::ThrowStatusWrapper& st) {
            Firebird::IResultSet* rs = stmt_->openCursor(&st, tr_.handle(), in_, entrada_.data(), out_, 0);
            while (rs->fetchNext(&st, saida_.data()) == Firebird::IStatus::RESULT_OK) {
                ++linhas;
                if (medir) brutos += tamanhoValores();
            }
            rs->close(&st);
        });
        return linhas;
    }

    double brutos = 0;

private:
    struct Coluna {
        unsigned tipo, deslocamento, nulo, tamanho;
    };

    std::size_t tamanhoValores() const {
        std::size_t n = 0;
        for (const Coluna& c : colunas_) {
            short nulo = 0;
            std::memcpy(&nulo, saida_.data() + c.nulo, 2);
            if (nulo) continue;
            const unsigned char* p = saida_.data() + c.deslocamento;
            if (c.tipo == SQL_VARYING) {
                unsigned short len = 0;
                std::memcpy(&len, p, 2);
                n += len;
            } else if (c.tipo == SQL_TEXT) {
                unsigned len = c.tamanho;
                while (len > 0 && p[len - 1] == ' ') --len;
                n += len;
            } else {
                n += c.tamanho;
            }
        }
        return n;
    }

    app::TfPrincipal& w_;
    db::Connection conexao_;
    db::Transaction tr_;
    Firebird::IStatement* stmt_ = nullptr;
    Firebird::IMessageMetadata* in_ = nullptr;
    Firebird::IMessageMetadata* out_ = nullptr;
    std::vector<unsigned char> entrada_;
    std::vector<unsigned char> saida_;
    std::vector<Coluna> colunas_;
};

struct Janela {
    QTemporaryDir pasta;
    app::ConsolePrompts prompts;
    std::unique_ptr<app::TfPrincipal> w;
    DelegadoContador* contador = nullptr;
    Pintura pintura;

    Janela() {
        QFile ini(QDir(pasta.path()).filePath(QStringLiteral("norvo.ini")));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[FB]\r\nDatabase=" + benchDatabase().toUtf8() + "\r\nUser=SYSDBA\r\nPassword=masterkey\r\n");
        ini.close();
        app::TfPrincipal::Opcoes o;
        o.pastaPrograma = pasta.path();
        o.prompts = &prompts;
        o.pastaRel = QStringLiteral(VESTREL_REL_DIR);
        w = std::make_unique<app::TfPrincipal>(o);
        w->show();
        controle<QTabWidget>(*w, "PageControl1")->setCurrentWidget(controle<QWidget>(*w, "TabSheet3"));
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
        QTableView* g = controle<QTableView>(*w, "DBGrid4");
        // The text, typed once on the tab as the operator types it; every look-up below searches it.
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_I, Qt::NoModifier, kTexto);
        QApplication::sendEvent(g, &tecla);
        controle<QTimer>(*w, "TimerPesquisa")->stop();
        contador = new DelegadoContador(g->itemDelegate(), g);
        g->setItemDelegate(contador);
        g->viewport()->installEventFilter(&pintura);
    }

    // The look-up as the pause's end runs it, up to the grid's first paint of the new list. Its rows come
    // from the look-ups' worker: a paint before they are in (the list saying it is updating) does not
    // count.
    qint64 pesquisar() {
        controle<QTimer>(*w, "TimerPesquisa")->start();
        pintura.pintou = false;
        contador->pinturas = contador->medidas = 0;
        bool chegaram = false;
        const QMetaObject::Connection ligacao =
            QObject::connect(&w->abridorPesquisaProdutos(), &db::AsyncOpener::swapped, [&] {
                chegaram = true;
                pintura.pintou = false;
            });
        QElapsedTimer t;
        t.start();
        QTimerEvent fim(controle<QTimer>(*w, "TimerPesquisa")->timerId());
        QApplication::sendEvent(controle<QTimer>(*w, "TimerPesquisa"), &fim);
        while (!chegaram || !pintura.pintou) QApplication::processEvents();
        const qint64 tempo = t.nsecsElapsed();
        QObject::disconnect(ligacao);
        return tempo;
    }
};

void BM_PesquisaProdutos(benchmark::State& state) {
    Janela j;
    Piso piso(*j.w);
    // The first look-up, alone: the memory its rows take.
    const std::size_t antes = memoriaEmUso();
    j.pesquisar();
    const double memoria = static_cast<double>(memoriaEmUso() - antes);
    const long linhas = piso.buscar(true);
    if (listaDaGrade(*j.w, "DBGrid4")->rowCount() != linhas)
        state.SkipWithError("the window and the floor list different rows");

    double janela = 0, chao = 0;
    long pintadas = 0, medidas = 0;
    bool alterna = false;
    for (auto _ : state) {
        QElapsedTimer t;
        if (alterna) {
            t.start();
            piso.buscar(false);
            chao += ms(t.nsecsElapsed());
        }
        janela += ms(j.pesquisar());
        pintadas = j.contador->pinturas;
        medidas = j.contador->medidas;
        if (!alterna) {
            t.start();
            piso.buscar(false);
            chao += ms(t.nsecsElapsed());
        }
        alterna = !alterna;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["rows"] = static_cast<double>(linhas);
    state.counters["window_ms"] = janela / n;
    state.counters["floor_ms"] = chao / n;
    state.counters["ratio"] = janela / chao;
    state.counters["cells_painted"] = static_cast<double>(pintadas);
    state.counters["size_hints"] = static_cast<double>(medidas);
    state.counters["rows_MB"] = memoria / 1e6;
    state.counters["raw_MB"] = piso.brutos / 1e6;
    state.counters["rows_per_raw"] = memoria / piso.brutos;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (benchDatabase().isEmpty()) {
        fprintf(stderr, "Set VESTREL_BENCH_DB to the database to measure (bench/run.sh does).\n");
        return 2;
    }
    benchmark::RegisterBenchmark("lookup/products_48k", BM_PesquisaProdutos)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
