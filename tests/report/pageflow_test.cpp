// The page flow alone: band heights in, sheets and positions out. Every sheet in these cases has its
// room for bands from 10 px (the top margin) down to 100 px (the bottom margin less the page footers),
// so 90 px of bands fit on one sheet.
#include "report/pageflow.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

using namespace report;

namespace {

constexpr double kTop = 10;
constexpr double kBottom = 100;

struct FlowBand {
    double height;
    bool startNewPage = false;
    bool opening = false;  // what a sheet opens with: page header, title, headers printed again
};

struct Placed {
    int sheet;
    double top;
    bool operator==(const Placed& o) const { return sheet == o.sheet && std::abs(top - o.top) < 1e-9; }
};

void PrintTo(const Placed& p, std::ostream* os) {
    *os << "sheet " << p.sheet << " at " << p.top;
}

struct FlowCase {
    const char* name;
    std::vector<FlowBand> bands;
    std::vector<Placed> expected;
    double bottom = kBottom;
};

class PageFlowTest : public ::testing::TestWithParam<FlowCase> {};

// The layout's own loop: ask, start a sheet when told, place.
TEST_P(PageFlowTest, PlacesBandsAndBreaksSheets) {
    PageFlow flow;
    int sheet = 0;
    flow.startSheet(kTop, GetParam().bottom);
    std::vector<Placed> placed;
    for (const FlowBand& b : GetParam().bands) {
        if (!b.opening && flow.needsNewSheet(b.height, b.startNewPage)) {
            ++sheet;
            flow.startSheet(kTop, GetParam().bottom);
        }
        placed.push_back({sheet, flow.place(b.height, b.opening)});
    }
    EXPECT_EQ(placed, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PageFlowTest,
    ::testing::Values(
        // Each band stands right under the one before: 10, then 10 + 30, then 40 + 30.
        FlowCase{"BandsStackFromTheTopMargin", {{30}, {30}, {20}}, {{0, 10}, {0, 40}, {0, 70}}},
        // Three bands of 30 fill the 90 px to the pixel (70 + 30 = 100); the fourth goes to sheet 1,
        // at its top margin.
        FlowCase{"ABandThatEndsOnTheBottomFitsTheNextMovesWhole",
                 {{30}, {30}, {30}, {30}},
                 {{0, 10}, {0, 40}, {0, 70}, {1, 10}}},
        // 80 + 20.005 ends 0.005 px past the bottom, within the hundredth of a pixel that sums of
        // decimal sizes may stray; 80 + 20.02 does not fit.
        FlowCase{"AHundredthOfAPixelIsForgiven", {{70}, {20.005}}, {{0, 10}, {0, 80}}},
        FlowCase{"MoreThanAHundredthIsNot", {{70}, {20.02}}, {{0, 10}, {1, 10}}},
        // A band taller than a whole sheet goes on the empty sheet it meets (cut by the paper) rather
        // than pushing sheet after sheet; the next band then starts sheet 1.
        FlowCase{"ABandTallerThanASheetStaysOnAnEmptyOne", {{200}, {10}}, {{0, 10}, {1, 10}}},
        // A page header of 20 opens the sheet: the band of 85 after it overflows (30 + 85 > 100), but
        // moving it would only repeat the header on an equally empty sheet, so it stays at 30.
        FlowCase{"WhatASheetOpensWithLeavesItEmpty", {{20, false, true}, {85}}, {{0, 10}, {0, 30}}},
        // Asking for a sheet of its own on a sheet that holds nothing yet starts none.
        FlowCase{"StartNewPageOnAnEmptySheetStaysThere", {{20, true}, {20}}, {{0, 10}, {0, 30}}},
        // After a band of data it does: the band of 10 would fit at 30, and goes to sheet 1 instead.
        FlowCase{"StartNewPageAfterDataStartsASheet", {{20}, {10, true}, {10, true}}, {{0, 10}, {1, 10}, {2, 10}}},
        // A band that opens a new sheet (a header printed again) never breaks, even past the bottom.
        FlowCase{"OpeningBandsNeverBreak", {{80}, {30, false, true}}, {{0, 10}, {0, 90}}},
        // An endless page (a receipt roll) has no bottom: 1000 px bands stay on sheet 0.
        FlowCase{"AnEndlessPageNeverBreaks",
                 {{1000}, {1000}, {1000}},
                 {{0, 10}, {0, 1010}, {0, 2010}},
                 std::numeric_limits<double>::max()}),
    [](const ::testing::TestParamInfo<FlowCase>& c) { return std::string(c.param.name); });

// A sheet that continues what an earlier page left on it counts as holding something: a band that
// does not fit moves on rather than overprinting.
TEST(PageFlow, AContinuedSheetIsNotEmpty) {
    PageFlow flow;
    flow.startSheet(kTop, kBottom);
    flow.place(80, true);
    flow.continueSheet();
    EXPECT_FALSE(flow.empty());
    EXPECT_TRUE(flow.needsNewSheet(20, false));   // 90 + 20 > 100
    EXPECT_FALSE(flow.needsNewSheet(10, false));  // 90 + 10 = 100
}

// Footers stack upward from the bottom edge, the last one lowest: with 20 and 30 px footers above an
// edge at 500, the first starts at 500 - 50 = 450 and the second under it at 470.
TEST(PageFlow, FootersStackUpFromTheBottomEdge) {
    EXPECT_EQ(PageFlow::footerTops(500, {20, 30}), (std::vector<double>{450, 470}));
    EXPECT_EQ(PageFlow::footerTops(500, {}), std::vector<double>{});
}

}  // namespace

namespace {

// Page numbers: each sheet in order, marked where a group that resets the numbers starts it.
struct NumbersCase {
    const char* name;
    std::vector<bool> restarts;  // per sheet: a resetting group opens it
    std::vector<int> numbers;
    std::vector<int> totals;
};

class PageNumbersTest : public ::testing::TestWithParam<NumbersCase> {};

TEST_P(PageNumbersTest, CountAndTotalEachRun) {
    PageNumbers numbers;
    std::vector<int> got;
    for (bool restart : GetParam().restarts) {
        if (restart) numbers.restartAtNextSheet();
        got.push_back(numbers.startSheet());
    }
    EXPECT_EQ(got, GetParam().numbers);
    EXPECT_EQ(numbers.totals(), GetParam().totals);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PageNumbersTest,
    ::testing::Values(
        // Without groups that reset them, sheets count 1 to 3 and each has the total 3.
        NumbersCase{"CountOn", {false, false, false}, {1, 2, 3}, {3, 3, 3}},
        // The first sheet is 1 whether or not a group resets it.
        NumbersCase{"TheFirstSheetIsOneAnyway", {true, false}, {1, 2}, {2, 2}},
        // Groups opening sheets 1 and 3 make runs of 2 and 3 sheets: 1 2 | 1 2 3.
        NumbersCase{"RunsOfTwoAndThree", {true, false, true, false, false}, {1, 2, 1, 2, 3}, {2, 2, 3, 3, 3}},
        // A group of one sheet between two others is "1 of 1".
        NumbersCase{"ARunOfOneSheet", {true, true, true, false}, {1, 1, 1, 2}, {1, 1, 2, 2}}),
    [](const ::testing::TestParamInfo<NumbersCase>& c) { return std::string(c.param.name); });

// A group that starts partway down a sheet keeps the numbering; sheets taken back leave the count.
TEST(PageNumbers, KeepNumberingAndDroppedSheets) {
    PageNumbers numbers;
    numbers.startSheet();
    numbers.restartAtNextSheet();
    numbers.keepNumbering();
    EXPECT_EQ(numbers.startSheet(), 2);
    EXPECT_EQ(numbers.startSheet(), 3);
    numbers.dropSheetsFrom(1);
    EXPECT_EQ(numbers.current(), 1);
    EXPECT_EQ(numbers.startSheet(), 2);
    EXPECT_EQ(numbers.totals(), (std::vector<int>{2, 2}));
}

}  // namespace
