#include "report/pageflow.h"

namespace report {
namespace {

// Positions are sums of decimal pixel sizes: a band that fits to the hundredth of a pixel fits.
constexpr double kTolerance = 0.01;

}  // namespace

void PageFlow::startSheet(double top, double bottom) {
    y_ = top;
    bottom_ = bottom;
    empty_ = true;
}

bool PageFlow::needsNewSheet(double height, bool startNewPage) const {
    if (empty_) return false;
    return startNewPage || y_ + height > bottom_ + kTolerance;
}

double PageFlow::place(double height, bool opening) {
    const double top = y_;
    y_ += height;
    if (!opening) empty_ = false;
    return top;
}

std::vector<double> PageFlow::footerTops(double bottomEdge, const std::vector<double>& heights) {
    double total = 0;
    for (double h : heights) total += h;
    std::vector<double> tops;
    tops.reserve(heights.size());
    double y = bottomEdge - total;
    for (double h : heights) {
        tops.push_back(y);
        y += h;
    }
    return tops;
}

int PageNumbers::startSheet() {
    const int number = restart_ || numbers_.empty() ? 1 : numbers_.back() + 1;
    restart_ = false;
    numbers_.push_back(number);
    return number;
}

void PageNumbers::dropSheetsFrom(std::size_t sheet) {
    if (sheet < numbers_.size()) numbers_.resize(sheet);
}

std::vector<int> PageNumbers::totals() const {
    std::vector<int> out(numbers_.size());
    // From the last sheet back: a run ends where the next sheet starts again at 1.
    for (std::size_t i = numbers_.size(); i-- > 0;)
        out[i] = i + 1 == numbers_.size() || numbers_[i + 1] == 1 ? numbers_[i] : out[i + 1];
    return out;
}

}  // namespace report
