// Qt key events to the runtime's key codes and back.

#include <gtest/gtest.h>

#include "backends/qt/key_codes.h"
#include "platform/runtime/keys.h"

namespace {

using rt::qt::KeyCodeFromQt;
using rt::qt::QtKeyFromCode;

// One expected translation: a Qt key and its modifiers, and the runtime code they must give.
struct QtToCode {
    const char* situation;
    int key;
    Qt::KeyboardModifiers modifiers;
    int code;
};

// As the rows show, the low byte is the virtual key and Shift, Ctrl and Alt add 0x100, 0x200 and
// 0x400; Ctrl+Shift+Left is 0x25 + 0x100 + 0x200 = 0x325.
const QtToCode kQtToCode[] = {
    {"letter", Qt::Key_A, Qt::NoModifier, 0x41},
    {"capital letter", Qt::Key_A, Qt::ShiftModifier, 0x141},
    {"Ctrl+letter", Qt::Key_C, Qt::ControlModifier, 0x243},
    {"Alt+letter", Qt::Key_O, Qt::AltModifier, 0x44F},
    {"digit", Qt::Key_7, Qt::NoModifier, 0x37},
    {"shifted digit is its digit key", Qt::Key_Exclam, Qt::ShiftModifier, 0x131},
    {"keypad digit", Qt::Key_5, Qt::KeypadModifier, 0x65},
    {"keypad point", Qt::Key_Period, Qt::KeypadModifier, 0x6E},
    {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, 0x0D},
    {"main point", Qt::Key_Period, Qt::NoModifier, 0xBE},
    {"minus", Qt::Key_Minus, Qt::NoModifier, 0xBD},
    {"underscore is Shift+minus", Qt::Key_Underscore, Qt::ShiftModifier, 0x1BD},
    {"Enter", Qt::Key_Return, Qt::NoModifier, rt::EnterKey},
    {"Shift+Enter", Qt::Key_Return, Qt::ShiftModifier, rt::ShiftEnter},
    {"Tab", Qt::Key_Tab, Qt::NoModifier, rt::TabKey},
    {"Shift+Tab comes as Backtab", Qt::Key_Backtab, Qt::ShiftModifier, rt::ShiftTab},
    {"Backtab without Shift reported", Qt::Key_Backtab, Qt::NoModifier, rt::ShiftTab},
    {"arrows", Qt::Key_Down, Qt::NoModifier, rt::DownKey},
    {"Ctrl+Shift+Left", Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, 0x325},
    {"Home", Qt::Key_Home, Qt::NoModifier, rt::HomeKey},
    {"Delete", Qt::Key_Delete, Qt::NoModifier, rt::DeleteKey},
    {"Escape", Qt::Key_Escape, Qt::NoModifier, rt::EscapeKey},
    {"F1", Qt::Key_F1, Qt::NoModifier, rt::F1Key},
    {"F12", Qt::Key_F12, Qt::NoModifier, 0x7B},
    {"Space", Qt::Key_Space, Qt::NoModifier, rt::SpaceKey},
    {"the Shift key alone makes no key", Qt::Key_Shift, Qt::ShiftModifier, 0},
    {"the Ctrl key alone makes no key", Qt::Key_Control, Qt::ControlModifier, 0},
    {"a letter the US layout has not", Qt::Key_Eacute, Qt::NoModifier, rt::ProcessKey},
};

// The situation text names the failing row.
TEST(QtKeyCodes, QtKeysBecomeVirtualKeysWithModifierBits)
{
    for (const QtToCode& row : kQtToCode)
        EXPECT_EQ(KeyCodeFromQt(row.key, row.modifiers), row.code) << row.situation;
}

// One reverse case: a code, and the Qt key and typed text its press must carry.
struct CodeToQt {
    const char* situation;
    int code;
    int key;
    const char* text;
};

// Text follows the US layout: Shift turns a letter upper case and a digit into its symbol, and
// Ctrl or a navigation key types nothing.
const CodeToQt kCodeToQt[] = {
    {"letter types lower case", 0x41, Qt::Key_A, "a"},
    {"Shift+letter types upper case", 0x141, Qt::Key_A, "A"},
    {"Ctrl+letter types nothing", 0x241, Qt::Key_A, ""},
    {"digit", 0x35, Qt::Key_5, "5"},
    {"Shift+digit types its symbol", 0x131, Qt::Key_Exclam, "!"},
    {"keypad digit", 0x63, Qt::Key_3, "3"},
    {"point", 0xBE, Qt::Key_Period, "."},
    {"comma", 0xBC, Qt::Key_Comma, ","},
    {"Tab", rt::TabKey, Qt::Key_Tab, "\t"},
    {"Shift+Tab", rt::ShiftTab, Qt::Key_Backtab, "\t"},
    {"Enter", rt::EnterKey, Qt::Key_Return, "\r"},
    {"Backspace", rt::BackspaceKey, Qt::Key_Backspace, "\b"},
    {"Left", rt::LeftKey, Qt::Key_Left, ""},
    {"Shift+End", 0x123, Qt::Key_End, ""},
    {"F5", 0x74, Qt::Key_F5, ""},
    {"Space", rt::SpaceKey, Qt::Key_Space, " "},
};

// Each press is also read back with its text, so the two directions must agree row by row.
TEST(QtKeyCodes, CodesBecomeTheKeyPressThatTypesThemOnAUsKeyboard)
{
    for (const CodeToQt& row : kCodeToQt) {
        rt::qt::QtKeyPress press = QtKeyFromCode(row.code);
        EXPECT_EQ(press.key, row.key) << row.situation;
        EXPECT_EQ(press.text.toStdString(), row.text) << row.situation;
        // And the press reads back as the same code.
        EXPECT_EQ(KeyCodeFromQt(press.key, press.modifiers, press.text), row.code) << row.situation;
    }
    // Modifiers are checked apart from the table; 0x641 is 0x41 with Ctrl and Alt, and its press
    // must carry Alt.
    EXPECT_TRUE(QtKeyFromCode(0x131).modifiers & Qt::ShiftModifier);
    EXPECT_TRUE(QtKeyFromCode(0x63).modifiers & Qt::KeypadModifier);
    EXPECT_TRUE(QtKeyFromCode(0x641).modifiers & Qt::AltModifier);
}

} // namespace
