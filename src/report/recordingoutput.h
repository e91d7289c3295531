#pragma once

#include "report/output.h"

namespace report {

// Keeps the pages it is given, so tests can see what would have been printed.
class RecordingOutput : public Output {
public:
    void write(const PreparedPages& pages) override;

    const PreparedPages& pages() const { return pages_; }
    int jobs() const { return jobs_; }

private:
    PreparedPages pages_;
    int jobs_ = 0;
};

}  // namespace report
