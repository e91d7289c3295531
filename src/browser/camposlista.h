#pragma once

#include <span>

namespace db {
class DataSet;
}

namespace browser {

// One field of a list as its grid shows it. Tables of these stay constant in each list's unit.
struct CampoLista {
    const char* nome;
    const char* titulo = "";  // UTF-8; empty: the grid shows the field's name
    int largura = 0;          // characters; 0 lets the grid size the column from its title and contents
    bool visivel = true;
    bool dinheiro = false;  // shown in the regional currency format
};

// Declares the fields in the grid's order, with their titles, widths, visibility and formats.
void declararCampos(db::DataSet& dados, std::span<const CampoLista> campos);

}  // namespace browser
