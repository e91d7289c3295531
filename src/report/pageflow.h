#pragma once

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

}  // namespace report
