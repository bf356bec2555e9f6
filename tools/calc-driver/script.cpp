/*
 * Turns script text into a list of Actions, one per line that is neither blank nor starts with
 * '#'. Each line's first word must match an action name exactly; the kActions table then says
 * whether a control name and a further argument must follow. The argument is converted by kind:
 * key names to codes, burst items to keys, step directions and property names to enums. The first
 * bad line stops parsing, fills ScriptError with its line number and message, and makes the result
 * empty.
 */
#include "tools/calc-driver/script.h"

#include <cctype>
#include <utility>

#include "platform/base/utf8.h"
#include "platform/runtime/keys.h"

namespace calcdriver {

namespace {

// Compares ASCII letters without regard to case, so "text" matches the property "Text".
bool SameWord(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Splits off the first blank-separated word of `rest`.
std::string NextWord(std::string& rest)
{
    // For rest "  click OK x" this returns "click" and leaves "OK x"; only the one blank after the
    // word is dropped, and extra blanks are skipped by the next call. A rest of only blanks is
    // cleared and gives an empty word.
    std::size_t start = rest.find_first_not_of(" \t");
    if (start == std::string::npos) {
        rest.clear();
        return {};
    }
    std::size_t end = rest.find_first_of(" \t", start);
    std::string word = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
    rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
    return word;
}

std::string Trimmed(const std::string& text)
{
    std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) return {};
    std::size_t end = text.find_last_not_of(" \t");
    return text.substr(start, end - start + 1);
}

struct NamedAction {
    const char* name;
    ActionKind kind;
    bool control;       // takes a CONTROL
    bool argument;      // takes a further argument
};

// The control flag makes a control name the next word; the argument flag requires further text,
// and without it any further text is an error. "type" is handled apart from both flags.
constexpr NamedAction kActions[] = {
    {"type", ActionKind::Type, false, false},   {"key", ActionKind::Key, false, true},
    {"burst", ActionKind::Burst, false, true},  {"await", ActionKind::Await, true, false},
    {"click", ActionKind::Click, true, false},  {"choose", ActionKind::Choose, true, true},
    {"step", ActionKind::Step, true, true},     {"focus", ActionKind::Focus, true, false},
    {"hover", ActionKind::Hover, true, false},  {"leave", ActionKind::Leave, true, false},
    {"close", ActionKind::Close, false, false}, {"wait", ActionKind::Wait, false, false},
    {"dump", ActionKind::Dump, false, false},   {"get", ActionKind::Get, true, true},
    {"rptmem", ActionKind::RptMem, false, false}, {"shot", ActionKind::Shot, false, true},
    {"where", ActionKind::Where, true, false},
};

// The key of a character typed, as the toolkit reports it when the character
// is typed without Shift (as with Caps Lock for capitals): a letter's or a
// digit's own key, else the key Windows reports for a character that came
// through an input method.
int CharacterKey(const std::string& character)
{
    // Only a single ASCII letter or digit is looked up by its name; any other character, multibyte
    // UTF-8 ones included, gets ProcessKey.
    if (character.size() == 1 && std::isalnum(static_cast<unsigned char>(character[0])))
        return *rt::KeyCodeFromName(character);
    return rt::ProcessKey;
}

struct NamedProperty {
    const char* name;
    rt::Property property;
};

constexpr NamedProperty kProperties[] = {
    {"Text", rt::Property::Text},         {"Type", rt::Property::Type},
    {"RangeLow", rt::Property::RangeLow}, {"RangeHigh", rt::Property::RangeHigh},
    {"Step", rt::Property::Step},         {"Enabled", rt::Property::Enabled},
    {"Visible", rt::Property::Visible},   {"Imm", rt::Property::Imm},
    {"ReadOnly", rt::Property::ReadOnly}, {"Tip", rt::Property::Tip},
    {"Msg", rt::Property::Msg},           {"Hlp", rt::Property::Hlp},
    {"Choice", rt::Property::Choice},     {"Checked", rt::Property::Checked},
    {"Handle", rt::Property::Handle},     {"Buffer", rt::Property::Buffer},
};

} // namespace

// Matched without regard to case; the first entry that matches wins.
std::optional<rt::Property> PropertyFromName(const std::string& name)
{
    for (const NamedProperty& p : kProperties) {
        if (SameWord(name, p.name)) return p.property;
    }
    return std::nullopt;
}

std::optional<std::vector<Action>> ParseScript(std::istream& in, ScriptError& error)
{
    std::vector<Action> actions;
    std::string line;
    int number = 0;
    // Records the current line number with the message; the nullopt it returns converts to the
    // function's empty result.
    auto fail = [&](std::string message) {
        error = {number, std::move(message)};
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++number;
        // Drops the carriage return that CRLF line endings leave.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string rest = line;
        std::string word = NextWord(rest);
        // A '#' at the start of the first word makes the line a comment, so "#note" and "# note"
        // are both skipped.
        if (word.empty() || word[0] == '#') continue;
        const NamedAction* named = nullptr;
        // Action names are matched exactly and with case, so "Click" is an unknown action.
        for (const NamedAction& a : kActions) {
            if (word == a.name) named = &a;
        }
        if (!named) return fail("unknown action \"" + word + "\"");

        Action action;
        action.line = number;
        action.kind = named->kind;
        if (named->kind == ActionKind::Type) {
            // Everything after the one blank that ends the word, as it stands.
            std::size_t at = line.find("type") + 4;
            action.text = at < line.size() ? line.substr(at + 1) : std::string();
            actions.push_back(std::move(action));
            continue;
        }
        if (named->control) {
            action.control = NextWord(rest);
            if (action.control.empty()) return fail(word + ": a control name is missing");
        }
        std::string argument = Trimmed(rest);
        // For kinds that take one, an argument is required, and for the others any leftover text
        // is rejected.
        if (named->argument && argument.empty()) return fail(word + ": an argument is missing");
        if (!named->argument && !argument.empty()) return fail(word + ": unexpected \"" + argument + "\"");
        switch (named->kind) {
        case ActionKind::Key: {
            std::optional<int> code = rt::KeyCodeFromName(argument);
            if (!code) return fail("unknown key \"" + argument + "\"");
            action.key = *code;
            break;
        }
        case ActionKind::Burst: {
            std::string items = argument;
            // Each blank-separated item of one character becomes that character with its key; a
            // longer item must be a key name and carries no text. "burst 7 x" gives two character
            // entries.
            for (std::string item = NextWord(items); !item.empty(); item = NextWord(items)) {
                if (rt::CharacterCount(item) == 1) {
                    action.burst.push_back({CharacterKey(item), item});
                    continue;
                }
                std::optional<int> code = rt::KeyCodeFromName(item);
                if (!code) return fail("burst: unknown key \"" + item + "\"");
                action.burst.push_back({*code, {}});
            }
            break;
        }
        case ActionKind::Step:
            // Only lower-case "up" or "down" is accepted.
            if (argument == "up") action.direction = rt::SpinDirection::Up;
            else if (argument == "down") action.direction = rt::SpinDirection::Down;
            else return fail("step: \"up\" or \"down\" expected, not \"" + argument + "\"");
            break;
        case ActionKind::Get: {
            std::optional<rt::Property> property = PropertyFromName(argument);
            if (!property) return fail("unknown property \"" + argument + "\"");
            action.property = *property;
            // The property name is kept as written, for the line that "get" prints.
            action.text = argument;
            break;
        }
        // The remaining kinds keep the argument as text, such as the file path of "shot"; for
        // kinds that take none it is empty.
        default: action.text = argument; break;
        }
        actions.push_back(std::move(action));
    }
    return actions;
}

} // namespace calcdriver
