#pragma once

#include "report/objects.h"

namespace report {

enum class BandKind {
    ReportTitle,
    PageHeader,
    Header,
    GroupHeader,
    MasterData,
    DetailData,
    SubdetailData,
    DataBand4,
    DataBand5,
    DataBand6,
    Footer,
    GroupFooter,
    ReportSummary,
    PageFooter,
    Child,
};

class Band : public Object {
public:
    explicit Band(BandKind kind) : Object(ObjectKind::Band), bandKind(kind) {}

    bool isDataBand() const;
    int dataLevel() const;  // 1 for the master, up to 6; 0 for bands that are not data bands

    BandKind bandKind;
    QString dataSetName;  // data bands
    int rowCount = 1;     // data bands without a data set repeat this many times
    bool hasRowCount = false;
    QString condition;  // group headers
    QString filter;     // data bands: rows for which it is false are not printed
    QString childName;  // the TfrxChild printed right after this band
    bool stretched = false;
    bool startNewPage = false;
    bool printOnFirstPage = true;   // page headers
    bool reprintOnNewPage = false;  // headers and group headers
    bool printIfDetailEmpty = false;
    bool resetPageNumbers = false;  // group headers: each group numbers its sheets from 1

    std::vector<std::unique_ptr<Object>> objects;
};

}  // namespace report
