// What Qt's accessibility layer (and so a screen reader) finds in the
// calculator window: fields named by their prompts, a drop-down list by its
// prompt rather than its item, figures read with their row and year and
// renamed when they change, links, focusable fields, and no decoration.

#include <QAccessible>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QWidget>

#include <vector>

#include "backends/qt/accessibility.h"
#include "tests/qt/qt_fixture.h"

#if QV_HAVE_CALCULATOR_WINDOW
#include "calculator/window/p1_qw.h"

namespace qt_test {
namespace {

using AccessibilityTest = QtFixture;

QAccessibleInterface* Face(QWidget* widget) { return QAccessible::queryAccessibleInterface(widget); }

// What a drop-down list reads: its text and the items selected in its list.
std::pair<std::string, std::vector<std::string>> Shown(QAccessibleInterface* list)
{
    std::vector<std::string> selected;
    QAccessibleInterface* items = list->child(0);
    for (int i = 0; items && i < items->childCount(); ++i)
        if (items->child(i)->state().selected) selected.push_back(items->child(i)->text(QAccessible::Name).trimmed().toStdString());
    return {list->textInterface() ? list->textInterface()->text(0, -1).toStdString() : "", selected};
}

TEST_F(AccessibilityTest, CalculatorReadsByPromptsRowsAndYears)
{
    quorva::IncomeCalcVariables variables;
    variables.L_PERIODTYPE.assign("M");
    variables.L_AGERANGE = 1;
    variables.L_TAXABLEINCOME[0] = rt::Money11::from_units(2000000);
    rt::Window window(quorva::P1_QW(), quorva::P1_QWVariables(variables));
    window.open();
    auto face = [&](const char* control) {
        return Face(backend.key_widget(window, window.required_control(control)));
    };

    struct Case {
        const char* control;
        QAccessible::Role role;
        const char* name;
    };
    const Case cases[] = {
        {"?L:PERIODTYPE", QAccessible::ComboBox, "Period"},
        {"?L:AGERANGE", QAccessible::ComboBox, "Age Range"},
        {"?L:MONTHLYSALARY", QAccessible::EditableText, "Basic Salary"},
        {"?L:DEPENDANTS", QAccessible::EditableText, "Medical Aid Dependants"},
        {"?L:PERIODCALC", QAccessible::EditableText, "Times"},
        {"?BUTTON1", QAccessible::Button, "Clear"},
        {"?REGION1", QAccessible::Link, "info@dorvanel.example"},
        {"?L:MONTHLYSALARY:PROMPT", QAccessible::StaticText, "Basic Salary :"},
        {"?L:TAXABLEINCOME_1", QAccessible::StaticText, "Taxable Income 2024: 20,000.00"},
        {"?L:TAXCREDITPERIOD_3", QAccessible::StaticText, "Medical Tax Credit 2022: 0.00"},
    };
    for (const Case& c : cases) {
        QAccessibleInterface* f = face(c.control);
        ASSERT_NE(f, nullptr) << c.control;
        EXPECT_EQ(f->role(), c.role) << c.control;
        EXPECT_EQ(f->text(QAccessible::Name).toStdString(), c.name) << c.control;
    }
    EXPECT_EQ(face("?L:PERIODTYPE")->text(QAccessible::Value).toStdString(), "Monthly");
    EXPECT_TRUE(face("?L:MONTHLYSALARY")->state().focusable);
    EXPECT_TRUE(face("?BUTTON1")->state().focusable);
    ASSERT_NE(face("?L:TAXABLEINCOME_1")->textInterface(), nullptr);
    EXPECT_EQ(face("?L:TAXABLEINCOME_1")->textInterface()->text(0, -1).trimmed().toStdString(), "20,000.00");

    // The focus the runtime gives is the one reported.
    ASSERT_TRUE(QTest::qWaitForWindowActive(native(window)));
    window.focus(window.required_control("?L:OVERTIME"));
    backend.update_window(window, window.take_changes());
    EXPECT_TRUE(face("?L:OVERTIME")->state().focused);
    EXPECT_FALSE(face("?L:MONTHLYSALARY")->state().focused);

    // A figure is renamed with its value.
    variables.L_TAXABLEINCOME[0] = rt::Money11::from_units(-50);
    window.refresh();
    backend.update_window(window, window.take_changes());
    EXPECT_EQ(face("?L:TAXABLEINCOME_1")->text(QAccessible::Name).toStdString(), "Taxable Income 2024: -0.50");

    // A drop-down list reads the item it shows as its text, selected in its
    // list.
    using Reading = std::pair<std::string, std::vector<std::string>>;
    EXPECT_EQ(Shown(face("?L:PERIODTYPE")), Reading("Monthly", {"Monthly"}));
    variables.L_PERIODTYPE.assign("A");
    window.refresh();
    backend.update_window(window, window.take_changes());
    EXPECT_EQ(Shown(face("?L:PERIODTYPE")), Reading("Annual", {"Annual"}));
    // (The events of the change reach AT-SPI only on a real display: the
    // screen reader test hears them.)

    // A tooltip is described as plain text.
    EXPECT_EQ(face("?BUTTON1")->text(QAccessible::Description).toStdString(), "Clear the values");

    // Panels and rules are not among the window's objects; every object has a name.
    QAccessibleInterface* top = Face(native(window));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->indexOfChild(Face(backend.control_widget(window, window.required_control("?PANEL3")))), -1);
    for (int i = 0; i < top->childCount(); ++i)
        EXPECT_FALSE(top->child(i)->text(QAccessible::Name).isEmpty()) << top->child(i)->object()->metaObject()->className();

    // They are read as the screen shows them, panel by panel and line by
    // line, not in the order the window made them.
    std::vector<std::string> order;
    for (int i = 0; i < top->childCount(); ++i) order.push_back(top->child(i)->text(QAccessible::Name).toStdString());
    const std::pair<const char*, const char*> read_before[] = {
        {"Period", "Times"},
        {"Times", "Age Range"},
        {"Medical Aid Dependants", "Basic Salary"},
        {"Company Vehicle Value", "Pension Contributions"},
        {"Employee Medical Contributions", "2022"},
        {"2024", "Taxable Income"},
        {"Taxable Income", "Taxable Income 2022: 0.00"},
        {"Taxable Income 2024: -0.50", "Allowable Deductions"},
        {"Clear", "Print"},
        {"Print", "Close"},
    };
    auto at = [&](const char* name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
    for (const auto& [first, second] : read_before)
        EXPECT_LT(at(first), at(second)) << first << " before " << second;
    window.close();
}

// A message box's row of buttons is named after its window, its icon after
// what it tells.
TEST_F(AccessibilityTest, MessageBoxButtonsLieInANamedRow)
{
    rt::qt::InstallAccessibility(); // as the first window of the program does
    QMessageBox box(QMessageBox::Information, QStringLiteral("Income Calculator"), QStringLiteral("Saved."),
                    QMessageBox::Ok);
    box.show();
    auto* row = box.findChild<QDialogButtonBox*>();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Face(row)->text(QAccessible::Name).toStdString(), "Income Calculator");
    auto* icon = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(Face(icon)->text(QAccessible::Name).toStdString(), "Information");
}

} // namespace
} // namespace qt_test
#endif
