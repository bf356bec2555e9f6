/*
 * Converts in both directions between Qt key presses and the runtime's key codes. KeyCodeFromQt,
 * which KeyCodeFromEvent feeds with an event's key, modifiers and text, finds a virtual key
 * through VirtualKey. VirtualKey tries keypad keys, letters, function keys, Backtab, the named-key
 * table and then the typing-key table, matched by the character Qt reported. The Shift, Ctrl and
 * Alt bits are then ORed in. QtKeyFromCode walks the same two tables the other way: the Shift bit
 * picks the character, and text is given only when neither Ctrl nor Alt is held.
 */
#include "backends/qt/key_codes.h"

#include <array>
#include <utility>

#include "platform/runtime/keys.h"

namespace rt::qt {

namespace {

// Keys that type nothing: Qt key and virtual key.
constexpr std::array<std::pair<int, int>, 38> kNamedKeys = {{
    {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},      {Qt::Key_Clear, 0x0C},    {Qt::Key_Return, 0x0D},
    {Qt::Key_Enter, 0x0D},     {Qt::Key_Pause, 0x13},    {Qt::Key_CapsLock, 0x14}, {Qt::Key_Escape, 0x1B},
    {Qt::Key_Space, 0x20},     {Qt::Key_PageUp, 0x21},   {Qt::Key_PageDown, 0x22}, {Qt::Key_End, 0x23},
    {Qt::Key_Home, 0x24},      {Qt::Key_Left, 0x25},     {Qt::Key_Up, 0x26},       {Qt::Key_Right, 0x27},
    {Qt::Key_Down, 0x28},      {Qt::Key_Select, 0x29},   {Qt::Key_Printer, 0x2A},  {Qt::Key_Execute, 0x2B},
    {Qt::Key_Print, 0x2C},     {Qt::Key_SysReq, 0x2C},   {Qt::Key_Insert, 0x2D},   {Qt::Key_Delete, 0x2E},
    {Qt::Key_Help, 0x2F},      {Qt::Key_Menu, 0x5D},     {Qt::Key_Sleep, 0x5F},    {Qt::Key_NumLock, 0x90},
    {Qt::Key_ScrollLock, 0x91}, {Qt::Key_Back, 0xA6},    {Qt::Key_Forward, 0xA7},  {Qt::Key_Refresh, 0xA8},
    {Qt::Key_Stop, 0xA9},      {Qt::Key_Search, 0xAA},   {Qt::Key_Favorites, 0xAB}, {Qt::Key_HomePage, 0xAC},
    {Qt::Key_VolumeMute, 0xAD}, {Qt::Key_VolumeDown, 0xAE},
}};

// Keys of the US layout that type a character: virtual key, the character
// without Shift and with it.
struct TypingKey {
    int virtual_key;
    char plain;
    char shifted;
};
// Searched both ways: VirtualKey matches a Qt character against either column, while QtKeyFromCode
// matches the virtual key. Space is in both tables. VirtualKey finds it in kNamedKeys first;
// QtKeyFromCode finds it here first, so its press carries the text " ".
constexpr std::array<TypingKey, 22> kTypingKeys = {{
    {0x30, '0', ')'}, {0x31, '1', '!'}, {0x32, '2', '@'}, {0x33, '3', '#'}, {0x34, '4', '$'},
    {0x35, '5', '%'}, {0x36, '6', '^'}, {0x37, '7', '&'}, {0x38, '8', '*'}, {0x39, '9', '('},
    {0xBA, ';', ':'}, {0xBB, '=', '+'}, {0xBC, ',', '<'}, {0xBD, '-', '_'}, {0xBE, '.', '>'},
    {0xBF, '/', '?'}, {0xC0, '`', '~'}, {0xDB, '[', '{'}, {0xDC, '\\', '|'}, {0xDD, ']', '}'},
    {0xDE, '\'', '"'}, {0x20, ' ', ' '},
}};

// Numpad digits run from kNumpad0 up by nine, and F1 through F24 are consecutive; the offset
// arithmetic in both directions relies on this.
constexpr int kNumpad0 = 0x60;
constexpr int kMultiply = 0x6A;
constexpr int kAdd = 0x6B;
constexpr int kSubtract = 0x6D;
constexpr int kDecimal = 0x6E;
constexpr int kDivide = 0x6F;
constexpr int kF1 = 0x70;
constexpr int kF24 = 0x87;

// Only Shift, Ctrl and Alt become bits. Meta and the keypad flag add nothing to the code.
int ModifierBits(Qt::KeyboardModifiers modifiers)
{
    int bits = 0;
    if (modifiers & Qt::ShiftModifier) bits |= ShiftModifier;
    if (modifiers & Qt::ControlModifier) bits |= CtrlModifier;
    if (modifiers & Qt::AltModifier) bits |= AltModifier;
    return bits;
}

int KeypadVirtualKey(int qt_key)
{
    // Qt reports keypad digits as Key_0..Key_9 with KeypadModifier, so keypad Key_5 gives kNumpad0
    // + 5 = 0x65.
    if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) return kNumpad0 + (qt_key - Qt::Key_0);
    switch (qt_key) {
    case Qt::Key_Asterisk: return kMultiply;
    case Qt::Key_Plus: return kAdd;
    case Qt::Key_Minus: return kSubtract;
    // A keypad period and a keypad comma both give the decimal key.
    case Qt::Key_Period:
    case Qt::Key_Comma: return kDecimal;
    case Qt::Key_Slash: return kDivide;
    // 0 lets VirtualKey map the key as if it were typed off the keypad.
    default: return 0;
    }
}

int VirtualKey(int qt_key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::KeypadModifier) {
        if (int vk = KeypadVirtualKey(qt_key)) return vk;
    }
    // Qt's letter keys are their upper-case ASCII codes, and these serve directly as the virtual
    // keys: Ctrl+A gives 0x41 | Ctrl.
    if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) return qt_key;
    // F5 gives kF1 + 4.
    if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F24) return kF1 + (qt_key - Qt::Key_F1);
    if (qt_key == Qt::Key_Backtab) return TabKey;
    for (const auto& [qt, vk] : kNamedKeys)
        if (qt == qt_key) return vk;
    // Qt reports punctuation by the character produced, whose key value is its ASCII code. Either
    // column matches, so '!' and '1' both give 0x31, and only the Shift bit tells them apart.
    if (qt_key > 0 && qt_key < 0x80) {
        for (const TypingKey& k : kTypingKeys)
            if (k.plain == qt_key || k.shifted == qt_key) return k.virtual_key;
    }
    // 0 marks a key with no virtual key; KeyCodeFromQt turns it into ProcessKey.
    return 0;
}

} // namespace

