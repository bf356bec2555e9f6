// Window: control state, values through pictures, focus and field
// completion, the user's actions, properties and the per-window event queue.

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

std::optional<Decimal> ParseLoose(std::string_view text)
{
    std::string t = rt::TrimBlanks(text);
    if (t.empty()) return Decimal();
    return Decimal::parse(t);
}

int ToInt(const std::optional<Decimal>& value, int fallback)
{
    if (!value || value->overflow()) return fallback;
    std::optional<long long> units = value->cut_toward_zero(0).units_at(0);
    if (!units) return fallback;
    return static_cast<int>(std::clamp<long long>(*units, -2147483647LL, 2147483647LL));
}

// Typed text of a number with a fraction other than zero ("2.5", "0.40";
// not "2", "2.", "2.00").
bool HasFraction(std::string_view typed)
{
    const std::size_t point = typed.find('.');
    if (point == std::string_view::npos) return false;
    for (std::size_t i = point + 1; i < typed.size() && std::isdigit(static_cast<unsigned char>(typed[i])); ++i)
        if (typed[i] != '0') return true;
    return false;
}

bool IsWholeNumber(ValueKind kind)
{
    return kind == ValueKind::Byte || kind == ValueKind::Short || kind == ValueKind::Long;
}

std::string Hashes(const std::optional<Picture>& picture)
{
    return std::string(picture ? static_cast<std::size_t>(picture->width()) : 1, '#');
}

// Rough natural size of a text in dialog units: 4 per character, 8 per line.
Rect ResolveAuto(const ControlDescription& d)
{
    Rect r = d.at;
    std::string_view text = d.text;
    if (r.width == AutoSize) {
        int chars = static_cast<int>(text.size());
        if (d.kind == ControlKind::Check || d.kind == ControlKind::Radio) chars += 3;
        if (d.kind == ControlKind::Button) chars += 2;
        if (!d.picture.empty()) {
            if (std::optional<Picture> p = Picture::parse(d.picture)) chars = std::max(chars, p->width());
        }
        r.width = std::max(4, chars * 4);
    }
    if (r.height == AutoSize) r.height = 8;
    return r;
}

// The letter or digit a caption underlines with '&' (upper case), 0 when
// none; "&&" stands for an '&' itself.
int MnemonicOf(std::string_view text)
{
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return std::toupper(static_cast<unsigned char>(text[i + 1]));
    }
    return 0;
}

int SanePosition(int position)
{
    return std::clamp(position, -Window::kMostPlacementUnits, Window::kMostPlacementUnits);
}

bool IsListKind(ControlKind kind)
{
    return kind == ControlKind::List || kind == ControlKind::DropList || kind == ControlKind::Combo ||
           kind == ControlKind::DropCombo;
}

} // namespace

bool CanTakeFocus(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Entry:
    case ControlKind::Button:
    case ControlKind::Check:
    case ControlKind::List:
    case ControlKind::Combo:
    case ControlKind::Spin:
    case ControlKind::Text:
    case ControlKind::Radio:
    case ControlKind::DropList:
    case ControlKind::DropCombo:
    case ControlKind::RichText:
        return true;
    default:
        return false;
    }
}

bool IsEditable(ControlKind kind)
{
    return kind == ControlKind::Entry || kind == ControlKind::Spin || kind == ControlKind::Combo ||
           kind == ControlKind::DropCombo || kind == ControlKind::Text || kind == ControlKind::RichText;
}

bool HasItems(ControlKind kind) { return IsListKind(kind); }

