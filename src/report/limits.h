#pragma once

#include <QtGlobal>

namespace report::limits {

// Bounds that no real template reaches, so that a damaged or hostile one cannot take the workstation's
// memory and minutes: loading or preparing stops with an Error that names the bound.

// Objects in one band, or straight on one page: laying them out compares them pairwise.
inline constexpr int kObjectsPerBand = 5000;
// Sheets of one report.
inline constexpr int kPages = 5000;
// Objects placed on all the sheets of one report.
inline constexpr qsizetype kObjectsPlaced = 200000;
// Characters of one text once its expressions are filled in, and of all the texts of one report:
// measuring and drawing long texts is what takes the time.
inline constexpr qsizetype kTextLength = 100000;
inline constexpr qint64 kTextInReport = 5000000;
// What the prepared sheets take in memory, as the engine estimates it.
inline constexpr qint64 kPreparedBytes = 128LL * 1024 * 1024;

// These two do not stop a report; the preparation says where they cut it.
// Rows of a data band that repeats RowCount times without a data set.
inline constexpr int kRowCount = 100000;
// Child bands printed one after another (a chain whose last band names the first goes round).
inline constexpr int kChildChain = 16;

}  // namespace report::limits
