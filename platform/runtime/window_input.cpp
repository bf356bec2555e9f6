// Window: focus and field completion, the line editor, and the user's
// actions (keys, mouse, choices, spins).

#include "platform/runtime/window.h"
#include "platform/base/text.h"
#include "platform/base/utf8.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/runtime/core.h"
#include "platform/runtime/line_edit.h"
#include "platform/runtime/runtime.h"

namespace rt {

namespace {

using detail::ControlRecord;
using detail::Core;

// The letter or digit a caption underlines with '&' (upper case), 0 when
// none; "&&" stands for an '&' itself.
int MnemonicOf(std::string_view text)
{
    // The loop stops one character before the end, so a trailing '&' underlines nothing. For
    // example, "Save && &Quit" skips the "&&" pair and returns 'Q'.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        // An "&&" pair is skipped whole, so its second '&' is never read as the start of another
        // mnemonic.
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return std::toupper(static_cast<unsigned char>(text[i + 1]));
    }
    return 0;
}

} // namespace

// ---------------------------------------------------------------------------
// Focus

bool Window::Impl::can_focus(int control) const
{
    const ControlRecord* r = record(control);
    // Focus needs all of these: a record for the number, a kind that can take focus, and the
    // control being both enabled and visible.
    return r && CanTakeFocus(r->description->kind) && r->state.enabled && r->state.visible;
}

bool Window::Impl::is_tab_stop(int control) const
{
    const ControlRecord* r = record(control);
    return r && r->tab_stop && can_focus(control);
}

int Window::Impl::next_tab_stop(int from) const
{
    // Controls are numbered from 1 to n. The result is 0 when there are no controls or no tab
    // stops.
    int n = static_cast<int>(controls.size());
    if (n == 0) return 0;
    // An out-of-range start, such as 0 when nothing has focus, makes control 1 the first one
    // checked.
    int start = (from >= 1 && from <= n) ? from : 0;
    for (int i = 1; i <= n; ++i) {
        // For example, with n=5 and from=4, the order checked is 5, 1, 2, 3, 4. The starting
        // control comes last, so it is returned when it is the only tab stop.
        int c = (start + i - 1) % n + 1;
        if (is_tab_stop(c)) return c;
    }
    return 0;
}

int Window::Impl::prev_tab_stop(int from) const
{
    int n = static_cast<int>(controls.size());
    if (n == 0) return 0;
    // Starting at n+1 when from is out of range makes control n the first one checked.
    int start = (from >= 1 && from <= n) ? from : n + 1;
    for (int i = 1; i <= n; ++i) {
        // C++ '%' keeps the sign of a negative operand, so n is added back. For example, with n=5
        // and from=2: i=1 gives 1, and i=2 gives ((-1)%5+5)%5+1 = 5.
        int c = ((start - i - 1) % n + n) % n + 1;
        if (is_tab_stop(c)) return c;
    }
    return 0;
}

void Window::Impl::set_selection(int selection_start, int selection_end)
{
    const ControlRecord* r = record(state.focus);
    // The selection is 1-based and counted in bytes of the focused control's text. start is the
    // first selected position and end is the last one. A bare caret at offset p is stored as
    // start=p+1, end=p.
    int length = r ? static_cast<int>(r->state.text.size()) : 0;
    // The pair (0,0) asks for the whole text: (1,length), or (0,0) when the text is empty.
    if (selection_start == 0 && selection_end == 0) {
        selection_start = length > 0 ? 1 : 0;
        selection_end = length;
    } else {
        // start may reach length+1, which is a caret after the last character with nothing
        // selected.
        selection_start = std::clamp(selection_start, 0, length + 1);
        selection_end = std::clamp(selection_end, 0, length);
    }
    // A stored caret_at_start alone also forces the update, so the caret's direction is reset to
    // the end.
    if (state.selection_start != selection_start || state.selection_end != selection_end || state.caret_at_start) {
        state.selection_start = selection_start;
        state.selection_end = selection_end;
        state.caret_at_start = false;
        window_changes |= ChangedFocus;
    }
}

