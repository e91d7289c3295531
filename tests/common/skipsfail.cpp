// Linked into every test program. A test that skips says the machine lacks something it needs (a tool,
// a print system) or has something in its way (a printer of its own). On a developer's machine that is a
// fair answer; where VESTREL_SKIPS_FAIL is set (CI, which installs everything the tests need) the skip
// fails the test, so a missing install step cannot pass for a green run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

class SkipsFail : public testing::EmptyTestEventListener {
    // Not in OnTestPartResult: GoogleTest holds its lock while it reports a result, and a failure added
    // there would wait on it forever. The end of a test comes to the listeners appended last first, so
    // the failure is added before the default printer says how the test ended.
    void OnTestEnd(const testing::TestInfo& test) override {
        const testing::TestResult& result = *test.result();
        for (int i = 0; i < result.total_part_count(); ++i) {
            const testing::TestPartResult& part = result.GetTestPartResult(i);
            if (!part.skipped()) continue;
            ADD_FAILURE_AT(part.file_name() ? part.file_name() : "(unknown)", part.line_number())
                << "skipped, and VESTREL_SKIPS_FAIL is set: " << part.message();
        }
    }
};

bool skipsFail() {
    const char* value = std::getenv("VESTREL_SKIPS_FAIL");
    return value && *value && std::strcmp(value, "0") != 0;
}

[[maybe_unused]] const bool installed = [] {
    if (skipsFail()) testing::UnitTest::GetInstance()->listeners().Append(new SkipsFail);
    return true;
}();

}  // namespace
