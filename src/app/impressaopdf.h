#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "app/localconfig.h"

namespace app {

// `vestrel --pdf <tipo> <id> <arquivo.pdf>`: one document printed into a PDF through the dispatcher, with
// the models of the settings file, and no window. A template author checks a template against the live
// database with it, and a script archives documents. It writes no print status.
struct PedidoPdf {
    QString tipo;     // as typed: a kind code (OR, GR, NF) or its name in the document filter
    QString id;       // ID_NFVENDA as typed
    QString arquivo;  // the PDF file to write
    QString modelo;   // --template: a template file printed in place of the settings' choice
    LocalConfig config;
    QString pastaPrograma;
    int tempoConexao = 10;
};

// Exit statuses, for scripts.
enum SaidaPdf : int {
    kPdfGravado = 0,
    kPdfFalhou = 1,           // anything else: a database error, a report that cannot be prepared
    kPdfUsoErrado = 2,        // a kind or an identifier that is not one
    kPdfSemConexao = 3,       // the database cannot be reached with the settings file
    kPdfSemDocumento = 4,     // no such document
    kPdfModeloInvalido = 5,   // no template: unreadable, not a template, or none in the settings
    kPdfArquivoInvalido = 6,  // the PDF file cannot be written
};

// The kind code of a kind as typed ("nf", "Pedido", "condicional"...); nothing when it is none.
std::optional<QString> fimDoTipo(const QString& tipo);
// The kinds for --help.
QString tiposAceitos();

// Runs it: the outcome goes to standard output, every failure to standard error, never the password.
int imprimirEmPdf(const PedidoPdf& pedido);

}  // namespace app
