#pragma once

#include <QIcon>

namespace app {

// The pictures of the window's buttons, drawn once at 32 x 32.
enum class Figura {
    Pesquisar,
    Atualizar,
    Visualizar,
    Imprimir,
    Marcar,
    Desmarcar,
    MarcarTodos,
    DesmarcarTodos,
    Indexar,
    Apagar
};

QIcon icone(Figura figura);

}  // namespace app