int KeyCodeFromQt(int qt_key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    switch (qt_key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return 0;
    default:
        break;
    }
    int vk = VirtualKey(qt_key, modifiers);
    // An unmapped key still yields a code: ProcessKey plus whatever modifiers are held.
    if (vk == 0) vk = ProcessKey;
    int code = vk | ModifierBits(modifiers);
    // Setting the bit here makes Backtab read as Shift+Tab whether or not Qt's modifiers carried
    // Shift.
    if (qt_key == Qt::Key_Backtab) code |= ShiftModifier;
    return code;
}

int KeyCodeFromEvent(const QKeyEvent& event)
{
    return KeyCodeFromQt(event.key(), event.modifiers(), event.text());
}

QtKeyPress QtKeyFromCode(int key_code)
{
    QtKeyPress press;
    const bool shift = (key_code & ShiftModifier) != 0;
    // Ctrl or Alt suppress the text, though the modifiers still carry all three bits.
    const bool plain_typing = (key_code & (CtrlModifier | AltModifier)) == 0;
    if (shift) press.modifiers |= Qt::ShiftModifier;
    if (key_code & CtrlModifier) press.modifiers |= Qt::ControlModifier;
    if (key_code & AltModifier) press.modifiers |= Qt::AltModifier;
    const int vk = VirtualKeyOf(key_code);

    auto typed = [&](int qt_key, QChar ch) {
        press.key = qt_key;
        if (plain_typing) press.text = QString(ch);
    };
    if (vk >= 'A' && vk <= 'Z') {
        // Code 0x41 gives Qt key 0x41 with text "a", or "A" with Shift.
        typed(vk, QChar(shift ? vk : vk - 'A' + 'a'));
        return press;
    }
    // This is the inverse of KeypadVirtualKey: 0x67 gives Key_7 with KeypadModifier and the text
    // "7".
    if (vk >= kNumpad0 && vk <= kNumpad0 + 9) {
        press.modifiers |= Qt::KeypadModifier;
        typed(Qt::Key_0 + (vk - kNumpad0), QChar('0' + (vk - kNumpad0)));
        return press;
    }
    // Each keypad operator's Qt key is the ASCII code of its character, so ch serves as both key
    // and text.
    const std::pair<int, char> keypad[] = {
        {kMultiply, '*'}, {kAdd, '+'}, {kSubtract, '-'}, {kDecimal, '.'}, {kDivide, '/'}};
    for (const auto& [keypad_vk, ch] : keypad) {
        if (vk == keypad_vk) {
            press.modifiers |= Qt::KeypadModifier;
            typed(ch, QChar(ch));
            return press;
        }
    }
    // The Qt key is the character's ASCII value: 0x31 with Shift gives key '!' and text "!".
    for (const TypingKey& k : kTypingKeys) {
        if (k.virtual_key == vk) {
            char ch = shift ? k.shifted : k.plain;
            typed(static_cast<unsigned char>(ch), QChar(ch));
            return press;
        }
    }
    if (vk >= kF1 && vk <= kF24) {
        press.key = Qt::Key_F1 + (vk - kF1);
        return press;
    }
    if (vk == TabKey) {
        press.key = shift ? Qt::Key_Backtab : Qt::Key_Tab;
        if (plain_typing) press.text = QStringLiteral("\t");
        return press;
    }
    // Where two Qt keys share a virtual key, the first in table order wins: 0x0D gives Key_Return
    // and 0x2C gives Key_Print.
    for (const auto& [qt, named_vk] : kNamedKeys) {
        if (named_vk == vk) {
            press.key = qt;
            break;
        }
    }
    if (press.key == 0) press.key = Qt::Key_unknown;
    // Enter, Backspace and Escape carry control characters as text, but only without Ctrl or Alt.
    if (plain_typing) {
        if (vk == EnterKey) press.text = QStringLiteral("\r");
        if (vk == BackspaceKey) press.text = QStringLiteral("\b");
        if (vk == EscapeKey) press.text = QString(QChar(0x1B));
    }
    return press;
}

} // namespace rt::qt
