// The names a screen reader reads for a window's controls: worked out from
// prompts, captions, tooltips and the layout of a grid of figures.

#include <gtest/gtest.h>

#include "platform/decimal/decimal.h"
#include "platform/runtime/accessible.h"
#include "platform/runtime/window.h"

namespace {

using rt::ControlDescription;
using rt::ControlKind;

ControlDescription Row(std::string name, ControlKind kind, rt::Rect at, std::string text = {})
{
    ControlDescription c;
    c.name = std::move(name);
    c.kind = kind;
    c.at = at;
    c.text = std::move(text);
    return c;
}

ControlDescription Bound(ControlDescription c, std::string variable, std::string picture)
{
    c.variable = std::move(variable);
    c.picture = std::move(picture);
    return c;
}

// Inputs with prompts, buttons, a link and a small grid of figures:
//                 "2023"   "2024"
//   "Tax"          1.00     2.00
rt::WindowDescription Description()
{
    rt::WindowDescription d;
    d.width = 300;
    d.height = 120;
    ControlDescription back = Row("?PANEL", ControlKind::Panel, {0, 0, 300, 120});
    back.background = rt::Color{225, 232, 249};
    ControlDescription help = Row("?HELP", ControlKind::Button, {80, 20, 10, 10});
    help.tooltip = "Worked out at :\r\n     3.25% a month";
    ControlDescription named = Bound(Row("?NOTE", ControlKind::Entry, {100, 60, 50, 10}), "NOTE", "s20");
    named.accessible_name = "Note line 1";
    d.controls = {
        back,
        Row("?SALARY:PROMPT", ControlKind::Prompt, {4, 4}, "&Basic Salary :"),
        Row("?ICON", ControlKind::Image, {60, 4, 8, 8}),
        Bound(Row("?SALARY", ControlKind::Spin, {80, 4, 50, 10}), "SALARY", "N14.2"),
        Row("?AGE:LABEL", ControlKind::String, {4, 20}, "Age Range :"),
        Bound(Row("?AGE", ControlKind::DropList, {50, 20, 20, 10}), "AGE", ""),
        help,
        Bound(Row("?TIMES", ControlKind::Spin, {100, 20, 20, 10}), "TIMES", "n3"),
        Row("?TIMES:PROMPT", ControlKind::Prompt, {100, 34}, "Times"),
        Row("?OK", ControlKind::Button, {4, 100, 40, 14}, "&OK"),
        Row("?SITE", ControlKind::String, {150, 4, 80, 10}, "www.example.org"),
        Row("?SITE:REGION", ControlKind::Region, {150, 5, 70, 8}),
        Row("?HEAD1", ControlKind::String, {200, 40, 40, 10}, "2023"),
        Row("?HEAD2", ControlKind::String, {250, 40, 40, 10}, "2024"),
        Row("?TAX:LABEL", ControlKind::String, {150, 52, 40, 10}, "Tax"),
        Bound(Row("?TAX_2", ControlKind::String, {196, 52, 48, 10}), "TAX2", "n-14.2"),
        Bound(Row("?TAX_1", ControlKind::String, {246, 52, 48, 10}), "TAX1", "n-14.2"),
        named,
    };
    d.controls[5].items = {{" Under 65", "1"}, {" 65 or Older", "2"}};
    return d;
}

TEST(AccessibleName, ComesFromPromptsCaptionsTooltipsAndTheGrid)
{
    rt::Money11 salary = rt::Money11::from_units(2000000);
    std::uint8_t age = 1;
    std::int16_t times = 1;
    rt::Money11 tax2 = rt::Money11::from_units(100);
    rt::Money11 tax1 = rt::Money11::from_units(200);
    rt::FixedString<20> note;
    rt::Window window(Description(), rt::VariableTable({{"SALARY", rt::Bind(&salary)},
                                                         {"AGE", rt::Bind(&age)},
                                                         {"TIMES", rt::Bind(&times)},
                                                         {"TAX2", rt::Bind(&tax2)},
                                                         {"TAX1", rt::Bind(&tax1)},
                                                         {"NOTE", rt::Bind(&note)}}));
    window.refresh();
    struct Case {
        const char* control;
        const char* name;
    };
    const Case cases[] = {
        {"?SALARY", "Basic Salary"},               // the prompt before it, an image between
        {"?AGE", "Age Range"},                     // a plain text just before it
        {"?TIMES", "Times"},                       // its own prompt, placed after it
        {"?HELP", "Worked out at : 3.25% a month"}, // no caption: its tooltip, on one line
        {"?OK", "OK"},                             // the caption without its '&'
        {"?SITE:REGION", "www.example.org"},       // a link: the text it lies over
        {"?TAX_2", "Tax 2023: 1.00"},              // row, column and figure
        {"?TAX_1", "Tax 2024: 2.00"},
        {"?NOTE", "Note line 1"},                  // named in its description
        {"?SALARY:PROMPT", "Basic Salary :"},      // a prompt reads as shown
        {"?PANEL", ""},                            // decoration
        {"?ICON", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rt::AccessibleName(window, window.required_control(c.control)), c.name) << c.control;

    // A figure's name follows its value.
    tax1 = rt::Money11::from_units(-123456);
    window.refresh();
    EXPECT_EQ(rt::AccessibleName(window, window.required_control("?TAX_1")), "Tax 2024: -1,234.56");
}

// A progress window: a blank text, a bar with no prompt, a button whose
// tooltip lists its cases on lines of their own.
TEST(AccessibleName, ProgressBarTakesTheTitleAndTooltipsReadAsPlainText)
{
    rt::WindowDescription d;
    d.title = "Progress...";
    d.width = 232;
    d.height = 64;
    ControlDescription cancel = Row("?CANCEL", ControlKind::Button, {91, 46, 50, 15}, "Cancel");
    cancel.tooltip = "Stops the run at :\n   the next page\n   the next\trecord.\n\n   Nothing is printed";
    d.controls = {
        Row("?USER", ControlKind::String, {9, 6, 216, 10}),
        Row("?BAR", ControlKind::Progress, {7, 18, 216, 12}),
        cancel,
    };
    rt::Window window(d, rt::VariableTable({}));
    window.refresh();
    EXPECT_EQ(rt::AccessibleName(window, window.required_control("?BAR")), "Progress");
    EXPECT_EQ(rt::AccessibleName(window, window.required_control("?CANCEL")), "Cancel");
    EXPECT_EQ(rt::AccessibleDescription(window, window.required_control("?CANCEL")),
              "Stops the run at : the next page, the next record. Nothing is printed");
    EXPECT_EQ(rt::AccessibleDescription(window, window.required_control("?BAR")), "");
}

} // namespace
