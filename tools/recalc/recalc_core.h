#pragma once
// One recalculation request as JSON, answered as JSON: the developer tool
// `recalc` and the engine's case tests both go through here.
//
// Request: an object with the amounts of the entered periods as decimal
// strings with at most 2 places, each below 1,000,000,000.00 in magnitude
// (keys salary, commission, overtime, fringe, bonus, travel, vehicle,
// pension, retirement, medical; missing ones are "0"), "dependants" (integer
// 0 to 255, default 0), "period" ("D", "W", "M" or "A", default "M"),
// "times" (integer 1 to 32767, default 1), "age" (integer 1 to 3, default 1)
// and optionally "name", echoed back first. Any other key is refused.
//
// Answer: for each shown tax year, newest first ("2024", "2023", "2022";
// kShownTaxYears), an object with taxable,
// deductions, uif, paye (the unrounded double, shortest round-trip text),
// paye_cents, credit, nett_cash and nett_salary; amounts as decimal strings
// with 2 places, or "overflow". A refused request gets {"error": "..."}
// naming the field.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quorva {

using RecalcJson = nlohmann::ordered_json;

RecalcJson RecalcRequest(const nlohmann::json& request);
// One input line to one output line (no newline); a line that is not a JSON
// object, holds a raw NUL byte or nests deeper than 100 levels gets an error
// answer.
std::string RecalcLine(std::string_view line);

} // namespace quorva
