#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace printing {

// Who asked for a print.
enum class Origem {
    Operador,    // "Imprimir", or a reprint from the history
    Automatica,  // the automatic pass
    Comando,     // `vestrel --pdf`, with no window
};

// One print as the log keeps it: what went out, where, for whom, and what became of it. The history of
// this workstation's prints is read back from these records; Norvo's database knows nothing of it.
struct ImpressaoRegistrada {
    QDateTime quando;   // set when read back; the log stamps the record when it is written
    QString documento;  // "Pedido 2130"
    qint64 id = 0;      // ID_NFVENDA, 0 when the list had no document
    QString fim;        // FIM
    QString modelo;     // the template's file name; empty when the settings chose none
    QString destino;    // the printer, or the PDF file
    int paginas = 0;
    Origem origem = Origem::Operador;
    QString resultado;  // kImpresso, kCancelado, kSemModelo, kSemPaginas or kFalha
    QString erro;       // why it failed, in the words the operator was given (the client's text included)

    bool reimprimivel() const { return id != 0 && !fim.isEmpty(); }
};

inline const QString kImpresso = QStringLiteral("impresso");
inline const QString kCancelado = QStringLiteral("cancelado");
inline const QString kSemModelo = QStringLiteral("sem_modelo");
inline const QString kSemPaginas = QStringLiteral("sem_paginas");
inline const QString kFalha = QStringLiteral("falha");

// Writes the record into the program's log; a log that cannot be written loses it quietly.
void registrarImpressao(const ImpressaoRegistrada& impressao);

// The prints recorded in the log's folder `pasta`, its rotated files included, newest first.
QList<ImpressaoRegistrada> historicoImpressao(const QString& pasta);

// "Operador", "Automática", "Linha de comando".
QString textoOrigem(Origem origem);
// "Impresso", "Cancelado", "Falhou: <why>", and why nothing went out otherwise.
QString textoResultado(const ImpressaoRegistrada& impressao);

}  // namespace printing
