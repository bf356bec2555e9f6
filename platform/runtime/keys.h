#pragma once
// Key codes as the runtime reports them: the Windows virtual-key code in the
// low 8 bits, plus 0x100 when Shift is down, 0x200 for Ctrl and 0x400 for Alt.
// Example: Shift+Tab is 0x09 + 0x100 = 265.
//
// KeyCodeFromName / KeyName translate between codes and the names a test
// script uses ("Enter", "Shift+Tab", "Ctrl+A", "F1", "a").

#include <optional>
#include <string>
#include <string_view>

namespace rt {

inline constexpr int ShiftModifier = 0x100;
inline constexpr int CtrlModifier = 0x200;
inline constexpr int AltModifier = 0x400;

// Virtual-key codes (low byte of a key code).
inline constexpr int BackspaceKey = 0x08;
inline constexpr int TabKey = 0x09;
inline constexpr int EnterKey = 0x0D;
inline constexpr int ShiftKey = 0x10;   // the Shift key itself
inline constexpr int CtrlKey = 0x11;
inline constexpr int AltKey = 0x12;
inline constexpr int EscapeKey = 0x1B;
inline constexpr int SpaceKey = 0x20;
inline constexpr int PageUpKey = 0x21;
inline constexpr int PageDownKey = 0x22;
inline constexpr int EndKey = 0x23;
inline constexpr int HomeKey = 0x24;
inline constexpr int LeftKey = 0x25;
inline constexpr int UpKey = 0x26;
inline constexpr int RightKey = 0x27;
inline constexpr int DownKey = 0x28;
inline constexpr int InsertKey = 0x2D;
inline constexpr int DeleteKey = 0x2E;
inline constexpr int F1Key = 0x70;
// The key given to a character that has no key of its own (one the US layout
// cannot type, such as an accented letter): the code Windows reports for keys
// taken by an input method.
inline constexpr int ProcessKey = 0xE5;

inline constexpr int ShiftTab = ShiftModifier + TabKey;     // 265
inline constexpr int ShiftEnter = ShiftModifier + EnterKey; // 269
inline constexpr int ShiftShift = ShiftModifier + ShiftKey; // 272: the Shift key pressed with Shift down

// The virtual key of a code (its low byte).
constexpr int VirtualKeyOf(int key_code) { return key_code & 0xFF; }

// The character a key types on a US keyboard ('a' for A, 'A' for Shift+A,
// '.' for the keypad's point); nullopt for a key that types none (with Ctrl
// or Alt, Tab, Enter ...).
std::optional<char> CharacterOfKey(int key_code);
// Text that a field takes as typed: not empty and without control characters
// (the "\r" of Enter, the "\b" of Backspace, the "\x01" of Ctrl+A).
bool IsTypedText(std::string_view text);

// "Tab", "Shift+Tab", "Enter", "Ctrl+A", "F5", "a", "7", "Space"... (case-
// insensitive; letters and digits name their own key). nullopt when unknown.
std::optional<int> KeyCodeFromName(std::string_view name);
// The name of a code, modifiers first: 265 -> "Shift+Tab". Unnamed keys as
// "Key0x5B".
std::string KeyName(int key_code);

} // namespace rt