std::size_t Window::Impl::most_characters(const ControlRecord& r) const
{
    std::size_t most = 0;
    // 0 means no limit. Only a string picture and a non-numeric binding's text capacity limit the
    // count, and the smaller applies when both do. For example, width 10 and capacity 8 give 8.
    if (r.picture && r.picture->is_string()) most = static_cast<std::size_t>(r.picture->width());
    if (r.binding && !r.binding->is_number() && r.binding->text_capacity() > 0)
        most = most == 0 ? r.binding->text_capacity() : std::min(most, r.binding->text_capacity());
    return most;
}

LineEdit Window::Impl::line_of(const ControlRecord& r) const
{
    const int start = state.selection_start;
    const int end = state.selection_end;
    int anchor = 0;
    int caret = 0;
    // The 1-based window selection becomes 0-based LineEdit offsets. For example, start=3, end=5
    // gives anchor 2 and caret 5, or the reverse when caret_at_start is set. A start below 1 puts
    // the caret at 0.
    if (start >= 1 && end >= start) {
        anchor = state.caret_at_start ? end : start - 1;
        caret = state.caret_at_start ? start - 1 : end;
    } else if (start >= 1) {
        anchor = caret = start - 1;
    }
    return LineEdit(r.state.text, anchor, caret, most_characters(r));
}

void Window::Impl::show_line(ControlRecord& r, const LineEdit& edit)
{
    // The runtime's text changes only when the edit changed it. That change marks the field
    // edited, so complete_field will later store it.
    if (r.state.text != edit.text()) {
        r.state.text = edit.text();
        r.edited = true;
        mark(r, ChangedText);
        if (r.immediate) push(EVENT_NewSelection, r.number);
    }
    // This converts back to the window's 1-based form. Selected bytes 2..5 give start 3, end 5. A
    // caret at 4 with no selection gives start 5, end 4.
    const int start = edit.has_selection() ? edit.selection_begin() + 1 : edit.caret() + 1;
    const int end = edit.has_selection() ? edit.selection_end() : edit.caret();
    const bool caret_at_start = edit.caret() < edit.anchor();
    if (state.selection_start != start || state.selection_end != end || state.caret_at_start != caret_at_start) {
        state.selection_start = start;
        state.selection_end = end;
        state.caret_at_start = caret_at_start;
        window_changes |= ChangedFocus;
    }
}

bool Window::Impl::edit_line(ControlRecord& r, int key_code, const std::optional<std::string>& typed_text)
{
    if (!IsSingleLineEdit(*r.description)) return false;
    LineEdit edit = line_of(r);
    LineEdit::Result result = LineEdit::Result::NotAnEditKey;
    // Ctrl+Alt is AltGr on many keyboards: what it types is typing.
    const bool command = (key_code & (CtrlModifier | AltModifier)) == CtrlModifier ||
                         (key_code & (CtrlModifier | AltModifier)) == AltModifier;
    std::optional<std::string> typed;
    // Text reported by the toolkit counts as typing only if it is typed text and not a command.
    // Without reported text, the key code may still map to a character.
    if (typed_text) {
        if (IsTypedText(*typed_text) && !command) typed = *typed_text;
    } else if (std::optional<char> ch = CharacterOfKey(key_code)) {
        typed = std::string(1, *ch);
    }
    if (typed) {
        // Typing into a read-only field is consumed with no change, so it never reaches the
        // widget.
        if (r.state.read_only) return true;
        result = edit.type(*typed);
    } else {
        LineEdit before = edit;
        result = edit.key(key_code);
        if (result == LineEdit::Result::NotAnEditKey) return false;
        // On a read-only field, the caret and selection movement is kept but the text before the
        // key is restored.
        if (r.state.read_only) edit = LineEdit(before.text(), edit.anchor(), edit.caret());
    }
    show_line(r, edit);
    // A Full result still shows whatever part fitted, then beeps.
    if (result == LineEdit::Result::Full) MessageBeep(BEEP_Simple);
    return true;
}

bool Window::Impl::complete_field(int key)
{
    ControlRecord* r = record(state.focus);
    // It returns true when nothing was edited, so a field left untouched is never stored again.
    if (!r || !r->edited) return true;
    // edited is cleared before storing. After a rejection the field therefore counts as unedited
    // until it is typed into again.
    r->edited = false;
    if (!store_text(*r, r->state.text)) {
        push(EVENT_Rejected, r->number, key);
        window_changes |= ChangedFocus; // a toolkit that moved its focus already moves it back
        return false;
    }
    // After a successful store, the group bound to the same data is redisplayed and Accepted
    // carries the key that left the field.
    redisplay_group(*r);
    push(EVENT_Accepted, r->number, key);
    return true;
}

