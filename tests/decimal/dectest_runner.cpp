// Runs the case table in arithmetic.dectest: one test per line, named by
// its id ("id op a [b] -> result").

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/decimal/decimal.h"

namespace {

using rt::Decimal;

// One row of the table: the id names the test, the operands are the words before "->" and the
// expected result is the single word after it.
struct DecCase {
    std::string id;
    std::string op;
    std::vector<std::string> operands;
    std::string expected;
};

// Reads QV_DECTEST_FILE line by line, skipping empty lines and lines that start with "--". A file
// that cannot be opened yields an empty list, which HasCases reports.
std::vector<DecCase> LoadCases()
{
    std::vector<DecCase> cases;
    std::ifstream file(QV_DECTEST_FILE);
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line.rfind("--", 0) == 0) continue;
        std::istringstream words(line);
        DecCase c;
        words >> c.id >> c.op;
        std::string word;
        while (words >> word && word != "->") c.operands.push_back(word);
        words >> c.expected;
        cases.push_back(c);
    }
    return cases;
}

// The words "overflow" and "-overflow" stand for the signed overflow values. Any other text must
// parse; if it does not, a failure is recorded and the test goes on with a default Decimal.
Decimal Operand(const std::string& text)
{
    if (text == "overflow") return Decimal::overflow_value(1);
    if (text == "-overflow") return Decimal::overflow_value(-1);
    std::optional<Decimal> value = Decimal::parse(text);
    EXPECT_TRUE(value.has_value()) << "bad operand " << text;
    return value.value_or(Decimal());
}

// Overflow prints as the same words Operand accepts, so results read like the table's own
// operands.
std::string DecimalText(const Decimal& d)
{
    if (d.overflow()) return d.sign() < 0 ? "-overflow" : "overflow";
    return d.to_plain_string();
}

std::string UnitsText(const std::optional<long long>& units) { return units ? std::to_string(*units) : "none"; }

class DecTest : public ::testing::TestWithParam<DecCase> {};

TEST_P(DecTest, Case)
{
    const DecCase& c = GetParam();
    const auto& a = c.operands.at(0);
    // Operations with one operand leave b empty.
    const std::string b = c.operands.size() > 1 ? c.operands[1] : std::string();
    std::string actual;
    if (c.op == "add") {
        actual = DecimalText(Operand(a) + Operand(b));
    } else if (c.op == "subtract") {
        actual = DecimalText(Operand(a) - Operand(b));
    } else if (c.op == "multiply") {
        actual = DecimalText(Operand(a) * Operand(b));
    } else if (c.op == "divide") {
        actual = DecimalText(Operand(a) / Operand(b));
    } else if (c.op == "round") {
        actual = DecimalText(Operand(a).round_half_away(std::stoi(b)));
    } else if (c.op == "cut") {
        actual = DecimalText(Operand(a).cut_toward_zero(std::stoi(b)));
    } else if (c.op == "fromdouble") {
        // These operands go through strtod, not Operand, so the table gives them as double
        // literals.
        actual = DecimalText(Decimal::from_double(std::strtod(a.c_str(), nullptr)));
    } else if (c.op == "todouble") {
        // The doubles must match bit for bit. On a mismatch, hexfloat shows both exactly. The test
        // returns here, skipping the string comparison at the end.
        const double got = Operand(a).to_double();
        const double want = std::strtod(c.expected.c_str(), nullptr);
        EXPECT_EQ(got, want) << std::hexfloat << got << " against " << want;
        return;
    } else if (c.op == "money11") {
        actual = rt::Money11::from_decimal(Operand(a)).to_plain_string();
    } else if (c.op == "money13") {
        actual = rt::Money13::from_decimal(Operand(a)).to_plain_string();
    } else if (c.op == "money11double") {
        actual = rt::Money11::from_double(std::strtod(a.c_str(), nullptr)).to_plain_string();
    } else if (c.op == "money11times") {
        const rt::Money11 product = rt::Money11::from_decimal(Operand(a)) * std::stoll(b);
        // to_plain_string shows overflow without a sign, so the signed word is chosen here.
        actual = !product.overflow() ? product.to_plain_string() : product.sign() < 0 ? "-overflow" : "overflow";
    } else if (c.op == "units") {
        actual = UnitsText(Operand(a).units_at(std::stoi(b)));
    } else if (c.op == "roundedunits") {
        actual = UnitsText(Operand(a).rounded_units(std::stoi(b)));
    } else if (c.op == "roundedunitsofdouble") {
        actual = UnitsText(Decimal::rounded_units_of_double(std::strtod(a.c_str(), nullptr), std::stoi(b)));
    } else if (c.op == "parse") {
        std::optional<Decimal> value = Decimal::parse(a);
        actual = value ? DecimalText(*value) : "invalid";
    } else if (c.op == "compare") {
        // The three-way result is mapped to "-1", "0" or "1" to match the table text.
        const auto order = Operand(a) <=> Operand(b);
        actual = order < 0 ? "-1" : order > 0 ? "1" : "0";
    } else {
        FAIL() << "unknown operation " << c.op;
    }
    EXPECT_EQ(actual, c.expected);
}

// Test names keep only letters and digits; every other character in the id becomes '_', so
// "add-1.5" names the test "add_1_5".
INSTANTIATE_TEST_SUITE_P(Table, DecTest, ::testing::ValuesIn(LoadCases()),
                         [](const ::testing::TestParamInfo<DecCase>& param_info) {
                             std::string name = param_info.param.id;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

// An empty or unreadable table creates no parameterized tests, so this test is what fails in that
// case.
TEST(DecTestFile, HasCases) { EXPECT_FALSE(LoadCases().empty()) << "cannot read " << QV_DECTEST_FILE; }

} // namespace
