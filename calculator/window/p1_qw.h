#pragma once
// The calculator window P1$QW described as data: the window's own settings
// and one control table, 96 controls in control order (the order is also the
// child order in which Tab moves the focus). Code refers to the controls by
// their names ("?L:MONTHLYSALARY"); IncomeCalcControls resolves the ones the
// controller acts on once, when the window is built.
//
// Each of the 38 bound controls names in its row the variable it shows
// ("L:MONTHLYSALARY", "L:UIF[3]" for element 3 of L:UIF); P1_QWVariables
// gives the window those variables by name. Several controls show the same
// variable (the allowable deductions and the employee medical contributions
// in every column).

#include <string_view>
#include <vector>

#include "common/calculator_variables.h"
#include "platform/runtime/binding.h"
#include "platform/runtime/description.h"
#include "platform/runtime/window.h"

namespace quorva {

// The maker's addresses shown in the contact area.
inline constexpr std::string_view kMakerWebsite = "www.dorvanel.example";
inline constexpr std::string_view kMakerEmail = "info@dorvanel.example";

inline constexpr int kP1QWControlCount = 96;
inline constexpr int kP1QWBoundCount = 38;

// The description (built once, lives for the whole run). Its title and its
// three column heads name the shown tax years (kShownTaxYears).
const rt::WindowDescription& P1_QW();
// The same description for columns of `years` (newest first).
rt::WindowDescription P1_QWOfYears(const TaxYearColumns& years);

// The calculator's variables that the window's controls show, by name.
rt::VariableTable P1_QWVariables(IncomeCalcVariables& variables);

// An amount spin and the input it is bound to.
struct AmountSpinControl {
    int control;
    rt::Money11 CalculatorInputs::*amount;
};

// Numbers of the controls the controller and its commands act on, looked up
// by name in a built window.
struct IncomeCalcControls {
    explicit IncomeCalcControls(const rt::Window& window);

    int periodType;       // ?L:PERIODTYPE
    int ageRange;         // ?L:AGERANGE
    int dependants;       // ?L:DEPENDANTS
    int periodCalc;       // ?L:PERIODCALC (Times)
    int monthlySalary;    // ?L:MONTHLYSALARY
    int providedVehicle;  // ?L:PROVIDEDVEHICLE
    int vehicleHelp;      // ?BUTTON3
    int clear;            // ?BUTTON1
    int print;            // ?BUTTON1:2
    int close;            // ?CLOSE
    int website;          // ?STRING15
    int websiteRegion;    // ?REGION1:2
    int email;            // ?STRING16
    int emailRegion;      // ?REGION1
    // The ten amount spins.
    std::vector<AmountSpinControl> amountSpins;

    // The amount spin `control`; nullptr for any other control.
    const AmountSpinControl* FindAmountSpin(int control) const;
};

} // namespace quorva