void Window::Impl::move_focus(int control, int selection_start, int selection_end)
{
    state.focus = control;
    window_changes |= ChangedFocus;
    state.selection_start = -1; // force the selection to be set anew
    set_selection(selection_start, selection_end);
    push(EVENT_Selected, control, 0, true);
}

void Window::focus(int control, int selection_start, int selection_end)
{
    Impl& m = *impl_;
    // Controls that cannot take focus are ignored without any event.
    if (!m.can_focus(control)) return;
    // Refocusing the current control only sets the selection: no completion and no Selected event.
    if (control == m.state.focus) {
        m.set_selection(selection_start, selection_end);
        return;
    }
    // The completion result is not checked here, so the focus moves even when the field is
    // rejected.
    m.complete_field(0);
    m.move_focus(control, selection_start, selection_end);
}

void Window::refresh(int first, int last)
{
    Impl& m = *impl_;
    int n = control_count();
    // (0,0) means every control. A last of 0 means first alone, so refresh(3,0) shows control 3
    // only. The range is then clipped to 1..n.
    if (first == 0 && last == 0) {
        first = 1;
        last = n;
    }
    if (last == 0) last = first;
    first = std::max(first, 1);
    last = std::min(last, n);
    for (int c = first; c <= last; ++c) {
        ControlRecord& r = m.controls[static_cast<std::size_t>(c - 1)];
        if (r.edited) continue; // keep what the user is typing
        m.redisplay(r);
    }
}

// ---------------------------------------------------------------------------
// The user's actions

void Window::Impl::navigate(bool forward, int key)
{
    int from = state.focus;
    // The starting control is read before completion. A rejected field keeps the focus.
    if (!complete_field(key)) return;
    int to = forward ? next_tab_stop(from) : prev_tab_stop(from);
    // Nothing moves when there is no tab stop, or when the current control is the only one.
    if (to != 0 && to != from) move_focus(to, 0, 0);
}

void Window::Impl::focus_by_user(int control)
{
    if (!can_focus(control) || control == state.focus) return;
    if (!complete_field(0)) return;
    move_focus(control, 0, 0);
}

void Window::Impl::text_edited(int control, const std::string& text)
{
    // Control 0 stands for text typed before the widget exists. That text goes to the focused
    // control and replaces its whole text.
    const bool not_shown_yet = control == 0;
    if (not_shown_yet) control = state.focus;
    ControlRecord* r = record(control);
    if (!r || !IsEditable(r->description->kind) || !can_focus(control) || r->state.read_only) {
        if (r) mark(*r, ChangedText); // show the runtime's text again
        return;
    }
    // Typing in another control first completes the old field. If that field is rejected, the
    // typed text is dropped.
    if (control != state.focus) {
        if (!complete_field(0)) return;
        move_focus(control, 0, 0);
    }
    if (not_shown_yet) {
        // Typing that replaces the whole text: the field takes what fits.
        LineEdit edit(r->state.text, 0, static_cast<int>(r->state.text.size()), most_characters(*r));
        if (edit.type(text) == LineEdit::Result::Full) MessageBeep(BEEP_Simple);
        if (r->state.text != edit.text()) mark(*r, ChangedText);
        r->state.text = edit.text();
        r->edited = true;
        show_line(*r, edit);
    } else {
        // The widget changed its own text (a paste); it reports where its
        // caret went when that moved, so the selection is only kept within
        // the text. The field takes no more characters than it holds.
        r->state.text = text;
        // The limit counts characters rather than bytes, and the cut falls on a character
        // boundary. For example, with a limit of 5, "abcdefg" becomes "abcde" and the computer
        // beeps.
        if (const std::size_t most = most_characters(*r); most > 0 && CharacterCount(text) > most) {
            r->state.text.resize(FirstCharactersBytes(text, most));
            mark(*r, ChangedText);
            MessageBeep(BEEP_Simple);
        }
        r->edited = true;
        const int length = static_cast<int>(r->state.text.size());
        // The selection is clipped only when the new text is shorter than it reaches.
        if (state.selection_start > length + 1 || state.selection_end > length) {
            state.selection_start = std::min(state.selection_start, length + 1);
            state.selection_end = std::min(state.selection_end, length);
            window_changes |= ChangedFocus;
        }
    }
    // An immediate field reports each change at once with NewSelection.
    if (r->immediate) push(EVENT_NewSelection, control);
}

