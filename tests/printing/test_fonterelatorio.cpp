// Amounts read from the database reach the templates as exact decimals and print rounded half away
// from zero; only floating point columns stay doubles.
#include <gtest/gtest.h>

#include "db/connection.h"
#include "db/dataset.h"
#include "db/transaction.h"
#include "printing/fonterelatorio.h"
#include "printingtestutil.h"
#include "report/decimal.h"
#include "report/report.h"
#include "testdatabase.h"

namespace {

using testutil::kPtBr;

// The Valor cell formats the decimal column with %2.2n, and the Real cell formats the double
// through FormatFloat. The footer's Soma adds VALOR over the Linhas band.
const char* kValores = R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport Version="6.4.1">
  <TfrxReportPage Name="Page1" PaperWidth="210" PaperHeight="297" PaperSize="9">
    <TfrxMasterData Name="Linhas" Top="40" Width="700" Height="20" DataSetName="valores">
      <TfrxMemoView Name="Valor" Width="100" Height="18" DisplayFormat.Kind="fkNumeric" DisplayFormat.FormatStr="%2.2n" Text="[valores.&#34;VALOR&#34;]"/>
      <TfrxMemoView Name="Real" Left="100" Width="100" Height="18" Text="[FormatFloat('#,##0.00', &#60;valores.&#34;FLUTUANTE&#34;&#62;)]"/>
    </TfrxMasterData>
    <TfrxFooter Name="Rodape" Top="80" Width="700" Height="20">
      <TfrxMemoView Name="Soma" Width="100" Height="18" Text="[SUM(&#60;valores.&#34;VALOR&#34;&#62;, Linhas) #n%2.2n]"/>
    </TfrxFooter>
  </TfrxReportPage>
</TfrxReport>)";

// Preparing measures text: the GUI application comes from the binary's global test environment.
class FonteRelatorioTest : public testing::Test {
protected:
    void SetUp() override {
        // Each test gets a new copy of the fixture database; the data set below runs in this
        // transaction.
        banco_.configure({testsupport::freshNorvoDatabase(), QStringLiteral("SYSDBA"), QStringLiteral("x"), {}});
    }

    db::Connection banco_;
    // Declared after banco_, so it is built after its connection and destroyed before it.
    db::Transaction tr_{banco_, db::Transaction::Kind::ReadCommittedNoWait};
};

TEST_F(FonteRelatorioTest, NumericAmountsPrintRoundedHalfAwayFromZero) {
    db::DataSet valores(tr_);
    // Five rows, each a value halfway between two cents at the third decimal, once as
    // numeric(18,4) and once as double. The last row is null, to check what an empty value prints.
    valores.setSql(QStringLiteral(
        "select cast(2.005 as numeric(18,4)) as valor, cast(2.005 as double precision) as flutuante from rdb$database "
        "union all select cast(2.675 as numeric(18,4)), cast(2.675 as double precision) from rdb$database "
        "union all select cast(1.015 as numeric(18,4)), cast(1.015 as double precision) from rdb$database "
        "union all select cast(0.115 as numeric(18,4)), cast(0.115 as double precision) from rdb$database "
        "union all select cast(null as numeric(18,4)), cast(null as double precision) from rdb$database"));
    valores.open();
    ASSERT_EQ(valores.rowCount(), 5);
    // The source wraps the opened data set; it is what the template reads from, so the typed
    // values below are checked through it.
    printing::FonteRelatorio fonte(valores);
    EXPECT_EQ(fonte.value(0, 0).typeId(), qMetaTypeId<report::Decimal>());
    // Numeric(18,4) is held as an integer number of ten-thousandths: 2.005 × 10000 = 20050.
    EXPECT_EQ(fonte.value(0, 0).value<report::Decimal>().units(), 20050);
    EXPECT_EQ(fonte.value(0, 1).typeId(), QMetaType::Double);
    // A null numeric gives an invalid QVariant, which the Valor cell prints as empty text.
    EXPECT_FALSE(fonte.value(4, 0).isValid());

    report::Report relatorio;
    relatorio.setLocale(kPtBr);
    relatorio.loadFromData(kValores, QStringLiteral("valores.fr3"));
    relatorio.registerDataSource(QStringLiteral("valores"), &fonte);
    relatorio.prepare();
    ASSERT_EQ(relatorio.preparedPages().size(), 1u);
    QStringList valor, real;
    for (const report::TextItem* t : relatorio.preparedPages()[0].texts()) {
        if (t->objectName == "Valor") valor << t->text;
        if (t->objectName == "Real") real << t->text;
    }
    // Each value rounds up at the half under pt-BR formatting: 2.005 → 2,01, 2.675 → 2,68.
    // FormatFloat of the null double prints 0,00 where the decimal column prints nothing.
    EXPECT_EQ(valor, (QStringList{"2,01", "2,68", "1,02", "0,12", ""}));
    EXPECT_EQ(real, (QStringList{"2,01", "2,68", "1,02", "0,12", "0,00"}));
    // The sum is taken over the exact values: 2.005 + 2.675 + 1.015 + 0.115 = 5.810, which prints
    // 5,81. Adding the printed figures would give 5,83; the null row adds nothing.
    EXPECT_EQ(relatorio.preparedPages()[0].findObject("Soma")->text, "5,81");
}

}  // namespace
