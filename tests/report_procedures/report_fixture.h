#pragma once
// A process set up as the program leaves it when the calculator's Print has
// run: the error reporter ready, an INI file open in a fresh folder, the
// report table's managers, RPTMEM open through them and filled with one
// record per tax year, G_TAXYEAR "2024", two header lines, and a recording
// print target. Tests then run FILTERREPORT or PRINTREPORT through the
// headless backend.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backends/headless/headless.h"
#include "tests/report_preview/report_test_support.h"

namespace reportprocs {

// The figures of one tax year's record, in cents; each year differs so its
// page can be told from the others'.
struct YearFigures {
    std::int16_t year;
    long long salary, commission, overtime, fringe, bonus, travel, vehicle, pension, retirement, medical,
        taxable, deductions, paye, uif, credit, net;
};

// Hand-picked figures: negative deductions and tax credit to show the minus
// sign, a net income in the hundred millions to fill "n-18.2".
const YearFigures& FiguresOf(std::int16_t year);
// "25,000.00" for 2500000.
std::string Shown(long long cents);

class ReportProcedureTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Empties RPTMEM the way Print does and inserts the records of `years`
    // in that order.
    void Fill(const std::vector<std::int16_t>& years);
    // Acts once, when the print preview is the innermost window.
    void WhenPreviewOpens(std::function<void(rt::HeadlessBackend&)> act);
    // Fails the test when the print preview ever opens.
    void ExpectNoPreview();
    bool preview_opened() const { return *preview_seen_; }

    rt::HeadlessBackend screen;
    std::shared_ptr<reporttest::PrintLog> log;
    std::filesystem::path folder;

private:
    std::shared_ptr<bool> preview_seen_ = std::make_shared<bool>(false);
};

} // namespace reportprocs
