/*
 * Carries out the editing keys and the typing of a single-line field on a UTF-8 string. The
 * constructor snaps the anchor and the caret to character starts. next and previous step one
 * character through CharacterBytes, and word_left and word_right build on them by character class.
 * key turns each key code into a move or an erase, and type replaces the selection within the
 * character limit. Every change passes through move, erase or type, which report it as a Result.
 */
#include "platform/runtime/line_edit.h"

#include <algorithm>
#include <utility>

#include "platform/base/utf8.h"
#include "platform/runtime/keys.h"

namespace rt {

namespace {

// The classes give the word rule: Ctrl moves and deletes stop where the class changes, so "123.45"
// splits into Word, Other, Word.
enum class CharacterClass { Blank, Word, Other };

// Any byte of 0x80 or more counts as Word, so every byte of a multibyte character falls in the
// same class and a word never splits one; `at` must be below the text's size.
CharacterClass ClassOf(std::string_view text, int at)
{
    const auto byte = static_cast<unsigned char>(text[static_cast<std::size_t>(at)]);
    if (byte == ' ' || byte == '\t') return CharacterClass::Blank;
    if (byte >= 0x80 || (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
        byte == '_')
        return CharacterClass::Word;
    return CharacterClass::Other;
}

} // namespace

LineEdit::LineEdit(std::string text, int anchor, int caret, std::size_t most_characters)
    : text_(std::move(text)), most_characters_(most_characters)
{
    // Held to the text and to the starts of characters.
    const int size = static_cast<int>(text_.size());
    // Walks from 0 one character at a time and keeps the last start not past `at`, so a position
    // inside a character rounds down; for a 2-byte first character and `at` 1, the step to 2
    // passes 1, so the result is 0.
    auto boundary = [this, size](int at) {
        at = std::clamp(at, 0, size);
        int start = 0;
        while (start < at) {
            const int step = next(start) - start;
            if (start + step > at) break;
            start += step;
        }
        return start;
    };
    anchor_ = boundary(anchor);
    caret_ = boundary(caret);
}

int LineEdit::next(int at) const
{
    // At or past the end it stays at the size, so callers can step to the end without reading past
    // it.
    if (at >= static_cast<int>(text_.size())) return static_cast<int>(text_.size());
    return at + static_cast<int>(CharacterBytes(text_, static_cast<std::size_t>(at)));
}

int LineEdit::previous(int at) const
{
    int start = 0;
    // Scans forward from 0 and keeps the last start below `at`; the n > start test stops the loop
    // once next no longer advances at the end. For "ab" and `at` 2: n=1 sets start 1, and n=2 ends
    // the loop, giving 1.
    for (int n = next(0); n < at && n > start; n = next(n)) start = n;
    return at <= 0 ? 0 : start;
}

int LineEdit::word_left(int at) const
{
    while (at > 0 && ClassOf(text_, previous(at)) == CharacterClass::Blank) at = previous(at);
    if (at == 0) return 0;
    const CharacterClass kind = ClassOf(text_, previous(at));
    while (at > 0 && ClassOf(text_, previous(at)) == kind) at = previous(at);
    return at;
}

// Skips the rest of a non-blank run, then the blanks after it; for "ab  cd" at 0 it passes "ab" to
// 2, then the blanks to 4.
int LineEdit::word_right(int at) const
{
    const int size = static_cast<int>(text_.size());
    if (at >= size) return size;
    const CharacterClass kind = ClassOf(text_, at);
    if (kind != CharacterClass::Blank)
        while (at < size && ClassOf(text_, at) == kind) at = next(at);
    while (at < size && ClassOf(text_, at) == CharacterClass::Blank) at = next(at);
    return at;
}

LineEdit::Result LineEdit::move(int to, bool extend)
{
    // Without extend the anchor follows the caret, which collapses any selection.
    const int anchor = extend ? anchor_ : to;
    if (anchor == anchor_ && to == caret_) return Result::Unchanged;
    anchor_ = anchor;
    caret_ = to;
    return Result::Moved;
}

LineEdit::Result LineEdit::erase(int from, int to)
{
    if (from > to) std::swap(from, to);
    // An empty range deletes nothing but still collapses the selection to `from`, so Backspace at
    // the start gives Unchanged.
    if (from == to) return move(from, false);
    text_.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    anchor_ = caret_ = from;
    return Result::Edited;
}

void LineEdit::select_all()
{
    anchor_ = 0;
    caret_ = static_cast<int>(text_.size());
}

// Alt makes any key not an edit key; Ctrl changes nothing for Home and End.
LineEdit::Result LineEdit::key(int key_code)
{
    const bool shift = (key_code & ShiftModifier) != 0;
    const bool ctrl = (key_code & CtrlModifier) != 0;
    if (key_code & AltModifier) return Result::NotAnEditKey;
    const int size = static_cast<int>(text_.size());
    switch (VirtualKeyOf(key_code)) {
    case HomeKey: return move(0, shift);
    case EndKey: return move(size, shift);
    case LeftKey:
        if (ctrl) return move(word_left(caret_), shift);
        // Without Shift, a selection collapses to its near end instead of the caret stepping.
        if (has_selection() && !shift) return move(selection_begin(), false);
        return move(previous(caret_), shift);
    case RightKey:
        if (ctrl) return move(word_right(caret_), shift);
        if (has_selection() && !shift) return move(selection_end(), false);
        return move(next(caret_), shift);
    case BackspaceKey:
        if (shift) return Result::NotAnEditKey;
        if (has_selection()) return erase(anchor_, caret_);
        return erase(ctrl ? word_left(caret_) : previous(caret_), caret_);
    case DeleteKey:
        if (shift) return Result::NotAnEditKey; // cut: the display's clipboard
        if (has_selection()) return erase(anchor_, caret_);
        return erase(caret_, ctrl ? word_right(caret_) : next(caret_));
    // The virtual key of A; only Ctrl+A without Shift selects all, and it is Unchanged when all is
    // already selected.
    case 'A':
        if (!ctrl || shift) return Result::NotAnEditKey;
        if (anchor_ == 0 && caret_ == size) return Result::Unchanged;
        select_all();
        return Result::Moved;
    default: return Result::NotAnEditKey;
    }
}

LineEdit::Result LineEdit::type(std::string_view typed)
{
    const int begin = selection_begin();
    const int end = selection_end();
    std::string_view taken = typed;
    if (most_characters_ > 0) {
        // Room is the limit less the characters outside the selection, counted in characters; with
        // limit 5 and "34" selected in "1234", kept is 2 and room 3.
        const std::size_t kept = CharacterCount(text_) - CharacterCount(std::string_view(text_).substr(
                                                             static_cast<std::size_t>(begin),
                                                             static_cast<std::size_t>(end - begin)));
        // When the text outside the selection already reaches the limit, room is 0 instead of
        // wrapping below zero.
        const std::size_t room = most_characters_ > kept ? most_characters_ - kept : 0;
        taken = typed.substr(0, FirstCharactersBytes(typed, room));
    }
    // Replacing a selection with nothing still changes the text, so it counts as Edited.
    const bool changed = !taken.empty() || begin != end;
    text_.replace(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin), taken);
    anchor_ = caret_ = begin + static_cast<int>(taken.size());
    if (taken.size() < typed.size()) return Result::Full;
    return changed ? Result::Edited : Result::Unchanged;
}

} // namespace rt
