/*
 * Describes a small dialog with two report header lines and a tax-year spin box, and runs it as
 * the FILTERREPORT procedure. The window description is built once from kShownTaxYears, and
 * another function builds it for any other year list. FilterReportWindow binds the controls'
 * variable names to globals and pairs the OK and Cancel buttons with response codes. On opening,
 * the year is set from G_TAXYEAR and the resizer is installed. Accepting with OK runs
 * UpdateComponents, prints the report and refreshes the window, and FILTERREPORT stores the
 * procedure's result in ThreadResponse.
 */
#include "report/filter/filter_report.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "common/program/program_globals.h"
#include "common/calculator_variables.h"
#include "common/globals.h"
#include "platform/runtime/binding.h"
#include "platform/runtime/runtime.h"
#include "report/print/print_report.h"

namespace quorva {
namespace {

constexpr std::string_view kProcedureName = "FILTERREPORT";
constexpr std::string_view kPlacementSection = "FILTERREPORT";
// These are the response codes paired with ?OK and ?CANCEL in the frame's button table.
constexpr std::uint8_t kCompleted = 1;
constexpr std::uint8_t kCancelled = 2;

rt::ControlDescription Button(std::string name, std::string text, std::string icon, std::string tooltip,
                              std::string message, rt::Rect at)
{
    rt::ControlDescription c;
    c.name = std::move(name);
    c.kind = rt::ControlKind::Button;
    c.text = std::move(text);
    c.icon = std::move(icon);
    c.tooltip = std::move(tooltip);
    c.message = std::move(message);
    c.at = at;
    return c;
}

// The header lines have no prompt of their own (the group box's caption
// stands over both): their names tell them apart for a screen reader.
rt::ControlDescription HeaderEntry(std::string name, std::string variable, rt::Rect at, std::string accessible_name)
{
    rt::ControlDescription c;
    c.name = std::move(name);
    c.accessible_name = std::move(accessible_name);
    c.kind = rt::ControlKind::Entry;
    c.picture = "s255";
    c.variable = std::move(variable);
    c.at = at;
    return c;
}

rt::WindowDescription QuickWindow(const TaxYearColumns& years)
{
    rt::WindowDescription d;
    d.name = "P18$QUICKWINDOW";
    d.title = "Window";
    d.width = 292;
    d.height = 90;
    d.font = {.name = "Arial", .size = 10};
    d.centered = true;
    d.gray = true;
    d.resizable = true;
    d.system_menu = true;
    d.help = "FILTERREPORT";

    rt::ControlDescription panel;
    panel.name = "?PANEL1";
    panel.kind = rt::ControlKind::Panel;
    panel.at = {93, 4, 107, 20};

    rt::ControlDescription group;
    group.name = "?GROUP1";
    group.kind = rt::ControlKind::Group;
    group.text = "Report Header";
    group.at = {5, 26, 283, 40};

    rt::ControlDescription prompt;
    prompt.name = "?G:REPORTYEAR:PROMPT";
    prompt.kind = rt::ControlKind::Prompt;
    prompt.text = "Tax Year :";
    prompt.at = {107, 10, rt::AutoSize, rt::AutoSize};

    rt::ControlDescription year;
    year.name = "?G:REPORTYEAR";
    year.kind = rt::ControlKind::Spin;
    year.picture = "N04";
    year.variable = "G:REPORTYEAR";
    year.at = {146, 9, 38, 10};
    // The list must be non-empty and run newest first: {2024, 2023, 2022} gives a range of 2022 to
    // 2024.
    year.range_low = std::to_string(years.back()); // the oldest shown year
    year.range_high = std::to_string(years.front());
    year.step = "1";

    d.controls = {
        Button("?OK", "&OK", "WAOK.ICO", "Accept Operation", "Accept operation", {93, 70, 49, 14}),
        Button("?CANCEL", "&Cancel", "WACANCEL.ICO", "Cancel Operation", "Cancel Operation", {150, 70, 49, 14}),
        panel,
        group,
        HeaderEntry("?G:HEADER1", "G:HEADER1", {11, 36, 270, 10}, "Header line 1"),
        HeaderEntry("?G:HEADER2", "G:HEADER2", {11, 49, 270, 10}, "Header line 2"),
        prompt,
        year,
    };
    return d;
}

} // namespace

// The procedure's frame is built from this description. P18_QUICKWINDOWOfYears builds the same
// window for another year list and leaves this one unchanged.
const rt::WindowDescription P18_QUICKWINDOW = QuickWindow(kShownTaxYears);

rt::WindowDescription P18_QUICKWINDOWOfYears(const TaxYearColumns& years) { return QuickWindow(years); }

void FILTERREPORT()
{
    FilterReportWindow controller;
    // The procedure's result is narrowed to a byte before it is stored.
    ThreadResponse = static_cast<std::uint8_t>(controller.RunProcedure());
}

// The keys of the variable table must match the variable names given to the controls in
// QuickWindow, "G:HEADER1", "G:HEADER2" and "G:REPORTYEAR".
FilterReportWindow::FilterReportWindow()
    : ProcedureFrame({.procedure = kProcedureName,
                      .errors = &ProgramErrorReporter,
                      .first_field = "?OK",
                      .buttons = {{"?OK", kCompleted}, {"?CANCEL", kCancelled}},
                      .settings = &ProgramSettings,
                      .placement_section = kPlacementSection},
                     P18_QUICKWINDOW,
                     rt::VariableTable({{"G:HEADER1", rt::Bind(&G_HEADER1)},
                                        {"G:HEADER2", rt::Bind(&G_HEADER2)},
                                        {"G:REPORTYEAR", rt::Bind(&G_REPORTYEAR)}}))
{
}

// The toolbar is handed to the controller before the window opens.
void FilterReportWindow::BeforeOpening() { WindowControllerSetToolbar(toolbar_); }

// After opening: the year set afresh, then the resizer (strategy 2 with the
// design size as the minimum, then the control defaults). The frame then
// restores the placement and lets the resizer place the controls for it.
void FilterReportWindow::AfterOpening()
{
    // Each opening recomputes the year from the text of G_TAXYEAR, which discards any value left
    // in the spin box from earlier.
    G_REPORTYEAR = TaxYearOfText(G_TAXYEAR.view());
    resizer_.LayoutResizerSetup(rt::LayoutResizer::KeepLayout, /*minimum_size=*/true, /*maximum_size=*/false);
    resizer_.LayoutResizerApplyControlDefaults();
    WindowControllerSetResizer(resizer_);
}

int FilterReportWindow::OnAccepted()
{
    const int level = WindowController::OnAccepted();
    // The base handler runs first for every accepted control. Only OK goes on to update and print,
    // and the base handler's level is returned unchanged either way.
    if (rt::AcceptedControl() == control("?OK")) {
        UpdateComponents();
        PRINTREPORT();
        // The window is refreshed after printing.
        RefreshWindow(0);
    }
    return level;
}

} // namespace quorva
