#pragma once

#include <gtest/gtest.h>

#include <QLocale>
#include <QString>

#include <string>

#include "printing/money.h"

namespace testutil {

// The shop's locale: Brazilian Portuguese, as the printed documents read.
inline const QLocale kPtBr(QLocale::Portuguese, QLocale::Brazil);

// "1234.5" or "-0.005" read exactly as money, so cases stay readable and free of floating point.
printing::Money dinheiro(const char* texto);

// Names a table case after its `nome` field, so a failing case reads as what it shows.
struct NomeDoCaso {
    template <class Caso>
    std::string operator()(const ::testing::TestParamInfo<Caso>& caso) const {
        return caso.param.nome;
    }
};

}  // namespace testutil
