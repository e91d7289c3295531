// The stored indexing filter and the item it selects.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/filtroindexado.h"

namespace {

// One case: the text saved as the filter, the item it should select, and a name for the test. The
// invalid-input suite ignores the item.
struct Caso {
    const char* nome;
    const char* salvo;
    int item;
};

class ItemFiltroIndexado : public testing::TestWithParam<Caso> {};

// From the cases below: empty and "0" give 0, any positive number gives 1, even
// 9223372036854775807, a negative gives -1, and a leading plus sign is accepted.
TEST_P(ItemFiltroIndexado, SelectsTheItem) {
    EXPECT_EQ(app::itemFiltroIndexado(QString::fromUtf8(GetParam().salvo)), GetParam().item);
}

INSTANTIATE_TEST_SUITE_P(Inicio, ItemFiltroIndexado,
                         testing::Values(Caso{"Empty", "", 0}, Caso{"Zero", "0", 0}, Caso{"One", "1", 1},
                                         Caso{"AboveOne", "7", 1}, Caso{"Huge", "9223372036854775807", 1},
                                         Caso{"Negative", "-5", -1}, Caso{"PlusSign", "+1", 1}),
                         [](const testing::TestParamInfo<Caso>& caso) { return std::string(caso.param.nome); });

class FiltroInvalido : public testing::TestWithParam<Caso> {};

// Reaching FAIL means no exception came out. Only std::runtime_error is caught, so any other
// exception type ends the test as uncaught.
TEST_P(FiltroInvalido, FailsWithTheConversionMessage) {
    const QString salvo = QString::fromUtf8(GetParam().salvo);
    try {
        app::itemFiltroIndexado(salvo);
        FAIL() << "no error for " << GetParam().salvo;
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("'%1' is not a valid integer value").arg(salvo));
    }
}

// "99999999999999999999" lies past the 64-bit range, so it must fail rather than count as a large
// positive.
INSTANTIATE_TEST_SUITE_P(Inicio, FiltroInvalido,
                         testing::Values(Caso{"Letters", "abc", 0}, Caso{"Decimal", "1.0", 0},
                                         Caso{"Trailing", "1a", 0}, Caso{"Hex", "0x1", 0},
                                         Caso{"BeyondSixtyFourBits", "99999999999999999999", 0},
                                         Caso{"Accented", "não", 0}),
                         [](const testing::TestParamInfo<Caso>& caso) { return std::string(caso.param.nome); });

}  // namespace
