// Whole recalculations from cases.jsonl, answered by the same code as the
// recalc tool. Each line: {"name", "input", "expect"}; "expect" lists some
// fields per tax year ("2024", "2023", "2022", or "all" for every column),
// or "error" with a text the refusal must contain. A "paye" expectation is
// the start of the shortest text of the unrounded double.

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tools/recalc/recalc_core.h"

namespace {

struct RecalcCase {
    std::string name;
    nlohmann::json input;
    nlohmann::json expect;
};

std::vector<RecalcCase> LoadCases()
{
    std::vector<RecalcCase> cases;
    std::ifstream file(QV_ENGINE_CASES_FILE);
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty()) continue;
        const nlohmann::json row = nlohmann::json::parse(line);
        cases.push_back({row.at("name").get<std::string>(), row.at("input"), row.at("expect")});
    }
    return cases;
}

class RecalcCases : public ::testing::TestWithParam<RecalcCase> {};

void ExpectColumn(const nlohmann::ordered_json& actual, const nlohmann::json& expected, const std::string& year)
{
    ASSERT_TRUE(actual.contains(year)) << actual.dump();
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        const auto want = it.value().get<std::string>();
        const auto got = actual[year].at(it.key()).get<std::string>();
        if (it.key() == "paye") {
            EXPECT_EQ(got.substr(0, want.size()), want) << year << " paye " << got;
        } else {
            EXPECT_EQ(got, want) << year << " " << it.key();
        }
    }
}

TEST_P(RecalcCases, Case)
{
    const RecalcCase& c = GetParam();
    const nlohmann::ordered_json answer = quorva::RecalcRequest(c.input);
    if (c.expect.contains("error")) {
        ASSERT_TRUE(answer.contains("error")) << answer.dump();
        EXPECT_NE(answer["error"].get<std::string>().find(c.expect["error"].get<std::string>()), std::string::npos)
            << answer["error"];
        return;
    }
    ASSERT_FALSE(answer.contains("error")) << answer.dump();
    for (const char* year : {"2024", "2023", "2022"}) {
        if (c.expect.contains("all")) ExpectColumn(answer, c.expect["all"], year);
        if (c.expect.contains(year)) ExpectColumn(answer, c.expect[year], year);
    }
}

INSTANTIATE_TEST_SUITE_P(File, RecalcCases, ::testing::ValuesIn(LoadCases()),
                         [](const ::testing::TestParamInfo<RecalcCase>& param_info) {
                             std::string name;
                             for (char ch : param_info.param.name) {
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             }
                             return name + "_" + std::to_string(param_info.index);
                         });

TEST(RecalcLine, AnswersJunkWithAnErrorAndKeepsTheYearsInOrder)
{
    EXPECT_EQ(quorva::RecalcLine("{not json"), R"({"error":"request: not valid JSON"})");
    const std::string answer = quorva::RecalcLine(R"({"name":"x","salary":"1.00"})");
    EXPECT_EQ(answer.rfind(R"({"name":"x","2024":{"taxable":"1.00")", 0), 0u) << answer;
    EXPECT_LT(answer.find("\"2023\""), answer.find("\"2022\""));
}

// A line nested far too deep is refused without building it (writing it out
// again would recurse once per level), and the next line is answered.
TEST(RecalcLine, RefusesALineNestedTooDeepAndAnswersTheNext)
{
    const std::string deep = std::string(60000, '[') + std::string(60000, ']');
    for (const std::string& line : {R"({"name":)" + deep + "}", deep}) {
        EXPECT_EQ(quorva::RecalcLine(line), R"({"error":"request: nested deeper than 100 levels"})");
    }
    const std::string nested_name = R"({"name":)" + std::string(99, '[') + std::string(99, ']') + "}";
    EXPECT_EQ(quorva::RecalcLine(nested_name).find("error"), std::string::npos);
    EXPECT_EQ(quorva::RecalcLine(R"({"salary":"1.00"})").rfind(R"({"2024":{"taxable":"1.00")", 0), 0u);
}

// A NUL byte, raw or escaped, neither ends the line nor the error text.
TEST(RecalcLine, ANulCutsNeitherTheLineNorTheErrorText)
{
    using namespace std::string_literals;
    const std::pair<std::string, std::string> cases[] = {
        {R"({"salary":"1.00"})"s + '\0' + "junk", R"({"error":"request: not valid JSON"})"},
        {R"({"name":"a)"s + '\0' + R"(b"})", R"({"error":"request: not valid JSON"})"},
        {R"({"x\u0000y":1})", R"({"error":"unknown key: x\u0000y"})"},
        {R"({"salary":"1\u00002"})", R"({"error":"salary: not a decimal amount with at most 2 places: 1\u00002"})"},
    };
    for (const auto& [line, answer] : cases) EXPECT_EQ(quorva::RecalcLine(line), answer) << line;
}

} // namespace
