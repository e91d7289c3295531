#include "helpers.h"
#include "report/expressionerror.h"
#include "report/textexpression.h"

#include <gtest/gtest.h>
#include <QDir>

using namespace report;

namespace {

// Every template the program ships must load, and every expression in it must parse: a typo there
// would only show as a blank on an operator's print.
TEST(ShippedTemplates, LoadAndTheirExpressionsParse) {
    const QDir rel(QStringLiteral(VESTREL_SOURCE_DIR "/rel"));
    const QStringList files = rel.entryList({"*.fr3"}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        Report r;
        ASSERT_NO_THROW(r.loadFromFile(rel.filePath(file)));
        ASSERT_FALSE(r.pages().empty());
        // Without data every template still prepares (no rows: at most its fixed bands).
        EXPECT_NO_THROW(r.prepare());
        for (const Page* page : r.pages()) {
            for (const auto& band : page->bands) {
                if (band->bandKind == BandKind::GroupHeader) {
                    EXPECT_NO_THROW(Expression::parse(band->condition)) << band->name.toStdString();
                }
                for (const auto& o : band->objects) {
                    if (o->kind() != ObjectKind::Text) continue;
                    const CompiledText c = compileText(static_cast<const TextObject&>(*o).text());
                    for (const TextPart& p : c.parts) EXPECT_TRUE(p.error.isEmpty()) << p.error.toStdString();
                }
            }
        }
    }
}

}  // namespace
