#pragma once
// Translation between Qt's key events and the runtime's key codes (the
// Windows virtual-key code in the low byte, plus 0x100 Shift, 0x200 Ctrl,
// 0x400 Alt). Punctuation follows the US keyboard: Qt reports the character
// a key produced ('!' for Shift+1), the runtime wants the key ('1' with
// Shift). Keys of the numeric keypad get the keypad's own virtual keys.
//
// Examples: Qt::Key_Backtab with Shift -> 265 (Shift+Tab); Qt::Key_A with
// Ctrl -> 0x241; Qt::Key_Exclam with Shift -> 0x131; Qt::Key_5 from the
// keypad -> 0x65.

#include <QKeyEvent>
#include <QString>

namespace rt::qt {

// The runtime's key code of a Qt key press; 0 for the modifier keys alone
// (Shift, Ctrl, Alt, Meta), which make no key of their own.
int KeyCodeFromQt(int qt_key, Qt::KeyboardModifiers modifiers, const QString& text = {});
int KeyCodeFromEvent(const QKeyEvent& event);

// A key press that types the runtime's key code on a US keyboard: the Qt
// key, its modifiers and the text it produces (letters are lower case
// without Shift, upper case with it).
struct QtKeyPress {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;
};
QtKeyPress QtKeyFromCode(int key_code);

} // namespace rt::qt
