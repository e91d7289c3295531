#pragma once

#include "report/output.h"

#include <QString>

namespace report {

// Writes the pages into a PDF file, each sheet with its own paper size.
class PdfOutput : public Output {
public:
    explicit PdfOutput(QString path) : path_(std::move(path)) {}
    void write(const PreparedPages& pages) override;

    QString path() const { return path_; }
    void setTitle(const QString& title) { title_ = title; }

private:
    QString path_;
    QString title_;
};

}  // namespace report
