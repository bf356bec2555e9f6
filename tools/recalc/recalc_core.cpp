#include "tools/recalc/recalc_core.h"

#include <charconv>
#include <limits>
#include <optional>
#include <string>

#include "common/calculator_variables.h"
#include "engine/calculation.h"
#include "engine/leap_year.h"
#include "engine/recalculate.h"

namespace quorva {

namespace {

// A refused request; the text names the field. It may quote any text of the
// request, NUL included, so it is kept whole rather than as what() would
// give it (a C string ends at the first NUL).
struct Refused {
    std::string text;
};

// Deeper nesting than this is refused while parsing, before a value that
// deep is built: copying or writing one out would recurse once per level.
constexpr int kMaxNesting = 100;

rt::Money11 ReadAmount(const nlohmann::json& value, const std::string& key)
{
    if (!value.is_string()) throw Refused{key + ": expected a decimal string"};
    const auto text = value.get<std::string>();
    const std::optional<rt::Decimal> decimal = rt::Decimal::parse(text);
    if (!decimal || decimal->round_half_away(2) != *decimal) {
        throw Refused{key + ": not a decimal amount with at most 2 places: " + text};
    }
    const rt::Money11 amount = rt::Money11::from_decimal(*decimal);
    if (amount.overflow()) throw Refused{key + ": does not fit an amount below 1,000,000,000.00"};
    return amount;
}

long long ReadInteger(const nlohmann::json& value, const std::string& key, long long low, long long high)
{
    if (!value.is_number_integer()) throw Refused{key + ": expected an integer"};
    const auto number = value.get<long long>();
    if (value.is_number_unsigned() && value.get<unsigned long long>() > static_cast<unsigned long long>(high)) {
        throw Refused{key + ": out of range " + std::to_string(low) + " to " + std::to_string(high)};
    }
    if (number < low || number > high) {
        throw Refused{key + ": out of range " + std::to_string(low) + " to " + std::to_string(high)};
    }
    return number;
}

IncomeCalcVariables ReadRequest(const nlohmann::json& request)
{
    if (!request.is_object()) throw Refused{"request: expected a JSON object"};
    IncomeCalcVariables v; // Times 1
    SetUpCalculatorVariables(v);
    for (auto it = request.begin(); it != request.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& value = it.value();
        bool known = false;
        for (const AmountInput& amount : kAmountInputs) {
            if (key == amount.key) {
                v.inputs.*(amount.member) = ReadAmount(value, key);
                known = true;
            }
        }
        if (known || key == "name") continue;
        if (key == "dependants") {
            v.inputs.L_DEPENDANTS = static_cast<std::uint8_t>(ReadInteger(value, key, 0, 255));
        } else if (key == "times") {
            v.L_PERIODCALC = static_cast<std::int16_t>(ReadInteger(value, key, 1, 32767));
        } else if (key == "age") {
            v.L_AGERANGE = static_cast<std::uint8_t>(ReadInteger(value, key, 1, 3));
        } else if (key == "period") {
            const std::string letter = value.is_string() ? value.get<std::string>() : std::string();
            if (letter.size() != 1 || !IsPeriodType(letter[0])) {
                throw Refused{"period: expected \"D\", \"W\", \"M\" or \"A\""};
            }
            v.L_PERIODTYPE = letter;
        } else {
            throw Refused{"unknown key: " + key};
        }
    }
    return v;
}

std::string ShortestText(double value)
{
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof(text), value);
    return std::string(text, end);
}

} // namespace

RecalcJson RecalcRequest(const nlohmann::json& request)
{
    IncomeCalcVariables v;
    try {
        v = ReadRequest(request);
    } catch (const Refused& refused) {
        return RecalcJson{{"error", refused.text}};
    }

    const LeapYearHelper leap;
    RECALCULATE(v, leap);

    RecalcJson answer = RecalcJson::object();
    if (request.contains("name")) answer["name"] = request["name"];
    for (std::size_t k = 0; k < kTaxYearColumns; ++k) {
        RecalcJson column = RecalcJson::object();
        column["taxable"] = v.L_TAXABLEINCOME[k].to_plain_string();
        column["deductions"] = v.L_ALLDEDUCTIONS.to_plain_string();
        column["uif"] = v.L_UIF[k].to_plain_string();
        column["paye"] = ShortestText(v.TAX_CALC_PAYABLE_MONTHLY[k]);
        column["paye_cents"] = v.L_PAYEROUNDED[k].to_plain_string();
        column["credit"] = v.L_TAXCREDITPERIOD[k].to_plain_string();
        column["nett_cash"] = v.L_NETTCASHINCOME[k].to_plain_string();
        column["nett_salary"] = v.L_NETTINCOME[k].to_plain_string();
        answer[std::to_string(v.L_TAXYEARS[k])] = column;
    }
    return answer;
}

std::string RecalcLine(std::string_view line)
{
    // The parser takes a NUL byte for the end of its input and would read a
    // line cut there; a raw NUL is never valid JSON (escaped, "\u0000" is).
    if (line.find('\0') != std::string_view::npos) return RecalcJson{{"error", "request: not valid JSON"}}.dump();
    bool too_deep = false;
    const nlohmann::json::parser_callback_t keep_shallow = [&too_deep](int depth, nlohmann::json::parse_event_t,
                                                                         nlohmann::json&) {
        if (depth <= kMaxNesting) return true;
        too_deep = true;
        return false; // dropped, so nothing that deep is built
    };
    const nlohmann::json request = nlohmann::json::parse(line.begin(), line.end(), keep_shallow, false);
    if (request.is_discarded()) return RecalcJson{{"error", "request: not valid JSON"}}.dump();
    if (too_deep) {
        return RecalcJson{{"error", "request: nested deeper than " + std::to_string(kMaxNesting) + " levels"}}.dump();
    }
    return RecalcRequest(request).dump();
}

} // namespace quorva
