#pragma once
// What assistive technology (a screen reader) reads for the controls of a
// window: each control's accessible name, worked out from the window's
// description and from what the controls show now. A display backend hands
// these names to the toolkit's accessibility layer and decides none itself.
//
// A control is named by the first rule that gives a name:
//   1. its own `accessible_name` (ControlDescription); a text that shows a
//      bound value adds ": " and the value;
//   2. a button, check box, radio button or group box: its text without the
//      '&' of a mnemonic; a text without letters or digits ("<", "?") or no
//      text gives way to the tooltip;
//   3. a field (entry, spin, list, drop list, combo, text box, progress
//      bar): its prompt, the control named like it with ":PROMPT" added
//      ("?L:MONTHLYSALARY:PROMPT"), else the prompt or constant text just
//      before it in control order (panels, images, lines and hot regions
//      passed by); then its tooltip; a progress bar without either reads
//      as its window's title without the dots ("Progress...": "Progress");
//   4. a hot region (a link): the constant text it lies over, the address;
//   5. a text that shows a bound value (a figure of a grid): its row and its
//      column, then the value. The row is the nearest constant text on its
//      left on the same line, the column the nearest constant text above it
//      over the same column:
//          "Taxable Income"   "2022"   "2023"   "2024"
//                 ...                           20,000.00
//      names the figure "Taxable Income 2024: 20,000.00";
//   6. a constant text or prompt: its text without a mnemonic's '&'.
// Panels, lines, boxes and images have no name unless they are given one.
// Prompts lose a trailing colon and the blanks around the text ("Basic
// Salary :" names "Basic Salary").
//
// Names follow what the window shows: a figure's name changes with its
// value, so a backend renames its controls whenever texts change.

#include <string>

#include "platform/runtime/window.h"

namespace rt {

// The accessible name of control 1..control_count() of `window`.
std::string AccessibleName(const Window& window, int control);

// What a screen reader reads as the control's description: its tooltip as
// plain text on one line (a line of a list after a comma); empty without one.
// Tooltips give names the same way.
std::string AccessibleDescription(const Window& window, int control);

} // namespace rt
