// The runtime's one-line editor: each case starts from a text with the caret
// where '|' stands (a selection between '[' and ']', the caret at ']' or, for
// "]...[", at the left end), applies keys and typing, and must end as given.

#include "platform/runtime/line_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/keys.h"

namespace {

using rt::LineEdit;

// "12|34": text "1234", caret 2; "1[23]4": anchor 1, caret 3; "1]23[4": anchor 3, caret 1.
LineEdit FromPicture(const std::string& picture, std::size_t most = 0)
{
    // Marker characters are left out of the text, and each one records the byte offset where the
    // next kept character will go. For "1]23[4", the ']' is seen when the text is "1", so the
    // caret is 1. The '[' is seen at "123", so the anchor is 3.
    std::string text;
    int anchor = 0;
    int caret = 0;
    for (char ch : picture) {
        const int at = static_cast<int>(text.size());
        // A '|' sets the anchor and the caret to the same offset, so the edit starts with no
        // selection.
        if (ch == '|') anchor = caret = at;
        else if (ch == '[') anchor = at;
        else if (ch == ']') caret = at;
        else text += ch;
    }
    // The offsets go to the constructor as they were found. The constructor may still move them,
    // as the last test shows.
    return LineEdit(text, anchor, caret, most);
}

// Picture draws an edit back in the same notation FromPicture reads, so each case can compare a
// single string.
std::string Picture(const LineEdit& edit)
{
    std::string out = edit.text();
    if (!edit.has_selection()) return out.insert(static_cast<std::size_t>(edit.caret()), "|");
    // When the caret lies before the anchor, the brackets are drawn reversed as "]...[".
    const bool left = edit.caret() < edit.anchor();
    // The marker at the selection's end goes in first. Inserting at the begin first would push the
    // end offset one place to the right. For "a[bc]d", ']' goes in at 3, then '[' goes in at 1.
    out.insert(static_cast<std::size_t>(edit.selection_end()), left ? "[" : "]");
    out.insert(static_cast<std::size_t>(edit.selection_begin()), left ? "]" : "[");
    return out;
}

struct Step {
    // Because 0 marks a typing step, K(0) would be run as typing an empty string.
    int key = 0;          // a key code, or 0 for typing
    std::string typed;
};

Step K(int key) { return {key, {}}; }
Step T(std::string text) { return {0, std::move(text)}; }

struct Case {
    const char* name;
    const char* start;
    std::vector<Step> steps;
    const char* expected;
};

// Modifiers are ORed into the key code, so one int carries the whole chord, as in Ctrl | 'A'.
constexpr int Shift = rt::ShiftModifier;
constexpr int Ctrl = rt::CtrlModifier;

TEST(LineEdit, EditingKeysBehaveAsInAStandardLineEdit)
{
    const std::vector<Case> cases = {
        {"home then delete", "1234|", {K(rt::HomeKey), K(rt::DeleteKey), T("9")}, "9|234"},
        {"left twice then backspace", "1234|", {K(rt::LeftKey), K(rt::LeftKey), K(rt::BackspaceKey)}, "1|34"},
        {"end after home", "|abc", {K(rt::EndKey), T("d")}, "abcd|"},
        {"right at the end stays", "ab|", {K(rt::RightKey)}, "ab|"},
        {"backspace at the start does nothing", "|ab", {K(rt::BackspaceKey)}, "|ab"},
        {"delete at the end does nothing", "ab|", {K(rt::DeleteKey)}, "ab|"},
        {"typing replaces the selection", "[1234]", {T("7")}, "7|"},
        {"left collapses a selection to its start", "a[bc]d", {K(rt::LeftKey)}, "a|bcd"},
        {"right collapses a selection to its end", "a[bc]d", {K(rt::RightKey)}, "abc|d"},
        {"backspace removes the selection", "a[bc]d", {K(rt::BackspaceKey)}, "a|d"},
        {"shift+left selects leftwards", "abc|", {K(Shift | rt::LeftKey), K(Shift | rt::LeftKey)}, "a]bc["},
        {"shift+left then shift+right shrinks", "abc|", {K(Shift | rt::LeftKey), K(Shift | rt::LeftKey),
                                                         K(Shift | rt::RightKey)}, "ab]c["},
        {"shift+home from the middle", "ab|cd", {K(Shift | rt::HomeKey), T("x")}, "x|cd"},
        {"shift+end from the middle", "ab|cd", {K(Shift | rt::EndKey), K(rt::DeleteKey)}, "ab|"},
        {"ctrl+a selects everything", "ab|cd", {K(Ctrl | 'A')}, "[abcd]"},
        {"ctrl+left to the word start", "Acme Ltd|", {K(Ctrl | rt::LeftKey)}, "Acme |Ltd"},
        {"ctrl+left over blanks", "Acme   |Ltd", {K(Ctrl | rt::LeftKey)}, "|Acme   Ltd"},
        {"ctrl+right past the word and blanks", "|Acme Ltd", {K(Ctrl | rt::RightKey)}, "Acme |Ltd"},
        {"ctrl+right stops at punctuation", "|123.45", {K(Ctrl | rt::RightKey)}, "123|.45"},
        {"ctrl+delete removes a word", "|123.45", {K(Ctrl | rt::DeleteKey), T("9")}, "9|.45"},
        {"ctrl+backspace removes a word", "Acme Ltd|", {K(Ctrl | rt::BackspaceKey)}, "Acme |"},
        {"ctrl+shift+right selects a word", "|Acme Ltd", {K(Ctrl | Shift | rt::RightKey)}, "[Acme ]Ltd"},
        {"ctrl+backspace with a selection removes it", "A[cm]e", {K(Ctrl | rt::BackspaceKey)}, "A|e"},
        {"home, delete in a header", "Acme Ltd|", {K(rt::HomeKey), K(rt::DeleteKey), T("x")}, "x|cme Ltd"},
        {"characters beyond ASCII move whole", "café|", {K(rt::LeftKey), K(rt::BackspaceKey)}, "ca|é"},
        {"backspace removes a whole é", "café|", {K(rt::BackspaceKey)}, "caf|"},
        {"alt keys are not editing keys", "ab|", {K(rt::AltModifier | rt::LeftKey)}, "ab|"},
    };
    // Each case starts from a fresh edit, built with FromPicture's default last argument.
    for (const Case& c : cases) {
        LineEdit edit = FromPicture(c.start);
        for (const Step& step : c.steps) {
            if (step.key) edit.key(step.key);
            else edit.type(step.typed);
        }
        // The case name is streamed into the failure message, so a failure shows which case broke.
        EXPECT_EQ(Picture(edit), c.expected) << c.name;
    }
}

TEST(LineEdit, TellsWhatAKeyDid)
{
    // The caret starts at the end of "ab", so Right has nowhere to go.
    LineEdit edit("ab", 2, 2);
    EXPECT_EQ(edit.key(rt::F1Key), LineEdit::Result::NotAnEditKey);
    // Right is an editing key, but at the end it changes nothing.
    EXPECT_EQ(edit.key(rt::RightKey), LineEdit::Result::Unchanged);
    EXPECT_EQ(edit.key(rt::LeftKey), LineEdit::Result::Moved);
    // After Left, the caret is at 1, so Delete removes the 'b'.
    EXPECT_EQ(edit.key(rt::DeleteKey), LineEdit::Result::Edited);
    // Delete is an editing key, but Shift+Delete is not.
    EXPECT_EQ(edit.key(rt::ShiftModifier | rt::DeleteKey), LineEdit::Result::NotAnEditKey);
}

TEST(LineEdit, AFullFieldTakesWhatFitsAndKeepsTheRest)
{
    LineEdit edit("abc", 3, 3, 5);
    // The limit is five characters. "abc" plus "dé" fills it, so the 'f' is dropped and the result
    // is Full, even though the é takes two bytes.
    EXPECT_EQ(edit.type("déf"), LineEdit::Result::Full);
    EXPECT_EQ(edit.text(), "abcdé");
    // The field is already full, so nothing goes in.
    EXPECT_EQ(edit.type("x"), LineEdit::Result::Full);
    EXPECT_EQ(edit.text(), "abcdé");
    // Typing over a selection frees its room first.
    edit.key(rt::ShiftModifier | rt::LeftKey);
    // Shift+Left selects the é. Typing "z" replaces it, which leaves five characters again, so the
    // result is Edited rather than Full.
    EXPECT_EQ(edit.type("z"), LineEdit::Result::Edited);
    EXPECT_EQ(edit.text(), "abcdz");
}

TEST(LineEdit, PositionsAreHeldToTheStartsOfCharacters)
{
    LineEdit edit("é", 1, 9); // inside the two bytes of é; past the end
    // Offset 1 falls inside the é, so it moves back to 0, the character's start, not forward to 2.
    EXPECT_EQ(edit.anchor(), 0);
    // Offset 9 is held to the text's end, which is 2 bytes.
    EXPECT_EQ(edit.caret(), 2);
}

} // namespace
