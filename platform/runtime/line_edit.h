#pragma once
// The one-line text editor every single-line field uses, whatever shows it:
// the runtime applies the user's editing keys here and the display backend
// only shows the text, the caret and the selection that result. A key typed
// ahead therefore edits the text its predecessors left, on every backend.
//
// Unit: positions are byte offsets into the UTF-8 text, 0 to its size, always
// at the start of a character (utf8.h says what a character is). The
// selection is the text between the anchor and the caret; when they are equal
// nothing is selected and the caret stands before the character at that
// offset. Shift with a movement key moves the caret and keeps the anchor.
//
// The keys, as in a standard single-line edit:
//   Left, Right          one character (with a selection and no Shift: to
//                        that end of the selection)
//   Home, End            to the start, the end (Ctrl too)
//   Ctrl+Left            to the start of the word before the caret
//   Ctrl+Right           past the rest of the word and the blanks after it
//   Backspace, Delete    the selection, or the character before / after the caret
//   Ctrl+Backspace       the selection, or back to where Ctrl+Left would go
//   Ctrl+Delete          the selection, or on to where Ctrl+Right would go
//   Ctrl+A               selects the whole text
//   typed text           replaces the selection
// A word is a run of letters, digits and characters beyond ASCII, or a run of
// other visible characters ("123.45": "123", ".", "45"); blanks separate words.
//
//     LineEdit edit("1234", 4, 4);
//     edit.key(HomeKey); edit.key(DeleteKey); edit.type("9");   // "9234", caret 1

#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

class LineEdit {
public:
    enum class Result {
        NotAnEditKey, // the key is none of the above: nothing changed
        Unchanged,    // taken, nothing changed (Left at the start ...)
        Moved,        // the caret or the selection moved
        Edited,       // the text changed
        Full,         // typing that did not all fit: what fits was taken (see most_characters)
    };

    // `most_characters`: the field takes no more characters than this (0: no limit).
    LineEdit(std::string text, int anchor, int caret, std::size_t most_characters = 0);

    const std::string& text() const { return text_; }
    int anchor() const { return anchor_; }
    int caret() const { return caret_; }
    int selection_begin() const { return anchor_ < caret_ ? anchor_ : caret_; }
    int selection_end() const { return anchor_ < caret_ ? caret_ : anchor_; }
    bool has_selection() const { return anchor_ != caret_; }

    // Applies one key (a key code with its modifier bits).
    Result key(int key_code);
    // Typing: `typed` replaces the selection; the caret ends after it.
    Result type(std::string_view typed);
    void select_all();

private:
    int previous(int at) const; // the start of the character before `at`
    int next(int at) const;     // the start of the character after the one at `at`
    int word_left(int at) const;
    int word_right(int at) const;
    Result move(int to, bool extend);
    Result erase(int from, int to);

    std::string text_;
    int anchor_ = 0;
    int caret_ = 0;
    std::size_t most_characters_ = 0;
};

} // namespace rt