void Window::Impl::click(int control)
{
    ControlRecord* r = record(control);
    if (!r || !r->state.enabled || !r->state.visible) return;
    switch (r->description->kind) {
    // A region takes no focus and completes no field. It reports a mouse-up and then Accepted.
    case ControlKind::Region:
        push(EVENT_MouseUp, control);
        push(EVENT_Accepted, control);
        return;
    case ControlKind::Button:
        // Buttons, checks and radios take the focus first. A rejected field cancels the click.
        if (state.focus != control) {
            if (!complete_field(0)) return;
            move_focus(control, 0, 0);
        }
        push(EVENT_Accepted, control);
        return;
    case ControlKind::Check:
        if (state.focus != control) {
            if (!complete_field(0)) return;
            move_focus(control, 0, 0);
        }
        if (r->binding) {
            // A bound check toggles by storing its value, or "1" when none is described, or its
            // off_value when it is already checked. The display then follows from the stored data.
            const std::string on = r->description->value.empty() ? "1" : r->description->value;
            store_value(*r, r->state.checked ? r->description->off_value : on);
            redisplay_group(*r);
        } else {
            r->state.checked = !r->state.checked;
            mark(*r, ChangedState);
        }
        push(EVENT_Accepted, control);
        return;
    case ControlKind::Radio:
        if (state.focus != control) {
            if (!complete_field(0)) return;
            move_focus(control, 0, 0);
        }
        // Clicking a radio that is already checked does nothing more and sends no Accepted.
        if (r->state.checked) return;
        if (r->binding) {
            store_value(*r, r->description->value);
            redisplay_group(*r);
        } else {
            r->state.checked = true;
            mark(*r, ChangedState);
        }
        push(EVENT_Accepted, control);
        return;
    default:
        focus_by_user(control);
        return;
    }
}

void Window::Impl::choose(int control, int item, int key)
{
    ControlRecord* r = record(control);
    if (!r || !HasItems(r->description->kind) || !can_focus(control)) return;
    // The focus moves before the item number is checked, so an invalid item still focuses the
    // list.
    if (state.focus != control) {
        if (!complete_field(key)) return;
        move_focus(control, 0, 0);
    }
    if (item < 1 || item > static_cast<int>(r->state.items.size())) return;
    // Choosing the current item again is ignored unless the user has edited the text, as in a
    // combo.
    if (item == r->state.chosen && !r->edited) return;
    const ListItem& chosen = r->state.items[static_cast<std::size_t>(item - 1)];
    if (r->binding) {
        // The item's value is stored, or its text when the value is empty. A rejected store leaves
        // the choice unchanged and sends Rejected.
        if (!store_value(*r, chosen.value.empty() ? chosen.text : chosen.value)) {
            push(EVENT_Rejected, control, key);
            return;
        }
        redisplay_group(*r);
    } else {
        r->state.chosen = item;
        r->state.text = chosen.text;
        r->edited = false;
        mark(*r, ChangedText | ChangedState);
    }
    // This selects the whole new text. Lists send only NewSelection, while the other list kinds
    // also accept.
    set_selection(0, 0);
    push(EVENT_NewSelection, control, key);
    if (r->description->kind != ControlKind::List) push(EVENT_Accepted, control, key);
}

