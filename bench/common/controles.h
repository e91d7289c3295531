#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTableView>
#include <cstdio>
#include <cstdlib>

#include "browser/ui/datasetmodel.h"
#include "db/dataset.h"

namespace benchsupport {

// The control of the main window named `nome`, as an operator finds it on screen. A benchmark that
// misses it, or finds two, stops saying which: its figures would measure something else.
template <typename T>
T* controle(QObject& janela, const char* nome) {
    const QList<T*> achados = janela.findChildren<T*>(QString::fromLatin1(nome));
    if (achados.size() == 1) return achados.first();
    std::fprintf(stderr, "%s control named %s\n", achados.isEmpty() ? "no" : "more than one", nome);
    std::abort();
}

// A grid's model and the list it shows (DBGrid1 the documents, DBGrid4 the product look-up, ...).
inline browser::DataSetModel* modeloDaGrade(QObject& janela, const char* grade) {
    auto* modelo = qobject_cast<browser::DataSetModel*>(controle<QTableView>(janela, grade)->model());
    if (!modelo) {
        std::fprintf(stderr, "%s shows no list\n", grade);
        std::abort();
    }
    return modelo;
}

inline db::DataSet* listaDaGrade(QObject& janela, const char* grade) {
    return &modeloDaGrade(janela, grade)->dataSet();
}

}  // namespace benchsupport
