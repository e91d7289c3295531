/*
 * Each write replaces the kept pages and counts another job.
 */
#include "report/recordingoutput.h"

namespace report {

void RecordingOutput::write(const PreparedPages& pages) {
    pages_ = pages;
    ++jobs_;
}

}  // namespace report
