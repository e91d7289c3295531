#pragma once

#include "report/preparedpages.h"

namespace report {

// Where prepared pages go: a printer, a PDF file, or a recorder in tests.
class Output {
public:
    virtual ~Output() = default;
    virtual void write(const PreparedPages& pages) = 0;
};

}  // namespace report