void Window::Impl::spin(int control, SpinDirection direction, int key)
{
    ControlRecord* r = record(control);
    if (!r || r->description->kind != ControlKind::Spin || !can_focus(control) || r->state.read_only) return;
    // Completion also runs when the spin already has the focus, so a number just typed is stored
    // before stepping from it.
    if (state.focus != control) {
        if (!complete_field(key)) return;
        move_focus(control, 0, 0);
    } else if (!complete_field(key)) {
        return;
    }
    if (!r->binding) return;
    // A step that changes nothing still re-shows the value, for a toolkit
    // whose widget stepped on its own.
    mark(*r, ChangedText);
    std::optional<Decimal> old_value = numeric_value(*r);
    // Without a readable, finite current value, nothing is stepped.
    if (!old_value || old_value->overflow()) return;
    Decimal value;
    if (direction == SpinDirection::Up) {
        // At or beyond a bound the step is skipped. Past it, the value stops at the bound. For
        // example, 9 plus step 2 with high 10 gives 10, and the next Up returns here.
        if (r->range_high && *old_value >= *r->range_high) return;
        value = *old_value + r->step;
        if (r->range_high && value > *r->range_high) value = *r->range_high;
    } else {
        if (r->range_low && *old_value <= *r->range_low) return;
        value = *old_value - r->step;
        if (r->range_low && value < *r->range_low) value = *r->range_low;
    }
    // A zero step, or one clamped back to the old value, changes nothing.
    if (value == *old_value) return;
    if (!r->binding->write(value.to_plain_string())) return; // would not fit
    // The value is read back after writing, and NewSelection is sent only if what was stored
    // differs from the old value.
    std::optional<Decimal> stored = numeric_value(*r);
    redisplay_group(*r);
    set_selection(0, 0);
    if (stored && *stored == *old_value) return;
    push(EVENT_NewSelection, control, key);
}

void Window::Impl::step_radio(int control, bool forward, int key)
{
    ControlRecord* r = record(control);
    if (!r) return;
    // The radio buttons on the same variable form one group.
    std::vector<int> group;
    for (const ControlRecord& other : controls) {
        // Only radios that can take focus join the group, in control-number order. An unbound
        // radio's group holds only itself, so it never steps.
        if (other.description->kind != ControlKind::Radio || !can_focus(other.number)) continue;
        bool same = r->binding ? (other.binding && other.binding->address() == r->binding->address())
                               : other.number == control;
        if (same) group.push_back(other.number);
    }
    auto at = std::find(group.begin(), group.end(), control);
    if (group.size() < 2 || at == group.end()) return;
    std::size_t i = static_cast<std::size_t>(at - group.begin());
    // Stepping wraps around the group. For example, with 3 radios, going backward from index 0
    // lands on index 2.
    std::size_t next = forward ? (i + 1) % group.size() : (i + group.size() - 1) % group.size();
    int target = group[next];
    // The focus moves straight to the target without completing a field, because the field being
    // left is a radio.
    move_focus(target, 0, 0);
    ControlRecord& t = controls[static_cast<std::size_t>(target - 1)];
    if (t.binding) {
        // The target is checked by storing its value, and redisplaying the group unchecks the
        // others.
        store_value(t, t.description->value);
        redisplay_group(t);
    }
    push(EVENT_Accepted, target, key);
}

bool Window::Impl::mnemonic(int virtual_key)
{
    // virtual_key is compared with MnemonicOf's upper-case result, so only 'A'..'Z' and '0'..'9'
    // can match.
    const bool letter_or_digit = (virtual_key >= 'A' && virtual_key <= 'Z') || (virtual_key >= '0' && virtual_key <= '9');
    if (!letter_or_digit) return false;
    // The first enabled, visible control in number order whose caption underlines the key wins.
    for (ControlRecord& r : controls) {
        if (!r.state.enabled || !r.state.visible) continue;
        const ControlKind kind = r.description->kind;
        const bool acts = kind == ControlKind::Button || kind == ControlKind::Check || kind == ControlKind::Radio;
        const bool labels = kind == ControlKind::Prompt || kind == ControlKind::Group || kind == ControlKind::Option;
        if ((!acts && !labels) || MnemonicOf(r.state.text) != virtual_key) continue;
        if (acts) {
            click(r.number); // as if clicked: the field left is completed first
            return true;
        }
        // A label gives the focus to the first tab stop after it.
        for (int c = r.number + 1; c <= static_cast<int>(controls.size()); ++c) {
            if (is_tab_stop(c)) {
                focus_by_user(c);
                break;
            }
        }
        // The key counts as handled even when no tab stop follows the label.
        return true;
    }
    return false;
}

void Window::Impl::press_default_button(int key_code)
{
    // Only the first enabled, visible default button is pressed. When there is none, the key does
    // nothing.
    for (const ControlRecord& r : controls) {
        if (r.description->kind == ControlKind::Button && r.description->default_button && r.state.enabled &&
            r.state.visible) {
            push(EVENT_Accepted, r.number, key_code);
            return;
        }
    }
}

