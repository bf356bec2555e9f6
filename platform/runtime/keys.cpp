/*
 * Converts between key codes and key names such as "Ctrl+Shift+F5", and works out the character a
 * key types. A name is modifier prefixes joined by '+' before one base key, all matched without
 * regard to case. Parsing and naming share one name table.
 */
#include "platform/runtime/keys.h"

#include <cctype>
#include <cstdio>

namespace rt {

namespace {

struct NamedKey {
    const char* name;
    int code;
};

// Aliases share a code. KeyName takes the first entry with a matching code, so Escape and Delete
// come back under their long names.
constexpr NamedKey kNamedKeys[] = {
    {"Backspace", BackspaceKey}, {"Tab", TabKey},       {"Enter", EnterKey},       {"Shift", ShiftKey},
    {"Ctrl", CtrlKey},           {"Alt", AltKey},       {"Escape", EscapeKey},     {"Esc", EscapeKey},
    {"Space", SpaceKey},         {"PageUp", PageUpKey}, {"PageDown", PageDownKey}, {"End", EndKey},
    {"Home", HomeKey},           {"Left", LeftKey},     {"Up", UpKey},             {"Right", RightKey},
    {"Down", DownKey},           {"Insert", InsertKey}, {"Delete", DeleteKey},     {"Del", DeleteKey},
};

// ASCII comparison that ignores case; the unsigned char casts keep tolower defined for bytes above
// 0x7F.
bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::optional<int> BaseKey(std::string_view name)
{
    for (const NamedKey& k : kNamedKeys)
        if (SameName(name, k.name)) return k.code;
    // A single letter gives its upper-case code, so "a" and "A" give the same code; a single digit
    // gives its own character.
    if (name.size() == 1) {
        unsigned char ch = static_cast<unsigned char>(name[0]);
        if (std::isalpha(ch)) return std::toupper(ch);
        if (std::isdigit(ch)) return ch;
    }
    // An F followed only by digits: "F5" gives F1Key + 4, while "F0", "F25" and "F5x" give
    // nothing. A lone "F" has already been taken as a letter above.
    if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
        int n = 0;
        for (char ch : name.substr(1)) {
            if (!std::isdigit(static_cast<unsigned char>(ch))) return std::nullopt;
            n = n * 10 + (ch - '0');
        }
        if (n >= 1 && n <= 24) return F1Key + n - 1;
    }
    return std::nullopt;
}

} // namespace

std::optional<int> KeyCodeFromName(std::string_view name)
{
    int modifiers = 0;
    // Peels off one modifier on each pass. A repeated one, as in "Ctrl+Ctrl+A", is set once; any
    // other prefix makes the whole name invalid.
    for (;;) {
        std::size_t plus = name.find('+');
        // A '+' that ends the name belongs to the key part: "Ctrl++" leaves "+" for BaseKey, which
        // knows no such key.
        if (plus == std::string_view::npos || plus + 1 == name.size()) break;
        std::string_view part = name.substr(0, plus);
        if (SameName(part, "Shift")) {
            modifiers |= ShiftModifier;
        } else if (SameName(part, "Ctrl") || SameName(part, "Control")) {
            modifiers |= CtrlModifier;
        } else if (SameName(part, "Alt")) {
            modifiers |= AltModifier;
        } else {
            return std::nullopt;
        }
        name.remove_prefix(plus + 1);
    }
    std::optional<int> key = BaseKey(name);
    if (!key) return std::nullopt;
    return *key + modifiers;
}

std::string KeyName(int key_code)
{
    std::string out;
    // Modifiers are always written in the order Ctrl, Alt, Shift, whatever order the parsed name
    // used.
    if (key_code & CtrlModifier) out += "Ctrl+";
    if (key_code & AltModifier) out += "Alt+";
    if (key_code & ShiftModifier) out += "Shift+";
    int key = VirtualKeyOf(key_code);
    for (const NamedKey& k : kNamedKeys) {
        if (k.code == key) return out + k.name;
    }
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return out + static_cast<char>(key);
    if (key >= F1Key && key < F1Key + 24) return out + "F" + std::to_string(key - F1Key + 1);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "Key0x%02X", key);
    return out + buffer;
}

std::optional<char> CharacterOfKey(int key_code)
{
    // A key held with Ctrl or Alt types nothing here. Letters come out lower case unless Shift is
    // held, and a shifted digit gives none.
    if (key_code & (CtrlModifier | AltModifier)) return std::nullopt;
    const bool shift = (key_code & ShiftModifier) != 0;
    const int key = VirtualKeyOf(key_code);
    if (key >= 'A' && key <= 'Z') return static_cast<char>(shift ? key : key - 'A' + 'a');
    if (key >= '0' && key <= '9' && !shift) return static_cast<char>(key);
    switch (key) {
    case SpaceKey: return ' ';
    case 0xBC: return shift ? '<' : ',';
    case 0xBD: return shift ? '_' : '-';
    case 0xBE: return shift ? '>' : '.';
    case 0x6D: return '-'; // numeric pad
    case 0x6E: return '.';
    default: break;
    }
    // A run of ten codes maps in order to the digits '0' to '9', whether or not Shift is held.
    if (key >= 0x60 && key <= 0x69) return static_cast<char>('0' + key - 0x60);
    return std::nullopt;
}

// Text counts as typed only when it is non-empty and free of control bytes and 0x7F. Bytes from
// 0x80 up pass, so UTF-8 text does.
bool IsTypedText(std::string_view text)
{
    if (text.empty()) return false;
    for (char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

} // namespace rt
