/*
 * Describes the calculator window P1$QW as data and binds it to the calculator's variables. Small
 * builders turn each row of one control table into a ControlDescription. BuildDescription
 * assembles the window from those rows, with the tax-year headings filled in, and P1_QW caches
 * that description for the shown years. P1_QWVariables maps each variable name a control shows to
 * a member of an IncomeCalcVariables. IncomeCalcControls finds by name the controls the controller
 * reacts to. The control names, the variable names and the lookups therefore have to agree
 * exactly.
 */
#include "calculator/window/p1_qw.h"

#include <string>
#include <utility>

namespace quorva {

namespace {

using rt::Alignment;
using rt::Color;
using rt::ControlDescription;
using rt::ControlKind;
using rt::Font;
using rt::Rect;

// Light blue fills the large bands and light grey the strips under the headings and the three
// result columns. Grey fills the bars behind the column headings and the thin rules across the
// grid.
constexpr Color kLightBlue{225, 232, 249};
constexpr Color kLightGrey{236, 236, 236};
constexpr Color kGrey{128, 128, 128};
constexpr Color kRed{255, 0, 0};
// White serves both as the column-heading text colour and as the spin fields' background.
constexpr Color kWhite{255, 255, 255};
// Drawn with kLink's underline, this colour marks the website and e-mail labels as links.
constexpr Color kLinkBlue{0, 0, 255};

// Builds a font from style flags alone. Only kColumnHead passes a size (12); the other fonts keep
// size 0 and every other Font field at its default.
Font Styled(bool bold, bool italic = false, bool underline = false, int size = 0)
{
    Font font;
    font.size = size;
    font.bold = bold;
    font.italic = italic;
    font.underline = underline;
    return font;
}

// kBold serves the headings and the plain and red result figures. kItalic serves the comment line
// and the medical tax credit row.
const Font kBold = Styled(true);
const Font kItalic = Styled(false, true);
const Font kColumnHead = Styled(true, false, false, 12);
const Font kLink = Styled(false, false, true);

// Display pictures: the amount spins use kAmountPicture and the result figures kResultPicture.
// Only the three PAYE figures use kPayePicture.
constexpr const char* kAmountPicture = "N14.2";
constexpr const char* kResultPicture = "n-14.2";
constexpr const char* kPayePicture = "n12.2";

// Spin steps are passed as text. Basic salary steps by kSalaryStep and every other amount spin by
// the default kAmountStep. Times and the dependants spin pass "1".
constexpr const char* kSalaryStep = "1000";
constexpr const char* kAmountStep = "100";

// Tooltip of the help button beside the vehicle value. Its lines are separated by CR LF so they
// show on separate lines.
constexpr const char* kVehicleHelpText =
    "The Fringe Benefit Value is calculated at :\r\n"
    "     3.25% per month on a vehicle with a maintenance plan\r\n"
    "     3.5% per month on a vehicle without a maintenance plan";
// Used both as the vehicle spin's tooltip and as its message.
constexpr const char* kVehicleTip = "Please use drilldown to calculate fringe benefit value.";

// --- One builder per kind of row in the table below.

ControlDescription Control(std::string name, ControlKind kind, Rect at)
{
    // Base of every builder: only name, kind and rectangle are set. Every other field keeps
    // ControlDescription's default until a wrapper sets it.
    ControlDescription c;
    c.name = std::move(name);
    c.kind = kind;
    c.at = at;
    return c;
}

// A panel differs from the base only in its fill colour.
ControlDescription Panel(std::string name, Color fill, Rect at)
{
    ControlDescription c = Control(std::move(name), ControlKind::Panel, at);
    c.background = fill;
    return c;
}

// Constant text drawn over the panels.
ControlDescription Label(ControlKind kind, std::string name, std::string text, Rect at, Font font = {},
                         std::optional<Color> colour = {}, Alignment alignment = Alignment::Default)
{
    // All constant text is transparent, so the panel colour beneath shows through. An empty colour
    // or font is passed on unchanged.
    ControlDescription c = Control(std::move(name), kind, at);
    c.text = std::move(text);
    c.font = std::move(font);
    c.color = colour;
    c.alignment = alignment;
    c.transparent = true;
    return c;
}

ControlDescription Prompt(std::string name, std::string text, Rect at, Font font = {})
{
    // Prompts take no colour or alignment, so they get Label's defaults.
    return Label(ControlKind::Prompt, std::move(name), std::move(text), at, std::move(font));
}

ControlDescription Text(std::string name, std::string text, Rect at, Font font = {},
                        std::optional<Color> colour = {}, Alignment alignment = Alignment::Default)
{
    return Label(ControlKind::String, std::move(name), std::move(text), at, std::move(font), colour, alignment);
}

ControlDescription ColumnHead(std::string name, std::string text, Rect at)
{
    // Column headings are bold, size 12, white and centred. They sit at y 109, over the grey bars
    // that start at y 107.
    return Text(std::move(name), std::move(text), at, kColumnHead, kWhite, Alignment::Center);
}

ControlDescription DropList(std::string name, std::string variable, Rect at, std::vector<rt::ListItem> items)
{
    // Each item pairs the text shown with the value stored. For example, " Monthly" stores "M",
    // the letter TimesUpperBound turns into 11.
    ControlDescription c = Control(std::move(name), ControlKind::DropList, at);
    c.variable = std::move(variable);
    c.items = std::move(items);
    return c;
}

ControlDescription Spin(std::string name, std::string variable, std::string picture, Rect at, std::string step)
{
    // Every spin is right-aligned on white. It has no range unless WithRange adds one.
    ControlDescription c = Control(std::move(name), ControlKind::Spin, at);
    c.picture = std::move(picture);
    c.variable = std::move(variable);
    c.background = kWhite;
    c.alignment = Alignment::Right;
    c.step = std::move(step);
    return c;
}

ControlDescription WithRange(ControlDescription c, std::string low, std::string high)
{
    // Takes the description by value and returns the changed copy, so it can wrap a builder call.
    // Times is built this way with 1 to 366; the controller later lowers RangeHigh to the period
    // type's bound, for example 11 for Monthly.
    c.range_low = std::move(low);
    c.range_high = std::move(high);
    return c;
}

// An amount spin shows the input of its own name: "?L:OVERTIME" shows L:OVERTIME.
ControlDescription AmountSpin(std::string name, Rect at, std::string step = kAmountStep)
{
    // Dropping the first character turns "?L:OVERTIME" into "L:OVERTIME". An empty name would make
    // substr throw std::out_of_range.
    std::string variable = name.substr(1);
    return Spin(std::move(name), std::move(variable), kAmountPicture, at, std::move(step));
}

// Plain is bold, Red is bold in red, and Italic is italic.
enum class ResultStyle { Plain, Red, Italic };

// A figure of the result grid: bound, shown through its picture, bold and
// right-aligned over the column's panel.
ControlDescription Result(std::string name, std::string variable, std::string picture, Rect at,
                          ResultStyle style = ResultStyle::Plain)
{
    ControlDescription c = Control(std::move(name), ControlKind::String, at);
    c.picture = std::move(picture);
    c.variable = std::move(variable);
    // Only Italic changes the font; Red keeps the bold font and adds the colour below.
    c.font = style == ResultStyle::Italic ? kItalic : kBold;
    if (style == ResultStyle::Red) c.color = kRed;
    c.alignment = Alignment::Right;
    c.transparent = true;
    return c;
}

ControlDescription Image(std::string name, std::string resource, Rect at)
{
    // The resource path goes in the icon field, the same field a button's icon uses.
    ControlDescription c = Control(std::move(name), ControlKind::Image, at);
    c.icon = std::move(resource);
    return c;
}

ControlDescription Region(std::string name, Rect at)
{
    // A region has no text or colour of its own. The controller uses the two regions over the
    // contact labels for the hand cursor and for clicks.
    return Control(std::move(name), ControlKind::Region, at);
}

ControlDescription Button(std::string name, std::string text, std::string icon, Rect at, std::string tooltip = {})
{
    // The tooltip defaults to empty; Close and Print pass none.
    ControlDescription c = Control(std::move(name), ControlKind::Button, at);
    c.text = std::move(text);
    c.icon = std::move(icon);
    c.tooltip = std::move(tooltip);
    return c;
}

rt::WindowDescription BuildDescription(const TaxYearColumns& years)
{
    // years[0] is the newest column year and years[2] the oldest. The title names them oldest
    // first, then newest.
    const std::string newest = std::to_string(years[0]);
    const std::string middle = std::to_string(years[1]);
    const std::string oldest = std::to_string(years[2]);

    rt::WindowDescription w;
    w.title = "Dorvanel Income Calculator - " + oldest + " - " + newest + " Tax Year - Dorvanel Technologies";
    w.width = 481;
    w.height = 237;
    w.font.name = "Arial";
    w.font.size = 11;
    w.icon = "Graphics\\calculator_1.ico";
    w.name = "P1$QW";

    // Built ahead of the list so that its tooltip and message can be set. It is placed in the list
    // right after its help button.
    ControlDescription vehicle = AmountSpin("?L:PROVIDEDVEHICLE", {124, 111, 57, 10});
    vehicle.tooltip = kVehicleTip;
    vehicle.message = kVehicleTip;

    // Entries are numbered as the section comments show; the controller's first field, ?PANEL3:5,
    // is entry 1. L:ALLDEDUCTIONS and L:CONTRMEDEMPE are single values, each shown in all three
    // columns by copies with suffixed names. In the indexed rows, element [3] sits at x 266 under
    // the oldest heading (289), [2] at 332 under the middle one (354), and [1] at 398 under the
    // newest (420).
    w.controls = {
        // 1-18: backgrounds, column bands and rules
        Panel("?PANEL3:5", kLightBlue, {2, 2, 477, 16}),
        Panel("?PANEL3", kLightBlue, {2, 20, 188, 197}),
        Panel("?PANEL3:4", kLightBlue, {192, 20, 287, 73}),
        Panel("?PANEL3:7", kLightBlue, {192, 96, 287, 120}),
        Panel("?PANEL9:3", kLightGrey, {10, 25, 171, 10}),
        Panel("?PANEL9:4", kLightGrey, {10, 127, 171, 10}),
        Panel("?PANEL7:2", kLightGrey, {278, 103, 63, 96}),
        Panel("?PANEL7", kLightGrey, {344, 103, 63, 96}),
        Panel("?PANEL7:3", kLightGrey, {409, 103, 63, 96}),
        Panel("?PANEL9", kGrey, {284, 107, 50, 12}),
        Panel("?PANEL9:2", kGrey, {350, 107, 50, 12}),
        Panel("?PANEL9:5", kGrey, {416, 107, 50, 12}),
        Panel("?PANEL3:2", kGrey, {283, 168, 53, 2}),
        Panel("?PANEL3:6", kGrey, {348, 168, 53, 2}),
        Panel("?PANEL3:3", kGrey, {283, 193, 53, 2}),
        Panel("?PANEL3:8", kGrey, {348, 193, 53, 2}),
        Panel("?PANEL3:9", kGrey, {413, 168, 53, 2}),
        Panel("?PANEL3:10", kGrey, {413, 193, 53, 2}),
        // 19-24: the top band
        Prompt("?L:PERIODTYPE:PROMPT", "Period :", {10, 5}),
        DropList("?L:PERIODTYPE", "L:PERIODTYPE", {38, 5, 65, 10},
                 {{" Daily", "D"}, {" Weekly", "W"}, {" Monthly", "M"}, {" Annual", "A"}}),
        Text("?STRING13", "Age Range :", {200, 5}),
        DropList("?L:AGERANGE", "L:AGERANGE", {244, 5, 70, 10},
                 {{" Under 65", "1"}, {" 65 or Older", "2"}, {" 75 or Older", "3"}}),
        Prompt("?DEPENDANTS:PROMPT", "Medical Aid Dependants :", {347, 5, 89, 10}),
        Spin("?L:DEPENDANTS", "L:DEPENDANTS", "n3", {433, 5, 29, 10}, "1"),
        // 25-35: headings and the contact area
        Text("?STRING11:5", "Income", {83, 26}, kBold),
        Text("?STRING11:15", "Deductions", {76, 128}, kBold),
        Image("?IMAGE1", "Graphics\\logo.png", {220, 24, 65, 65}),
        Image("?IMAGE3", "Graphics\\banner.jpg", {288, 27, 139, 20}),
        Text("?STRING17", "Website :", {300, 50}),
        Region("?REGION1:2", {338, 51, 80, 8}),
        Text("?STRING15", std::string(kMakerWebsite), {340, 50, 82, 10}, kLink, kLinkBlue),
        Text("?STRING18", "Email :", {300, 61, 32, 10}),
        Region("?REGION1", {328, 62, 88, 8}),
        Text("?STRING16", std::string(kMakerEmail), {330, 61, 97, 10}, kLink, kLinkBlue),
        Text("?STRING20", "Comments and suggestions are welcome.", {276, 75, 165, 10}, kItalic, {},
             Alignment::Center),
        // 36-58: the inputs
        Prompt("?L:MONTHLYSALARY:PROMPT", "Basic Salary :", {10, 39}),
        AmountSpin("?L:MONTHLYSALARY", {124, 39, 57, 10}, kSalaryStep),
        Prompt("?L:OTHERTAXABLE:PROMPT", "Commission :", {10, 51}),
        AmountSpin("?L:OTHERTAXABLE", {124, 51, 57, 10}),
        Prompt("?L:OVERTIME:PROMPT", "Overtime :", {10, 63}),
        AmountSpin("?L:OVERTIME", {124, 63, 57, 10}),
        Prompt("?L:FRINGEBENEFITS:PROMPT", "Fringe Benefits Incl. Medical :", {10, 75}),
        AmountSpin("?L:FRINGEBENEFITS", {124, 75, 57, 10}),
        Prompt("?L:ALLOTHER:PROMPT", "Bonus:", {10, 87}),
        AmountSpin("?L:ALLOTHER", {124, 87, 57, 10}),
        Prompt("?L:ALLTRAVEL:PROMPT", "Travel Allowance :", {10, 99}),
        AmountSpin("?L:ALLTRAVEL", {124, 99, 57, 10}),
        Prompt("?L:PROVIDEDVEHICLE:PROMPT", "Company Vehicle Value :", {10, 111}),
        Button("?BUTTON3", "", "Graphics\\help3.ico", {109, 111, 14, 10}, kVehicleHelpText),
        vehicle,
        ColumnHead("?STRING21", oldest, {289, 109, 41, 10}),
        ColumnHead("?STRING21:2", middle, {354, 109, 41, 10}),
        Prompt("?L:CONTRPENSION:PROMPT", "Pension Contributions:", {10, 141}),
        AmountSpin("?L:CONTRPENSION", {124, 141, 57, 10}),
        Prompt("?L:CONTRRETIREMENT:PROMPT", "Retirement Annuity Contributions:", {10, 153}),
        AmountSpin("?L:CONTRRETIREMENT", {124, 153, 57, 10}),
        Prompt("?L:CONTRMEDEMPE:PROMPT", "Employee Medical Contributions :", {10, 165}),
        AmountSpin("?L:CONTRMEDEMPE", {124, 165, 57, 10}),
        // 59-96: the result grid (and the Clear, Close, Print buttons and Times)
        Result("?L:ALLDEDUCTIONS:2", "L:ALLDEDUCTIONS", kResultPicture, {398, 131, 68, 10}),
        Text("?STRING22:3", "Taxable Income", {198, 121, 92, 10}, kBold),
        Result("?L:TAXABLEINCOME_2", "L:TAXABLEINCOME[2]", kResultPicture, {332, 121, 68, 10}),
        Result("?L:TAXABLEINCOME_1", "L:TAXABLEINCOME[1]", kResultPicture, {409, 121, 57, 10}),
        Text("?STRING11:16", "Medical Tax Credit", {198, 202, 115, 10}, kItalic),
        Result("?L:CONTRMEDEMPE:2", "L:CONTRMEDEMPE", kResultPicture, {332, 159, 68, 10}),
        Result("?L:CONTRMEDEMPE:3", "L:CONTRMEDEMPE", kResultPicture, {398, 159, 68, 10}),
        Prompt("?L:CONTRMEDEMPE:PROMPT:3", "Employee Medical", {198, 159}, kBold),
        Result("?TAX:CALC:PAYABLE:MONTHLY_2", "TAX:CALC:PAYABLE:MONTHLY[2]", kPayePicture, {332, 140, 68, 10}),
        Result("?TAX:CALC:PAYABLE:MONTHLY_1", "TAX:CALC:PAYABLE:MONTHLY[1]", kPayePicture, {398, 140, 68, 10}),
        Result("?L:TAXCREDITPERIOD_2", "L:TAXCREDITPERIOD[2]", kResultPicture, {330, 202, 68, 10}, ResultStyle::Italic),
        Result("?L:TAXCREDITPERIOD_1", "L:TAXCREDITPERIOD[1]", kResultPicture, {396, 202, 68, 10}, ResultStyle::Italic),
        Text("?STRING11:2", "UIF", {198, 149, 67, 10}, kBold),
        Prompt("?L:MONTHLYSALARY:PROMPT:2", "Nett Salary", {198, 172}, kBold),
        Result("?L:NETTINCOME_2", "L:NETTINCOME[2]", kResultPicture, {332, 172, 68, 10}, ResultStyle::Red),
        Result("?L:NETTINCOME_1", "L:NETTINCOME[1]", kResultPicture, {398, 172, 68, 10}, ResultStyle::Red),
        Button("?BUTTON1", "Clear", "Graphics\\Clear.ico", {54, 219, 45, 15}, "Clear the values"),
        Button("?CLOSE", "Close", "Graphics\\Exit2.ico", {312, 219, 45, 15}),
        Result("?L:UIF_2", "L:UIF[2]", kResultPicture, {332, 149, 68, 10}),
        Result("?L:UIF_1", "L:UIF[1]", kResultPicture, {398, 149, 68, 10}),
        Text("?STRING11:12", "Allowable Deductions", {198, 131}, kBold),
        Result("?L:ALLDEDUCTIONS", "L:ALLDEDUCTIONS", kResultPicture, {332, 131, 68, 10}),
        Text("?STRING11:13", "PAYE", {198, 140, 67, 10}, kBold),
        ColumnHead("?STRING21:3", newest, {420, 109, 41, 10}),
        Result("?L:TAXABLEINCOME_3", "L:TAXABLEINCOME[3]", kResultPicture, {266, 121, 68, 10}),
        Result("?L:ALLDEDUCTIONS:3", "L:ALLDEDUCTIONS", kResultPicture, {266, 131, 68, 10}),
        Result("?TAX:CALC:PAYABLE:MONTHLY_3", "TAX:CALC:PAYABLE:MONTHLY[3]", kPayePicture, {266, 140, 68, 10}),
        Result("?L:UIF_3", "L:UIF[3]", kResultPicture, {266, 149, 68, 10}),
        Result("?L:CONTRMEDEMPE:4", "L:CONTRMEDEMPE", kResultPicture, {266, 159, 68, 10}),
        Result("?L:NETTINCOME_3", "L:NETTINCOME[3]", kResultPicture, {266, 172, 68, 10}, ResultStyle::Red),
        Result("?L:TAXCREDITPERIOD_3", "L:TAXCREDITPERIOD[3]", kResultPicture, {268, 202, 68, 10}, ResultStyle::Italic),
        Prompt("?L:PERIODCALC:PROMPT", "Times", {110, 5, 29}),
        WithRange(Spin("?L:PERIODCALC", "L:PERIODCALC", "N3", {136, 6, 28, 9}, "1"), "1", "366"),
        Button("?BUTTON1:2", "Print", "Graphics\\Print6.ico", {102, 219, 45, 15}),
        Prompt("?L:MONTHLYSALARY:PROMPT:3", "Nett Cash Income", {198, 183}, kBold),
        Result("?L:NETTCASHINCOME_3:2", "L:NETTCASHINCOME[3]", kResultPicture, {266, 183, 68, 10}, ResultStyle::Red),
        Result("?L:NETTCASHINCOME_2:2", "L:NETTCASHINCOME[2]", kResultPicture, {332, 183, 68, 10}, ResultStyle::Red),
        Result("?L:NETTCASHINCOME_1:2", "L:NETTCASHINCOME[1]", kResultPicture, {398, 183, 68, 10}, ResultStyle::Red),
    };

    return w;
}

} // namespace

const rt::WindowDescription& P1_QW()
{
    // Built once, on the first call, from kShownTaxYears, and shared by every caller. A
    // function-local static is initialised only once, even if threads reach it together.
    static const rt::WindowDescription description = BuildDescription(kShownTaxYears);
    return description;
}

// Builds a fresh description on each call for other column years and leaves the cached one as it
// is.
rt::WindowDescription P1_QWOfYears(const TaxYearColumns& years) { return BuildDescription(years); }

rt::VariableTable P1_QWVariables(IncomeCalcVariables& v)
{
    // Each entry binds a name used by the controls to the address of a member of v. v has to
    // outlive this table and any window bound through it. Dependants lives in v.inputs, beside the
    // amounts; period type, age range and Times do not.
    rt::VariableTable variables({
        {"L:PERIODTYPE", rt::Bind(&v.L_PERIODTYPE)},
        {"L:AGERANGE", rt::Bind(&v.L_AGERANGE)},
        {"L:PERIODCALC", rt::Bind(&v.L_PERIODCALC)},
        {"L:DEPENDANTS", rt::Bind(&v.inputs.L_DEPENDANTS)},
        {"L:ALLDEDUCTIONS", rt::Bind(&v.L_ALLDEDUCTIONS)},
    });
    // kAmountInputs drives both this binding and IncomeCalcControls' spin list. An amount added
    // there is bound here, and its spin is looked up as "?" plus its variable name.
    for (const AmountInput& amount : kAmountInputs)
        variables.add({std::string(amount.variable), rt::Bind(&(v.inputs.*amount.member))});
    // Each array is registered under one base name. The result rows reach its elements as that
    // name with [1] to [3].
    variables.add_elements("L:TAXABLEINCOME", v.L_TAXABLEINCOME);
    variables.add_elements("TAX:CALC:PAYABLE:MONTHLY", v.TAX_CALC_PAYABLE_MONTHLY);
    variables.add_elements("L:UIF", v.L_UIF);
    variables.add_elements("L:TAXCREDITPERIOD", v.L_TAXCREDITPERIOD);
    variables.add_elements("L:NETTINCOME", v.L_NETTINCOME);
    variables.add_elements("L:NETTCASHINCOME", v.L_NETTCASHINCOME);
    return variables;
}

// Each lookup uses the exact name from the description. Print is "?BUTTON1:2", while "?BUTTON1" is
// Clear.
IncomeCalcControls::IncomeCalcControls(const rt::Window& window)
    : periodType(window.required_control("?L:PERIODTYPE")),
      ageRange(window.required_control("?L:AGERANGE")),
      dependants(window.required_control("?L:DEPENDANTS")),
      periodCalc(window.required_control("?L:PERIODCALC")),
      monthlySalary(window.required_control("?L:MONTHLYSALARY")),
      providedVehicle(window.required_control("?L:PROVIDEDVEHICLE")),
      vehicleHelp(window.required_control("?BUTTON3")),
      clear(window.required_control("?BUTTON1")),
      print(window.required_control("?BUTTON1:2")),
      close(window.required_control("?CLOSE")),
      website(window.required_control("?STRING15")),
      websiteRegion(window.required_control("?REGION1:2")),
      email(window.required_control("?STRING16")),
      emailRegion(window.required_control("?REGION1"))
{
    // Prefixing "?" reverses AmountSpin's substr(1): "L:OVERTIME" finds "?L:OVERTIME". Each spin
    // is paired with the input member it edits, in kAmountInputs order.
    for (const AmountInput& amount : kAmountInputs)
        amountSpins.push_back({window.required_control("?" + std::string(amount.variable)), amount.member});
}

// Linear search that returns the first spin with this control number, or nullptr when the control
// is not an amount spin, as for Times or dependants. The controller uses it to reset negative
// amounts to zero and to select the text on entry.
const AmountSpinControl* IncomeCalcControls::FindAmountSpin(int control) const
{
    for (const AmountSpinControl& spin : amountSpins) {
        if (spin.control == control) return &spin;
    }
    return nullptr;
}

} // namespace quorva
