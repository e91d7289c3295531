#pragma once

#include <QString>
#include <memory>

class QWidget;

namespace app {

// A small window that says what start-up is waiting for while the connections attach, so a slow or
// silent server never leaves the operator looking at nothing. It shows on construction and goes away
// with the object.
class AvisoConexao {
public:
    explicit AvisoConexao(const QString& texto);
    ~AvisoConexao();
    AvisoConexao(const AvisoConexao&) = delete;
    AvisoConexao& operator=(const AvisoConexao&) = delete;

private:
    std::unique_ptr<QWidget> janela_;
};

}  // namespace app
