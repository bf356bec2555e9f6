#include "platform/runtime/accessible.h"

#include <cctype>
#include <string_view>

#include "platform/base/text.h"

namespace rt {

namespace {

// Where a control lies now, in dialog units; a size that follows the text
// is estimated as the runtime does elsewhere: 4 units a character, 8 a line.
struct Box {
    int left = 0;
    int top = 0;
    int right = 0;  // one past the last unit
    int bottom = 0;
    int centre_x() const { return (left + right) / 2; }
    int centre_y() const { return (top + bottom) / 2; }
};

Box BoxOf(const Window& window, int control)
{
    const ControlState& state = window.control(control);
    const Rect& at = state.at;
    const int width = at.width == AutoSize ? 4 * static_cast<int>(state.text.size()) : at.width;
    const int height = at.height == AutoSize ? 8 : at.height;
    return {at.x, at.y, at.x + width, at.y + height};
}

// Collapses line breaks and runs of blanks into single blanks.
std::string OneLine(std::string_view text)
{
    std::string out;
    for (char ch : text) {
        const bool blank = ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
        if (blank) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += ch;
        }
    }
    return TrimBlanks(out);
}

// A caption as read aloud: the mnemonic's '&' dropped ("&&" is one '&').
std::string WithoutMnemonic(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') out += text[++i];
            continue;
        }
        out += text[i];
    }
    return OneLine(out);
}

// A prompt as a name: "Basic Salary :" -> "Basic Salary".
std::string PromptName(std::string_view text)
{
    std::string name = WithoutMnemonic(text);
    while (!name.empty() && (name.back() == ':' || name.back() == ' ')) name.pop_back();
    return name;
}

// A tooltip read aloud: its lines joined by blanks; an indented line (an item
// of a list) after a line that ends in a letter or digit by a comma, so that
// a reader pauses between the items:
//   "Worked out at :\n   3.25% with a plan\n   3.5% without"
// reads "Worked out at : 3.25% with a plan, 3.5% without".
std::string TooltipText(std::string_view tooltip)
{
    std::string out;
    std::size_t start = 0;
    while (start <= tooltip.size()) {
        std::size_t end = tooltip.find('\n', start);
        if (end == std::string_view::npos) end = tooltip.size();
        const std::string_view raw = tooltip.substr(start, end - start);
        const std::string line = OneLine(raw);
        if (!line.empty()) {
            const bool indented = raw.front() == ' ' || raw.front() == '\t';
            if (!out.empty())
                out += indented && std::isalnum(static_cast<unsigned char>(out.back())) ? ", " : " ";
            out += line;
        }
        start = end + 1;
    }
    return out;
}

bool HasLetterOrDigit(std::string_view text)
{
    for (char ch : text)
        if (std::isalnum(static_cast<unsigned char>(ch)) || static_cast<unsigned char>(ch) >= 0x80) return true;
    return false;
}

bool IsBoundText(const ControlDescription& d)
{
    return d.kind == ControlKind::String && !d.variable.empty();
}

// A visible text that never changes with a variable: a prompt or a label.
bool IsConstantText(const Window& window, int control)
{
    const ControlDescription& d = window.control_description(control);
    if (d.kind != ControlKind::String && d.kind != ControlKind::Prompt) return false;
    return !IsBoundText(d) && window.control(control).visible && !TrimBlanks(window.control(control).text).empty();
}

bool IsField(ControlKind kind)
{
    return IsEditable(kind) || HasItems(kind) || kind == ControlKind::Progress;
}

// Kinds that a field's prompt may stand apart from: they name nothing.
bool NamesNothing(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Panel:
    case ControlKind::Image:
    case ControlKind::Line:
    case ControlKind::Box:
    case ControlKind::Region:
        return true;
    default:
        return false;
    }
}

std::string FieldName(const Window& window, int control)
{
    const ControlDescription& d = window.control_description(control);
    if (!d.name.empty()) {
        if (int prompt = window.control_number(d.name + ":PROMPT"); prompt != 0 && IsConstantText(window, prompt))
            return PromptName(window.control(prompt).text);
    }
    for (int before = control - 1; before >= 1; --before) {
        if (IsConstantText(window, before)) return PromptName(window.control(before).text);
        if (!NamesNothing(window.control_description(before).kind)) break;
    }
    if (!window.control(control).tooltip.empty() || d.kind != ControlKind::Progress)
        return TooltipText(window.control(control).tooltip);
    // A progress bar without a prompt shows its window's progress: "Progress...".
    std::string title = OneLine(window.state().title);
    while (!title.empty() && (title.back() == '.' || title.back() == ':' || title.back() == ' ')) title.pop_back();
    return title;
}

std::string RegionName(const Window& window, int control)
{
    const Box region = BoxOf(window, control);
    for (int over = window.control_count(); over >= 1; --over) {
        if (!IsConstantText(window, over)) continue;
        const Box text = BoxOf(window, over);
        if (text.left <= region.centre_x() && region.centre_x() < text.right && text.top <= region.centre_y() &&
            region.centre_y() < text.bottom)
            return WithoutMnemonic(window.control(over).text);
    }
    return TooltipText(window.control(control).tooltip);
}

// "Taxable Income 2024": the figure's row heading and column heading.
std::string GridPlace(const Window& window, int control)
{
    const Box figure = BoxOf(window, control);
    int row = 0;
    int column = 0;
    for (int other = 1; other <= window.control_count(); ++other) {
        if (other == control || !IsConstantText(window, other)) continue;
        const Box text = BoxOf(window, other);
        if (text.left < figure.left && text.top <= figure.centre_y() && figure.centre_y() < text.bottom &&
            (row == 0 || text.left > BoxOf(window, row).left))
            row = other;
        if (text.top < figure.top && text.left <= figure.centre_x() && figure.centre_x() < text.right &&
            (column == 0 || text.top > BoxOf(window, column).top))
            column = other;
    }
    std::string place = row ? PromptName(window.control(row).text) : std::string();
    if (column) {
        if (!place.empty()) place += ' ';
        place += PromptName(window.control(column).text);
    }
    return place;
}

} // namespace

std::string AccessibleName(const Window& window, int control)
{
    const ControlDescription& d = window.control_description(control);
    const ControlState& state = window.control(control);
    if (IsBoundText(d)) {
        const std::string value = OneLine(state.text);
        const std::string place = d.accessible_name.empty() ? GridPlace(window, control) : d.accessible_name;
        return place.empty() ? value : place + ": " + value;
    }
    if (!d.accessible_name.empty()) return d.accessible_name;
    switch (d.kind) {
    case ControlKind::Button:
    case ControlKind::Check:
    case ControlKind::Radio:
    case ControlKind::Group:
    case ControlKind::Option: {
        std::string text = WithoutMnemonic(state.text);
        if (HasLetterOrDigit(text) || state.tooltip.empty()) return text;
        return TooltipText(state.tooltip);
    }
    case ControlKind::Region: return RegionName(window, control);
    case ControlKind::String: return OneLine(state.text);
    case ControlKind::Prompt: return WithoutMnemonic(state.text);
    default: break;
    }
    if (IsField(d.kind)) return FieldName(window, control);
    return {};
}

std::string AccessibleDescription(const Window& window, int control)
{
    return TooltipText(window.control(control).tooltip);
}

} // namespace rt
