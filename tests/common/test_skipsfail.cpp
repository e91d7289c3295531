/*
 * Runs the skipping test program as a child process under three settings of VESTREL_SKIPS_FAIL and
 * checks its exit and its log. Unset and "0" leave the skip a pass, and "1" turns it into a
 * failure. Each case starts from the system environment with the variable removed, so a value set
 * on the machine running these tests cannot leak in.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <ostream>

namespace {

struct SkipCase {
    const char* name;
    const char* skipsFail;  // the variable's value; nullptr leaves it unset
    bool passes;
    const char* verdict;  // GoogleTest's mark on the test's last line
};

// Names a case by its name field in GoogleTest's messages instead of printing the struct's bytes.
void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }

class SkipRule : public testing::TestWithParam<SkipCase> {};

TEST_P(SkipRule, ASkipPassesOnlyWhereSkipsMayPass) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("VESTREL_SKIPS_FAIL"));
    if (GetParam().skipsFail) environment.insert(QStringLiteral("VESTREL_SKIPS_FAIL"), GetParam().skipsFail);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(VESTREL_SKIPPING_TEST), {});
    // A minute bounds a hung child, and the assertion stops the test there rather than judging
    // partial output.
    ASSERT_TRUE(program.waitForFinished(60'000));
    const QString output = QString::fromUtf8(program.readAll());

    EXPECT_EQ(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0, GetParam().passes)
        << output.toStdString();
    EXPECT_TRUE(output.contains(QString::fromLatin1(GetParam().verdict) + QStringLiteral(" Skipping.WithoutTheToolItNeeds")))
        << output.toStdString();
    // Whichever way it ends, the log says why it skipped.
    EXPECT_TRUE(output.contains(QStringLiteral("sometool is not installed"))) << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Environment, SkipRule,
                         testing::Values(SkipCase{"unset", nullptr, true, "[  SKIPPED ]"},
                                         SkipCase{"zero", "0", true, "[  SKIPPED ]"},
                                         SkipCase{"set", "1", false, "[  FAILED  ]"}),
                         [](const testing::TestParamInfo<SkipCase>& c) { return std::string(c.param.name); });

}  // namespace
