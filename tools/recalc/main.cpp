// recalc: reads one recalculation request per line on standard input and
// writes one answer per line (see recalc_core.h). Blank lines are skipped;
// a refused line gets an error answer and the tool goes on. A line with the
// same key twice in one object is refused too: a JSON reader keeps only one
// of them, so the answer would rest on half of what the line says.
//
// Exit status 0 when every line was read and every answer written; 1, with a
// message on standard error, when the requests cannot be read or the answers
// cannot be written (a full disk).

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "tools/recalc/recalc_core.h"

namespace {

// Looks for a key that appears twice in one object, at any depth. Gives up
// (the parse stops) beyond the nesting the request reader accepts: it
// refuses such lines itself.
class DuplicateKeyFinder : public nlohmann::json_sax<nlohmann::json> {
public:
    static constexpr std::size_t kMaxNesting = 100;

    const std::optional<string_t>& duplicate() const { return duplicate_; }

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override
    {
        objects_.emplace_back();
        return ++depth_ <= kMaxNesting;
    }
    bool key(string_t& name) override
    {
        if (!objects_.back().insert(name).second && !duplicate_) duplicate_ = name;
        return true;
    }
    bool end_object() override
    {
        objects_.pop_back();
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override { return ++depth_ <= kMaxNesting; }
    bool end_array() override
    {
        --depth_;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    std::vector<std::unordered_set<string_t>> objects_; // the keys of each open object
    std::size_t depth_ = 0;
    std::optional<string_t> duplicate_;
};

std::string Answer(const std::string& line)
{
    // Lines that are not valid JSON, hold a raw NUL or nest too deep get the
    // request reader's own answer.
    if (line.find('\0') == std::string::npos) {
        DuplicateKeyFinder finder;
        if (nlohmann::json::sax_parse(line, &finder) && finder.duplicate()) {
            return quorva::RecalcJson{{"error", "duplicate key: " + *finder.duplicate()}}.dump();
        }
    }
    return quorva::RecalcLine(line);
}

int Fail(const char* what, int error)
{
    std::fprintf(stderr, "recalc: cannot %s: %s\n", what, std::strerror(error));
    return 1;
}

} // namespace

int main()
{
    std::ios::sync_with_stdio(false);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::string answer = Answer(line);
        answer += '\n';
        if (std::fwrite(answer.data(), 1, answer.size(), stdout) != answer.size()) {
            return Fail("write the answers", errno);
        }
    }
    if (std::cin.bad()) return Fail("read the requests", errno);
    if (std::fflush(stdout) != 0) return Fail("write the answers", errno);
    return 0;
}
