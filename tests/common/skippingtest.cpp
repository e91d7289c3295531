// A program whose one test skips, as a test does on a machine without the tool it needs: the tests of
// the skip rule run it with and without VESTREL_SKIPS_FAIL.
#include <gtest/gtest.h>

TEST(Skipping, WithoutTheToolItNeeds) { GTEST_SKIP() << "sometool is not installed"; }
