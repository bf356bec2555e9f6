#pragma once
// A small report in the shape of the tax details page, for the printing
// tests: two centred header lines, a grey bar with a centred bold title,
// labelled amounts right-aligned through "n-18.2", rules, and a footer rule.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/fixed_string.h"
#include "platform/decimal/decimal.h"
#include "platform/report_engine/report.h"

namespace sample {

struct Values {
    rt::FixedString<255> header1;
    rt::FixedString<255> header2;
    rt::Money13 salary;
    rt::Money13 paye;
};

// Body area, bar and field positions, in mil on the page.
inline constexpr rt::report::Rect kBody{177, 1062, 7854, 9781};
inline constexpr rt::report::Rect kBar{115, 21, 7562, 240};          // in the detail band
inline constexpr rt::report::Rect kSalaryField{1917, 937, 1390, 201}; // in the detail band
inline constexpr int kDetailHeight = 4948;

rt::report::ReportLayout Layout(Values& values);

// Runs the report with `bands` detail bands; each band takes a page of its own.
std::vector<rt::report::Page> Pages(Values& values, int bands = 1);

} // namespace sample
