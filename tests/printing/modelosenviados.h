#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <ostream>

namespace testutil {

// One shipped template file and what its pages hold.
struct CasoModelo {
    const char* nome;
    const char* arquivo;
    bool orcamento;  // reads fRelDbOrc (kind "OR") instead of fRelNfSaida
    int vias;        // copies of the document: a duplicated template prints it twice
};

// Every template file of both model tables.
extern const std::array<CasoModelo, 26> kModelos;

// Names the case in test output.
inline void PrintTo(const CasoModelo& caso, std::ostream* os) {
    *os << caso.arquivo;
}

// The file under the source tree's rel/.
QString caminhoModelo(const char* arquivo);

// The look-up columns that both document queries carry, in the program's order.
extern const QStringList kLookups;

// A small PNG picture, as the shop's LOGO column holds one.
QByteArray logotipoPng();

// Preparing a report measures text, which needs a GUI application; on the offscreen platform, it is
// created once and kept until the process ends.
void garantirAplicacaoGui();

}  // namespace testutil
