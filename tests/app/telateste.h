#pragma once

#include <QFile>
#include <QSize>
#include <QString>

namespace testsupport {

// A configuration file of the offscreen platform with one screen of `tamanho` at 96 dots per inch, for
// QT_QPA_PLATFORM=offscreen:configfile=<arquivo>. Header-only: every program that runs the window
// tests' main compiles it in.
inline bool escreverTelaOffscreen(const QString& arquivo, const QSize& tamanho) {
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QByteArray json = QStringLiteral(R"({"screens": [{"name": "Tela", "x": 0, "y": 0, "width": %1, )"
                                           R"("height": %2, "logicalDpi": 96}]})")
                                .arg(tamanho.width())
                                .arg(tamanho.height())
                                .toUtf8();
    return f.write(json) == json.size();
}

}  // namespace testsupport
