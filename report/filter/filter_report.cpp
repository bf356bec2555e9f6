#include "report/filter/filter_report.h"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "common/program/program_globals.h"
#include "common/globals.h"
#include "platform/base/placement.h"
#include "platform/ini/ini_settings.h"
#include "platform/runtime/binding.h"
#include "platform/runtime/runtime.h"
#include "report/print/print_report.h"

namespace quorva {
namespace {

constexpr const char* kProcedureName = "FILTERREPORT";
constexpr const char* kPlacementSection = "FILTERREPORT";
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

rt::ControlDescription HeaderEntry(std::string name, rt::Rect at)
{
    rt::ControlDescription c;
    c.name = std::move(name);
    c.kind = rt::ControlKind::Entry;
    c.picture = "s255";
    c.bound = true;
    c.at = at;
    return c;
}

rt::WindowDescription QuickWindow()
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
    year.bound = true;
    year.at = {146, 9, 38, 10};
    year.range_low = "2022";
    year.range_high = "2024";
    year.step = "1";

    d.controls = {
        Button("?OK", "&OK", "WAOK.ICO", "Accept Operation", "Accept operation", {93, 70, 49, 14}),
        Button("?CANCEL", "&Cancel", "WACANCEL.ICO", "Cancel Operation", "Cancel Operation", {150, 70, 49, 14}),
        panel,
        group,
        HeaderEntry("?G:HEADER1", {11, 36, 270, 10}),
        HeaderEntry("?G:HEADER2", {11, 49, 270, 10}),
        prompt,
        year,
    };
    return d;
}

// The whole-number value of a text, as a 16-bit integer takes it: blanks
// before it are skipped, a sign may lead, digits are read up to the first
// other character (so a fraction is dropped), and no digits give 0. The
// value wraps into 16 bits as a C cast does.
std::int16_t WholeNumberOf(std::string_view text)
{
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) return 0;
    bool negative = false;
    if (text[i] == '-' || text[i] == '+') negative = text[i++] == '-';
    std::uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
    if (negative) value = 0u - value;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFFu));
}

} // namespace

const rt::WindowDescription P18_QUICKWINDOW = QuickWindow();

void FILTERREPORT()
{
    FilterReportCall call;
    call.navigator.FieldNavigatorConstruct();
    call.window = std::make_unique<rt::Window>(
        P18_QUICKWINDOW, std::vector<rt::Binding>{rt::Bind(&G_HEADER1), rt::Bind(&G_HEADER2), rt::Bind(&G_REPORTYEAR)});
    call.controller = std::make_unique<FilterReportWindow>(call);
    call.toolbar = std::make_unique<rt::ToolbarTargetList>();
    call.resizer = std::make_unique<FilterReportResizer>();

    ThreadResponse = static_cast<std::uint8_t>(call.controller->RunProcedure());

    call.resizer.reset();
    call.controller.reset();
    call.toolbar.reset();
    call.window.reset();
    call.navigator.FieldNavigatorDestruct();
}

int FilterReportWindow::Setup() { return FilterReportSetup(*this); }
int FilterReportWindow::Shutdown() { return FilterReportShutdown(*this); }
int FilterReportWindow::OnAccepted() { return FilterReportOnAccepted(*this); }
int FilterReportWindow::OnEvent() { return FilterReportOnEvent(*this); }

int FilterReportSetupHook(FilterReportWindow& /*controller*/) { return rt::LevelGoOn; }

void FilterReportResizerSetup(FilterReportWindow& controller)
{
    FilterReportResizer& resizer = *controller.call().resizer;
    resizer.LayoutResizerSetup(rt::LayoutResizer::KeepLayout, /*minimum_size=*/true, /*maximum_size=*/false);
    resizer.LayoutResizerApplyControlDefaults();
    controller.WindowControllerSetResizer(resizer);
}

int FilterReportSetup(FilterReportWindow& controller)
{
    FilterReportCall& call = controller.call();
    ProgramErrorReporter.track_procedure(kProcedureName, rt::Track::Enter);
    if (int level = controller.WindowController::Setup()) return level;

    controller.FIRSTFIELD = QOK;
    controller.ERRORS = &ProgramErrorReporter;
    controller.WindowControllerSetToolbar(*call.toolbar);
    controller.WindowControllerRegisterButton(QOK, kCompleted);
    controller.WindowControllerRegisterButton(QCANCEL, kCancelled);
    controller.OpenWindow(*call.window);

    // Every opening starts at the newest tax year.
    G_REPORTYEAR = WholeNumberOf(G_TAXYEAR.view());

    FilterReportSetupHook(controller);
    FilterReportResizerSetup(controller);

    rt::WindowPlacement placement;
    if (rt::IniSettingsRestoreWindow(ProgramSettings, kPlacementSection, placement))
        call.window->set_placement(placement);
    call.resizer->LayoutResizerResizeNow();

    controller.RegisterAlertKeys();
    call.navigator.FieldNavigatorPrepareControls(0);
    return rt::LevelGoOn;
}

int FilterReportShutdown(FilterReportWindow& controller)
{
    if (int level = controller.WindowController::Shutdown()) return level;
    if (controller.OPENED)
        rt::IniSettingsSaveWindow(ProgramSettings, kPlacementSection, controller.call().window->placement());
    ProgramErrorReporter.track_procedure(kProcedureName, rt::Track::Leave);
    return rt::LevelGoOn;
}

int FilterReportOnAccepted(FilterReportWindow& controller)
{
    const int level = controller.WindowController::OnAccepted();
    if (rt::AcceptedControl() == QOK) {
        controller.UpdateComponents();
        PRINTREPORT();
        controller.RefreshWindow(0);
    }
    return level;
}

int FilterReportOnEvent(FilterReportWindow& controller)
{
    if (controller.call().navigator.FieldNavigatorHandleKey()) return rt::LevelHandled;
    return controller.WindowController::OnEvent();
}

} // namespace quorva