void Window::Impl::key(int key_code, const std::optional<std::string>& typed_text)
{
    // Keys are handled in order: alert keys, Alt mnemonics, Tab navigation, keys specific to the
    // kind, the line editor, and finally the widget through the backend.
    Backend* backend = Core::get().backend;
    ControlRecord* r = record(state.focus);
    if (r) {
        // Alert slots 1..255 of the focused control are checked, and slot 0 never is. A match
        // sends AlertKey and nothing else sees the key.
        for (int slot = 1; slot <= 255; ++slot) {
            if (r->alerts[static_cast<std::size_t>(slot)] == key_code) {
                push(EVENT_AlertKey, r->number, key_code);
                return;
            }
        }
    }
    if ((key_code & (AltModifier | CtrlModifier)) == AltModifier) {
        if (mnemonic(VirtualKeyOf(key_code))) return;
        // Alt with a letter is a command, never typing: where no caption
        // underlines the letter it does nothing. (Ctrl+Alt is AltGr on many
        // keyboards and types; Alt with a key that types no text, such as
        // Alt+Down on a drop list, still reaches the control.)
        if (typed_text && !typed_text->empty()) {
            const auto first = static_cast<unsigned char>(typed_text->front());
            // A first byte of 0x20 or more, other than DEL, is printable text (or a UTF-8 lead
            // byte), so it is swallowed.
            if (first >= 0x20 && first != 0x7F) return;
        }
    }
    if (key_code == TabKey) return navigate(true, key_code);
    if (key_code == ShiftTab) return navigate(false, key_code);
    if (r) {
        int c = r->number;
        switch (r->description->kind) {
        case ControlKind::Spin:
            if (key_code == UpKey) return spin(c, SpinDirection::Up, key_code);
            if (key_code == DownKey) return spin(c, SpinDirection::Down, key_code);
            if (key_code == EnterKey) {
                if (complete_field(key_code)) press_default_button(key_code);
                return;
            }
            break;
        case ControlKind::List:
        case ControlKind::DropList:
        case ControlKind::Combo:
        case ControlKind::DropCombo: {
            int count = static_cast<int>(r->state.items.size());
            // Down from no choice (0) picks item 1, and it stops at the last item. Up stops at
            // item 1. Choosing the current item again is ignored by choose().
            if (key_code == DownKey && count > 0) return choose(c, std::min(r->state.chosen + 1, count), key_code);
            if (key_code == UpKey && count > 0) return choose(c, std::max(r->state.chosen - 1, 1), key_code);
            if (key_code == EnterKey) {
                // Enter accepts a plain list directly. The other list kinds complete their text
                // first, then press the default button.
                if (r->description->kind == ControlKind::List) {
                    push(EVENT_Accepted, c, key_code);
                } else if (complete_field(key_code)) {
                    press_default_button(key_code);
                }
                return;
            }
            break;
        }
        case ControlKind::Button:
            if (key_code == SpaceKey || key_code == EnterKey) {
                push(EVENT_Accepted, c, key_code);
                return;
            }
            break;
        case ControlKind::Check:
            if (key_code == SpaceKey) return click(c);
            break;
        case ControlKind::Radio:
            if (key_code == SpaceKey) return click(c);
            if (key_code == DownKey || key_code == RightKey) return step_radio(c, true, key_code);
            if (key_code == UpKey || key_code == LeftKey) return step_radio(c, false, key_code);
            break;
        case ControlKind::Entry:
            if (key_code == EnterKey) {
                if (complete_field(key_code)) press_default_button(key_code);
                return;
            }
            break;
        case ControlKind::Text:
        case ControlKind::RichText:
            // Enter ends only a single-line Text field. A RichText field passes it on to the
            // editor or widget.
            if (key_code == EnterKey && r->description->single_line && r->description->kind == ControlKind::Text) {
                if (complete_field(key_code)) press_default_button(key_code);
                return;
            }
            break;
        default:
            break;
        }
    }
    // A key the line editor handles is not delivered to the widget.
    if (r && edit_line(*r, key_code, typed_text)) return;
    if (!backend) return;
    // The widget shows the runtime's text, focus and selection before the
    // key reaches it: a field the focus has just moved to has its whole text
    // selected, so the key replaces it, also when the key waited behind the
    // one that moved the focus.
    WindowChanges changes = self.take_changes();
    if (!changes.empty()) backend->update_window(self, changes);
    backend->deliver_key(self, r ? r->number : 0, key_code, typed_text);
}

} // namespace rt
