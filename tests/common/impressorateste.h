#pragma once

#include <QList>
#include <QString>
#include <memory>

class QProcess;
class QTemporaryDir;

namespace testsupport {

// A print system of the test's own: a CUPS daemon on a private socket with one printer, "PDF", the
// default, whose every job stays in the spool with the document the program sent (a PDF) and the name it
// gave the job. The machine's own print system, if any, is never touched.
class ImpressoraTeste {
public:
    struct Trabalho {
        int id = 0;
        QString nome;       // the job's name in the queue
        QString documento;  // path of the document as the program sent it
    };

    // Points this process's print client at the private socket: call it before the process looks for a
    // printer for the first time. Until an ImpressoraTeste starts, the process sees no printer at all.
    static void apontarCliente();
    // False when the daemon is not installed (package cups-daemon).
    static bool disponivel();

    // Starts the daemon with an empty queue; throws std::runtime_error when it does not come up.
    ImpressoraTeste();
    // Stops it: the process sees no printer again.
    ~ImpressoraTeste();
    ImpressoraTeste(const ImpressoraTeste&) = delete;
    ImpressoraTeste& operator=(const ImpressoraTeste&) = delete;

    // Every job received so far, in the order received.
    QList<Trabalho> trabalhos() const;
    // The text of a job's document (pdftotext).
    static QString texto(const Trabalho& trabalho);

private:
    std::unique_ptr<QTemporaryDir> pasta_;
    std::unique_ptr<QProcess> cupsd_;
};

}  // namespace testsupport
