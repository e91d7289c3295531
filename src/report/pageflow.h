#pragma once

#include <cstddef>
#include <vector>

namespace report {

// Where bands go down the sheets of a report: band heights in, positions and sheet breaks out. It knows
// nothing of what a band holds; the layout measures a band, asks whether it needs a new sheet, starts
// one when told, and places the band where this says. Pixels from the sheet's top edge.
class PageFlow {
public:
    // A new sheet whose bands run from `top` down to `bottom` (the bottom margin less the page footers;
    // an endless page has no bottom). Nothing stands on it yet.
    void startSheet(double top, double bottom);
    // The sheet already holds what an earlier page of the report left on it.
    void continueSheet() { empty_ = false; }

    // Whether a band of `height` goes on a new sheet: it asks for a sheet of its own, or it does not fit
    // in what is left. Never while nothing stands on the sheet: a band taller than a whole sheet goes on
    // anyway, cut by the paper, rather than pushing sheet after sheet.
    bool needsNewSheet(double height, bool startNewPage) const;

    // Places a band of `height` at the cursor and returns its top. What a sheet opens with (page
    // headers, the report title, headers printed again) leaves it counting as empty, so the first band
    // of data never breaks away from them.
    double place(double height, bool opening = false);

    double cursor() const { return y_; }
    double bottom() const { return bottom_; }
    bool empty() const { return empty_; }

    // Page footers stack upward from `bottomEdge`, the last one lowest: the top of each.
    static std::vector<double> footerTops(double bottomEdge, const std::vector<double>& heights);

private:
    double y_ = 0;
    double bottom_ = 0;
    bool empty_ = true;
};

// The numbers of the sheets of a report: Page# counts up from 1, and starts again at 1 on a sheet that
// a group resetting the numbers opens; TotalPages# is the count of the sheets of a sheet's own run.
class PageNumbers {
public:
    void clear() { numbers_.clear(), restart_ = false; }
    // The next sheet starts the numbers again, if it starts before `keepNumbering`.
    void restartAtNextSheet() { restart_ = true; }
    void keepNumbering() { restart_ = false; }
    // A new sheet: its number.
    int startSheet();
    // Sheets taken back (a page that prints nothing when it has no data), from `sheet` on.
    void dropSheetsFrom(std::size_t sheet);
    // The number of the last sheet started; 0 before the first.
    int current() const { return numbers_.empty() ? 0 : numbers_.back(); }
    // For each sheet, the number of the last sheet of its run.
    std::vector<int> totals() const;

private:
    std::vector<int> numbers_;
    bool restart_ = false;
};

}  // namespace report