bool IsSingleLineEdit(const ControlDescription& d)
{
    switch (d.kind) {
    case ControlKind::Entry:
    case ControlKind::Spin:
    case ControlKind::Combo:
    case ControlKind::DropCombo:
        return true;
    case ControlKind::Text:
    case ControlKind::RichText:
        return d.single_line;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// Construction

namespace {

std::string WindowLabel(const WindowDescription& d) { return "window \"" + d.title + "\": "; }

// The binding of each control, in control order, from the variables the rows name.
std::vector<std::optional<Binding>> BindByName(const WindowDescription& d, const VariableTable& variables)
{
    std::vector<std::optional<Binding>> bindings(d.controls.size());
    for (std::size_t i = 0; i < d.controls.size(); ++i) {
        const ControlDescription& c = d.controls[i];
        if (c.variable.empty()) continue;
        const Binding* binding = variables.find(c.variable);
        if (!binding) throw std::invalid_argument(WindowLabel(d) + c.name + " shows unknown variable " + c.variable);
        bindings[i] = *binding;
    }
    return bindings;
}

} // namespace

Window::Window(WindowDescription description, const VariableTable& variables)
    : impl_(std::make_unique<Impl>(*this))
{
    impl_->description = std::move(description);
    build(BindByName(impl_->description, variables));
}

void Window::build(std::vector<std::optional<Binding>> bindings)
{
    Impl& m = *impl_;
    m.handle = Core::get().next_handle++;

    m.state.title = m.description.title;
    m.state.width = m.description.width;
    m.state.height = m.description.height;
    m.state.x = m.description.x;
    m.state.y = m.description.y;
    m.state.normal_width = m.state.width;
    m.state.normal_height = m.state.height;
    m.state.normal_x = m.state.x;
    m.state.normal_y = m.state.y;
    m.state.buffer = m.description.buffer;
    m.state.timer = m.description.timer;
    m.state.help = m.description.help;

    m.controls.resize(m.description.controls.size());
    for (std::size_t i = 0; i < m.controls.size(); ++i) {
        ControlRecord& r = m.controls[i];
        const ControlDescription& d = m.description.controls[i];
        r.number = static_cast<int>(i + 1);
        r.description = &d;
        r.binding = std::move(bindings[i]);
        if (!d.picture.empty()) r.picture = Picture::parse(d.picture);
        if (d.range_low) r.range_low = ParseLoose(*d.range_low);
        if (d.range_high) r.range_high = ParseLoose(*d.range_high);
        if (std::optional<Decimal> step = ParseLoose(d.step)) r.step = *step;
        r.immediate = d.immediate;
        r.tab_stop = CanTakeFocus(d.kind) && !d.skip;
        r.message = d.message;
        r.help = d.help;
        r.state.enabled = !d.disabled;
        r.state.visible = !d.hidden;
        r.state.read_only = d.read_only;
        r.state.items = d.items;
        r.state.at = ResolveAuto(d);
        r.state.tooltip = d.tooltip;
        if (d.kind == ControlKind::Progress) {
            r.state.progress_low = ToInt(r.range_low, 0);
            r.state.progress_high = ToInt(r.range_high, 100);
        }
        r.state.text = d.text; // bound controls other than check boxes and radio buttons show their value
    }
    for (ControlRecord& r : m.controls) {
        if (r.binding) m.redisplay(r);
        r.changes = 0;
    }
}

Window::~Window()
{
    close();
    Core::get().forget_window(this);
}

const WindowDescription& Window::description() const { return impl_->description; }
int Window::control_count() const { return static_cast<int>(impl_->controls.size()); }

int Window::control_number(std::string_view name) const
{
    std::string wanted = rt::LowerCase(name);
    for (const ControlRecord& r : impl_->controls)
        if (rt::LowerCase(r.description->name) == wanted) return r.number;
    return 0;
}

int Window::required_control(std::string_view name) const
{
    const int number = control_number(name);
    if (number == 0) throw std::logic_error(WindowLabel(impl_->description) + "no control " + std::string(name));
    return number;
}

const ControlDescription& Window::control_description(int control) const
{
    const ControlRecord* r = impl_->record(control);
    if (!r) throw std::out_of_range("no control " + std::to_string(control));
    return *r->description;
}

const Binding* Window::binding(int control) const
{
    const ControlRecord* r = impl_->record(control);
    return r && r->binding ? &*r->binding : nullptr;
}

int Window::handle() const { return impl_->handle; }
const WindowState& Window::state() const { return impl_->state; }

const ControlState& Window::control(int control) const
{
    const ControlRecord* r = impl_->record(control);
    if (!r) throw std::out_of_range("no control " + std::to_string(control));
    return r->state;
}

bool Window::is_open() const { return impl_->open; }

// ---------------------------------------------------------------------------
// Values

std::string Window::Impl::shown_text(const ControlRecord& r) const
{
    std::optional<std::string> value = r.binding->read();
    if (!value) return Hashes(r.picture);
    if (r.binding->is_number()) {
        if (r.picture && r.picture->is_number()) return FormatNumber(*r.picture, *value);
        if (std::optional<Decimal> d = Decimal::parse(*value)) return d->to_plain_string();
        return *value;
    }
    if (r.picture && r.picture->is_string()) return FormatString(*r.picture, *value);
    if (r.picture && r.picture->is_number()) return FormatNumber(*r.picture, rt::TrimBlanks(*value));
    return rt::TrimRightBlanks(*value);
}

std::optional<Decimal> Window::Impl::numeric_value(const ControlRecord& r) const
{
    if (!r.binding) return std::nullopt;
    std::optional<std::string> value = r.binding->read();
    if (!value) return std::nullopt;
    return ParseLoose(*value);
}

bool Window::Impl::value_equals(const ControlRecord& r, const std::string& value) const
{
    std::optional<std::string> held = r.binding->read();
    if (!held) return false;
    if (r.binding->is_number()) {
        std::optional<Decimal> a = ParseLoose(*held);
        std::optional<Decimal> b = ParseLoose(value);
        return a && b && *a == *b;
    }
    return rt::TrimRightBlanks(*held) == rt::TrimRightBlanks(value);
}

bool Window::Impl::store_value(ControlRecord& r, const std::string& value)
{
    if (!r.binding) return true;
    if (r.binding->is_number()) {
        std::optional<Decimal> d = ParseLoose(value);
        if (!d || d->overflow()) return false;
        return r.binding->write(d->to_plain_string());
    }
    return r.binding->write(value);
}

bool Window::Impl::store_text(ControlRecord& r, const std::string& text)
{
    if (!r.binding) return true;
    // A combo's text that names one of its items stores that item's value.
    if (HasItems(r.description->kind)) {
        for (const ListItem& item : r.state.items) {
            if (rt::TrimRightBlanks(item.text) == rt::TrimRightBlanks(text))
                return store_value(r, item.value.empty() ? item.text : item.value);
        }
    }
    if (r.binding->is_number()) {
        // A whole-number variable takes no fraction: one typed is refused
        // rather than rounded or cut away unseen.
        if (IsWholeNumber(r.binding->kind()) && HasFraction(text)) return false;
        std::optional<std::string> plain;
        if (r.picture && r.picture->is_number()) {
            plain = ParseNumber(*r.picture, text);
        } else if (r.picture && r.picture->is_string()) {
            if (std::optional<std::string> s = ParseString(*r.picture, text)) plain = rt::TrimBlanks(*s);
        } else {
            plain = rt::TrimBlanks(text);
        }
        if (!plain) return false;
        std::optional<Decimal> value = ParseLoose(*plain);
        if (!value || value->overflow()) return false;
        if (r.range_low && *value < *r.range_low) return false;
        if (r.range_high && *value > *r.range_high) return false;
        return r.binding->write(value->to_plain_string());
    }
    std::optional<std::string> stored;
    if (r.picture && r.picture->is_string()) {
        stored = ParseString(*r.picture, text);
    } else if (r.picture && r.picture->is_number()) {
        stored = ParseNumber(*r.picture, text);
    } else {
        stored = text;
    }
    if (!stored) return false;
    if (r.binding->text_capacity() > 0 &&
        rt::CharacterCount(rt::TrimRightBlanks(*stored)) > r.binding->text_capacity())
        return false;
    return r.binding->write(*stored);
}

void Window::Impl::redisplay(ControlRecord& r)
{
    if (!r.binding) return;
    ControlState before = r.state;
    ControlKind kind = r.description->kind;
    if (IsListKind(kind)) {
        r.state.chosen = 0;
        for (std::size_t i = 0; i < r.state.items.size(); ++i) {
            const ListItem& item = r.state.items[i];
            if (value_equals(r, item.value.empty() ? item.text : item.value)) {
                r.state.chosen = static_cast<int>(i + 1);
                break;
            }
        }
        if (r.state.chosen > 0) {
            r.state.text = r.state.items[static_cast<std::size_t>(r.state.chosen - 1)].text;
        } else if (kind == ControlKind::Combo || kind == ControlKind::DropCombo) {
            r.state.text = shown_text(r);
        } else {
            r.state.text.clear();
        }
    } else if (kind == ControlKind::Check) {
        // On when the variable holds the check box's value ("1" unless given).
        r.state.checked = value_equals(r, r.description->value.empty() ? "1" : r.description->value);
    } else if (kind == ControlKind::Radio) {
        r.state.checked = value_equals(r, r.description->value);
    } else if (kind == ControlKind::Progress) {
        r.state.progress = ToInt(numeric_value(r), 0);
        r.state.text = std::to_string(r.state.progress);
    } else {
        r.state.text = shown_text(r);
    }
    r.edited = false;
    if (r.state.text != before.text) mark(r, ChangedText);
    if (r.state.chosen != before.chosen || r.state.checked != before.checked ||
        r.state.progress != before.progress)
        mark(r, ChangedState);
    if (r.number == state.focus && r.state.text != before.text) set_selection(0, 0);
}

void Window::Impl::redisplay_group(const ControlRecord& r)
{
    if (!r.binding) return;
    for (ControlRecord& other : controls)
        if (other.binding && other.binding->address() == r.binding->address()) redisplay(other);
}

// ---------------------------------------------------------------------------
// Focus

bool Window::Impl::can_focus(int control) const
{
    const ControlRecord* r = record(control);
    return r && CanTakeFocus(r->description->kind) && r->state.enabled && r->state.visible;
}

bool Window::Impl::is_tab_stop(int control) const
{
    const ControlRecord* r = record(control);
    return r && r->tab_stop && can_focus(control);
}

int Window::Impl::next_tab_stop(int from) const
{
    int n = static_cast<int>(controls.size());
    if (n == 0) return 0;
    int start = (from >= 1 && from <= n) ? from : 0;
    for (int i = 1; i <= n; ++i) {
        int c = (start + i - 1) % n + 1;
        if (is_tab_stop(c)) return c;
    }
    return 0;
}

int Window::Impl::prev_tab_stop(int from) const
{
    int n = static_cast<int>(controls.size());
    if (n == 0) return 0;
    int start = (from >= 1 && from <= n) ? from : n + 1;
    for (int i = 1; i <= n; ++i) {
        int c = ((start - i - 1) % n + n) % n + 1;
        if (is_tab_stop(c)) return c;
    }
    return 0;
}

void Window::Impl::set_selection(int selection_start, int selection_end)
{
    const ControlRecord* r = record(state.focus);
    int length = r ? static_cast<int>(r->state.text.size()) : 0;
    if (selection_start == 0 && selection_end == 0) {
        selection_start = length > 0 ? 1 : 0;
        selection_end = length;
    } else {
        selection_start = std::clamp(selection_start, 0, length + 1);
        selection_end = std::clamp(selection_end, 0, length);
    }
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
    if (r.state.text != edit.text()) {
        r.state.text = edit.text();
        r.edited = true;
        mark(r, ChangedText);
        if (r.immediate) push(EVENT_NewSelection, r.number);
    }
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
    if (typed_text) {
        if (IsTypedText(*typed_text) && !command) typed = *typed_text;
    } else if (std::optional<char> ch = CharacterOfKey(key_code)) {
        typed = std::string(1, *ch);
    }
    if (typed) {
        if (r.state.read_only) return true;
        result = edit.type(*typed);
    } else {
        LineEdit before = edit;
        result = edit.key(key_code);
        if (result == LineEdit::Result::NotAnEditKey) return false;
        if (r.state.read_only) edit = LineEdit(before.text(), edit.anchor(), edit.caret());
    }
    show_line(r, edit);
    if (result == LineEdit::Result::Full) MessageBeep(BEEP_Simple);
    return true;
}

bool Window::Impl::complete_field(int key)
{
    ControlRecord* r = record(state.focus);
    if (!r || !r->edited) return true;
    r->edited = false;
    if (!store_text(*r, r->state.text)) {
        push(EVENT_Rejected, r->number, key);
        window_changes |= ChangedFocus; // a toolkit that moved its focus already moves it back
        return false;
    }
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
    if (!m.can_focus(control)) return;
    if (control == m.state.focus) {
        m.set_selection(selection_start, selection_end);
        return;
    }
    m.complete_field(0);
    m.move_focus(control, selection_start, selection_end);
}

void Window::refresh(int first, int last)
{
    Impl& m = *impl_;
    int n = control_count();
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
    if (!complete_field(key)) return;
    int to = forward ? next_tab_stop(from) : prev_tab_stop(from);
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
    const bool not_shown_yet = control == 0;
    if (not_shown_yet) control = state.focus;
    ControlRecord* r = record(control);
    if (!r || !IsEditable(r->description->kind) || !can_focus(control) || r->state.read_only) {
        if (r) mark(*r, ChangedText); // show the runtime's text again
        return;
    }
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
        if (const std::size_t most = most_characters(*r); most > 0 && CharacterCount(text) > most) {
            r->state.text.resize(FirstCharactersBytes(text, most));
            mark(*r, ChangedText);
            MessageBeep(BEEP_Simple);
        }
        r->edited = true;
        const int length = static_cast<int>(r->state.text.size());
        if (state.selection_start > length + 1 || state.selection_end > length) {
            state.selection_start = std::min(state.selection_start, length + 1);
            state.selection_end = std::min(state.selection_end, length);
            window_changes |= ChangedFocus;
        }
    }
    if (r->immediate) push(EVENT_NewSelection, control);
}

void Window::Impl::click(int control)
{
    ControlRecord* r = record(control);
    if (!r || !r->state.enabled || !r->state.visible) return;
    switch (r->description->kind) {
    case ControlKind::Region:
        push(EVENT_MouseUp, control);
        push(EVENT_Accepted, control);
        return;
    case ControlKind::Button:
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
    if (state.focus != control) {
        if (!complete_field(key)) return;
        move_focus(control, 0, 0);
    }
    if (item < 1 || item > static_cast<int>(r->state.items.size())) return;
    if (item == r->state.chosen && !r->edited) return;
    const ListItem& chosen = r->state.items[static_cast<std::size_t>(item - 1)];
    if (r->binding) {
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
    set_selection(0, 0);
    push(EVENT_NewSelection, control, key);
    if (r->description->kind != ControlKind::List) push(EVENT_Accepted, control, key);
}

void Window::Impl::spin(int control, SpinDirection direction, int key)
{
    ControlRecord* r = record(control);
    if (!r || r->description->kind != ControlKind::Spin || !can_focus(control) || r->state.read_only) return;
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
    if (!old_value || old_value->overflow()) return;
    Decimal value;
    if (direction == SpinDirection::Up) {
        if (r->range_high && *old_value >= *r->range_high) return;
        value = *old_value + r->step;
        if (r->range_high && value > *r->range_high) value = *r->range_high;
    } else {
        if (r->range_low && *old_value <= *r->range_low) return;
        value = *old_value - r->step;
        if (r->range_low && value < *r->range_low) value = *r->range_low;
    }
    if (value == *old_value) return;
    if (!r->binding->write(value.to_plain_string())) return; // would not fit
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
        if (other.description->kind != ControlKind::Radio || !can_focus(other.number)) continue;
        bool same = r->binding ? (other.binding && other.binding->address() == r->binding->address())
                               : other.number == control;
        if (same) group.push_back(other.number);
    }
    auto at = std::find(group.begin(), group.end(), control);
    if (group.size() < 2 || at == group.end()) return;
    std::size_t i = static_cast<std::size_t>(at - group.begin());
    std::size_t next = forward ? (i + 1) % group.size() : (i + group.size() - 1) % group.size();
    int target = group[next];
    move_focus(target, 0, 0);
    ControlRecord& t = controls[static_cast<std::size_t>(target - 1)];
    if (t.binding) {
        store_value(t, t.description->value);
        redisplay_group(t);
    }
    push(EVENT_Accepted, target, key);
}

bool Window::Impl::mnemonic(int virtual_key)
{
    const bool letter_or_digit = (virtual_key >= 'A' && virtual_key <= 'Z') || (virtual_key >= '0' && virtual_key <= '9');
    if (!letter_or_digit) return false;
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
        return true;
    }
    return false;
}

void Window::Impl::press_default_button(int key_code)
{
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
    Backend* backend = Core::get().backend;
    ControlRecord* r = record(state.focus);
    if (r) {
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
            if (key_code == DownKey && count > 0) return choose(c, std::min(r->state.chosen + 1, count), key_code);
            if (key_code == UpKey && count > 0) return choose(c, std::max(r->state.chosen - 1, 1), key_code);
            if (key_code == EnterKey) {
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
            if (key_code == EnterKey && r->description->single_line && r->description->kind == ControlKind::Text) {
                if (complete_field(key_code)) press_default_button(key_code);
                return;
            }
            break;
        default:
            break;
        }
    }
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

int Window::Impl::limited_width(int width) const
{
    width = std::clamp(width, 1, kMostPlacementUnits);
    if (state.min_width > 0) width = std::max(width, state.min_width);
    if (state.max_width > 0) width = std::min(width, state.max_width);
    return width;
}

int Window::Impl::limited_height(int height) const
{
    height = std::clamp(height, 1, kMostPlacementUnits);
    if (state.min_height > 0) height = std::max(height, state.min_height);
    if (state.max_height > 0) height = std::min(height, state.max_height);
    return height;
}

void Window::Impl::resized(int width, int height)
{
    width = limited_width(width);
    height = limited_height(height);
    if (shown_normal()) {
        state.normal_width = width;
        state.normal_height = height;
    }
    if (width == state.width && height == state.height) return;
    state.width = width;
    state.height = height;
    window_changes |= ChangedPlacement;
    push(EVENT_Sized, 0);
}

void Window::Impl::moved(int x, int y)
{
    x = SanePosition(x);
    y = SanePosition(y);
    if (shown_normal()) {
        state.normal_x = x;
        state.normal_y = y;
    }
    if (state.x == x && state.y == y) return;
    state.x = x;
    state.y = y;
    window_changes |= ChangedPlacement;
}

void Window::Impl::set_maximized(bool on)
{
    if (state.maximized == on) return;
    state.maximized = on;
    window_changes |= ChangedPlacement;
    if (shown_normal()) show_normal_placement();
    push(EVENT_Sized, 0);
}

void Window::Impl::show_normal_placement()
{
    const int width = limited_width(state.normal_width);
    const int height = limited_height(state.normal_height);
    if (state.x != state.normal_x || state.y != state.normal_y || state.width != width || state.height != height)
        window_changes |= ChangedPlacement;
    state.normal_width = state.width = width;
    state.normal_height = state.height = height;
    state.x = state.normal_x;
    state.y = state.normal_y;
}

void Window::Impl::start_timer()
{
    if (state.timer > 0 && open)
        timer_due = Core::get().now_ms() + static_cast<std::int64_t>(state.timer) * 10;
    else
        timer_due.reset();
}

// ---------------------------------------------------------------------------
// Opening, closing, events

void Window::open()
{
    Impl& m = *impl_;
    if (m.open) return;
    Core& core = Core::get();
    m.queue.clear();
    m.open = true;
    core.open_windows.push_back(this);
    for (ControlRecord& r : m.controls) r.edited = false;
    refresh(0, 0);
    m.state.focus = 0;
    m.state.selection_start = m.state.selection_end = 0;
    m.push(EVENT_OpenWindow, 0);
    if (int first = m.next_tab_stop(0)) m.move_focus(first, 0, 0);
    if (core.closing_down) m.push(EVENT_CloseDown, 0); // the program is ending
    m.start_timer();
    take_changes();
    if (core.backend) core.backend->open_window(*this);
}

void Window::close()
{
    Impl& m = *impl_;
    if (!m.open) return;
    Core& core = Core::get();
    bool was_active = core.active() == this;
    m.open = false;
    m.queue.clear();
    m.timer_due.reset();
    std::erase(core.open_windows, this);
    core.drop_input(this);
    if (core.backend) core.backend->close_window(*this);
    if (was_active) {
        if (Window* below = core.active()) below->impl().push(EVENT_GainFocus, 0);
    }
}

void Window::post(Event event, int control) { impl_->push(event, IsWindowEvent(event) ? 0 : control); }

bool Window::next_event()
{
    Impl& m = *impl_;
    Core& core = Core::get();
    for (;;) {
        if (!m.open) return false;
        if (!m.queue.empty()) {
            detail::QueuedEvent event = m.queue.front();
            m.queue.pop_front();
            if (event.focus_arrival && event.control != m.state.focus) continue; // the focus moved on
            m.current = event;
            return true;
        }
        if (core.take_close_down() || core.take_input()) continue;
        if (m.timer_due) {
            std::int64_t now = core.now_ms();
            if (now >= *m.timer_due) {
                m.timer_due = now + static_cast<std::int64_t>(m.state.timer) * 10;
                m.push(EVENT_Timer, 0);
                continue;
            }
        }
        core.flush_updates();
        if (!core.backend) throw std::logic_error("the event loop needs input but no display backend is installed");
        core.backend->wait_for_input(m.timer_due);
    }
}

void Window::finish_event()
{
    Event e = impl_->current.event;
    if (e == EVENT_CloseWindow || e == EVENT_CloseDown) close();
}

Event Window::current_event() const { return impl_->current.event; }
int Window::event_control() const { return impl_->current.control; }
int Window::current_key_code() const { return impl_->current.key; }

// ---------------------------------------------------------------------------
// Properties

PropertyValue Window::get(int control, Property property, int index) const
{
    const Impl& m = *impl_;
    if (control == 0) {
        switch (property) {
        case Property::Text: return m.state.title;
        case Property::Handle: return m.handle;
        case Property::Timer: return m.state.timer;
        case Property::Buffer: return m.state.buffer;
        case Property::AcceptAll: return m.state.accept_all;
        case Property::Hlp: return m.state.help;
        case Property::NextTabStop: return m.next_tab_stop(index);
        case Property::PrevTabStop: return m.prev_tab_stop(index);
        case Property::Enabled:
        case Property::Visible: return true;
        default: return PropertyValue();
        }
    }
    const ControlRecord* r = m.record(control);
    if (!r) return PropertyValue();
    ControlKind kind = r->description->kind;
    switch (property) {
    case Property::Text: return r->state.text;
    case Property::Type: return static_cast<int>(kind);
    case Property::Single:
        return (kind == ControlKind::Text || kind == ControlKind::RichText) && r->description->single_line;
    case Property::Alrt: return index >= 1 && index <= 255 ? r->alerts[static_cast<std::size_t>(index)] : 0;
    case Property::RangeLow: return r->range_low ? r->range_low->to_plain_string() : std::string();
    case Property::RangeHigh: return r->range_high ? r->range_high->to_plain_string() : std::string();
    case Property::Step: return r->step.to_plain_string();
    case Property::Enabled: return r->state.enabled;
    case Property::Visible: return r->state.visible;
    case Property::Imm: return r->immediate;
    case Property::ReadOnly: return r->state.read_only;
    case Property::Tip: return r->state.tooltip;
    case Property::Msg: return r->message;
    case Property::Hlp: return r->help;
    case Property::Choice: return r->state.chosen;
    case Property::Checked: return r->state.checked;
    case Property::Handle: return m.handle * 1000 + control;
    default: return PropertyValue();
    }
}

void Window::set(int control, Property property, int index, const PropertyValue& value)
{
    Impl& m = *impl_;
    if (control == 0) {
        switch (property) {
        case Property::Text:
            if (m.state.title != value.text()) {
                m.state.title = value.text();
                m.window_changes |= ChangedTitle;
            }
            return;
        case Property::Timer:
            m.state.timer = static_cast<int>(std::max(0LL, value.number()));
            m.start_timer();
            return;
        case Property::Buffer: m.state.buffer = static_cast<int>(value.number()); return;
        case Property::AcceptAll: m.state.accept_all = value.truth(); return;
        case Property::Hlp: m.state.help = value.text(); return;
        default: return;
        }
    }
    ControlRecord* r = m.record(control);
    if (!r) return;
    switch (property) {
    case Property::Text:
        if (r->state.text != value.text()) {
            r->state.text = value.text();
            m.mark(*r, ChangedText);
        }
        r->edited = false;
        return;
    case Property::Alrt:
        if (index >= 1 && index <= 255) r->alerts[static_cast<std::size_t>(index)] = static_cast<int>(value.number());
        return;
    case Property::RangeLow:
    case Property::RangeHigh: {
        std::optional<Decimal> bound;
        if (!rt::TrimBlanks(value.text()).empty()) bound = Decimal::parse(rt::TrimBlanks(value.text()));
        (property == Property::RangeLow ? r->range_low : r->range_high) = bound;
        if (r->description->kind == ControlKind::Progress) {
            r->state.progress_low = ToInt(r->range_low, 0);
            r->state.progress_high = ToInt(r->range_high, 100);
            m.mark(*r, ChangedState);
        }
        return;
    }
    case Property::Step:
        if (std::optional<Decimal> step = ParseLoose(value.text())) r->step = *step;
        return;
    case Property::Enabled:
        if (r->state.enabled != value.truth()) {
            r->state.enabled = value.truth();
            m.mark(*r, ChangedState);
        }
        return;
    case Property::Visible:
        if (r->state.visible != value.truth()) {
            r->state.visible = value.truth();
            m.mark(*r, ChangedState);
        }
        return;
    case Property::Imm: r->immediate = value.truth(); return;
    case Property::ReadOnly:
        if (r->state.read_only != value.truth()) {
            r->state.read_only = value.truth();
            m.mark(*r, ChangedState);
        }
        return;
    case Property::Tip:
        if (r->state.tooltip != value.text()) {
            r->state.tooltip = value.text();
            m.mark(*r, ChangedTooltip);
        }
        return;
    case Property::Msg: r->message = value.text(); return;
    case Property::Hlp: r->help = value.text(); return;
    case Property::Choice: {
        int item = static_cast<int>(value.number());
        if (!HasItems(r->description->kind) || item < 0 || item > static_cast<int>(r->state.items.size())) return;
        if (item == 0) {
            r->state.chosen = 0;
            m.mark(*r, ChangedState);
            return;
        }
        const ListItem& chosen = r->state.items[static_cast<std::size_t>(item - 1)];
        if (r->binding) {
            m.store_value(*r, chosen.value.empty() ? chosen.text : chosen.value);
            m.redisplay_group(*r);
        } else {
            r->state.chosen = item;
            r->state.text = chosen.text;
            m.mark(*r, ChangedText | ChangedState);
        }
        return;
    }
    case Property::Checked:
        if (r->binding) {
            const ControlDescription& d = *r->description;
            std::string on = d.value.empty() && d.kind == ControlKind::Check ? "1" : d.value;
            if (value.truth()) {
                m.store_value(*r, on);
            } else if (d.kind == ControlKind::Check) {
                m.store_value(*r, d.off_value);
            }
            m.redisplay_group(*r);
        } else if (r->state.checked != value.truth()) {
            r->state.checked = value.truth();
            m.mark(*r, ChangedState);
        }
        return;
    default: return;
    }
}

// ---------------------------------------------------------------------------
// Placement

WindowPlacement Window::placement() const
{
    const WindowState& s = impl_->state;
    WindowPlacement p;
    p.maximize = s.maximized;
    p.minimize = s.minimized;
    p.x = s.normal_x;
    p.y = s.normal_y;
    p.width = s.normal_width;
    p.height = s.normal_height;
    return p;
}

void Window::set_placement(const WindowPlacement& placement)
{
    Impl& m = *impl_;
    const WindowState before = m.state;
    if (placement.x) m.state.normal_x = SanePosition(*placement.x);
    if (placement.y) m.state.normal_y = SanePosition(*placement.y);
    if (placement.width) m.state.normal_width = *placement.width;
    if (placement.height) m.state.normal_height = *placement.height;
    m.state.normal_width = m.limited_width(m.state.normal_width);
    m.state.normal_height = m.limited_height(m.state.normal_height);
    if (placement.maximize) m.state.maximized = *placement.maximize;
    if (placement.minimize) m.state.minimized = *placement.minimize;
    // An open window that is maximized or minimized shows the size the
    // display gave it until it is restored; the display reports that size.
    if (!m.open || m.shown_normal()) m.show_normal_placement();
    if (m.state.maximized != before.maximized || m.state.minimized != before.minimized ||
        m.state.normal_x != before.normal_x || m.state.normal_y != before.normal_y ||
        m.state.normal_width != before.normal_width || m.state.normal_height != before.normal_height)
        m.window_changes |= ChangedPlacement;
}

void Window::restore_placement(WindowPlacement placement)
{
    Impl& m = *impl_;
    if (!m.description.resizable) {
        placement.width.reset();
        placement.height.reset();
    }
    const std::vector<Window*>& open = detail::Core::get().open_windows;
    const bool over_another = std::any_of(open.begin(), open.end(), [this](const Window* w) { return w != this; });
    if (over_another && placement.minimize.value_or(false)) placement.minimize = false;
    Backend* backend = detail::Core::get().backend;
    const std::optional<Point> at =
        placement.x && placement.y ? std::optional<Point>(Point{*placement.x, *placement.y}) : std::nullopt;
    const std::optional<Rect> area = backend ? backend->available_area(*this, at) : std::nullopt;
    if (area && area->width > 0 && area->height > 0) {
        const int width = m.limited_width(std::min(placement.width.value_or(m.state.normal_width), area->width));
        const int height = m.limited_height(std::min(placement.height.value_or(m.state.normal_height), area->height));
        if (placement.width || width != m.state.normal_width) placement.width = width;
        if (placement.height || height != m.state.normal_height) placement.height = height;
        if (placement.x) placement.x = std::clamp(*placement.x, area->x, std::max(area->x, area->x + area->width - width));
        if (placement.y)
            placement.y = std::clamp(*placement.y, area->y, std::max(area->y, area->y + area->height - height));
    }
    set_placement(placement);
}

void Window::maximize(bool on)
{
    Impl& m = *impl_;
    if (m.state.maximized == on) return;
    m.state.maximized = on;
    m.window_changes |= ChangedPlacement;
    if (m.shown_normal()) m.show_normal_placement();
}

void Window::set_size_limits(int min_width, int min_height, int max_width, int max_height)
{
    Impl& m = *impl_;
    m.state.min_width = std::clamp(min_width, 0, kMostPlacementUnits);
    m.state.min_height = std::clamp(min_height, 0, kMostPlacementUnits);
    m.state.max_width = std::clamp(max_width, 0, kMostPlacementUnits);
    m.state.max_height = std::clamp(max_height, 0, kMostPlacementUnits);
    m.window_changes |= ChangedPlacement;
    m.state.width = m.limited_width(m.state.width);
    m.state.height = m.limited_height(m.state.height);
    m.state.normal_width = m.limited_width(m.state.normal_width);
    m.state.normal_height = m.limited_height(m.state.normal_height);
}

void Window::set_control_rect(int control, const Rect& at)
{
    ControlRecord* r = impl_->record(control);
    if (!r || r->state.at == at) return;
    r->state.at = at;
    impl_->mark(*r, ChangedGeometry);
}

void Window::set_picture(int control, std::shared_ptr<const Image> picture)
{
    ControlRecord* r = impl_->record(control);
    if (!r || r->state.picture == picture) return;
    r->state.picture = std::move(picture);
    impl_->mark(*r, ChangedPicture);
}

WindowChanges Window::take_changes()
{
    Impl& m = *impl_;
    WindowChanges changes;
    changes.window = m.window_changes;
    m.window_changes = 0;
    for (ControlRecord& r : m.controls) {
        if (r.changes) changes.controls.emplace_back(r.number, r.changes);
        r.changes = 0;
    }
    return changes;
}

} // namespace rt
