// Window: values through pictures (storing text into variables, showing
// variables as text).

#include "platform/runtime/window.h"
#include "platform/base/text.h"
#include "platform/base/utf8.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/runtime/core.h"
#include "platform/runtime/line_edit.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/window_helpers.h"

namespace rt {

namespace {

using detail::ControlRecord;
using detail::Core;
using detail::IsListKind;
using detail::ParseLoose;
using detail::ToInt;

// Typed text of a number with a fraction other than zero ("2.5", "0.40";
// not "2", "2.", "2.00").
bool HasFraction(std::string_view typed)
{
    // Only digits right after the first point are looked at: "2.50" stops at '5' (true), "2.00"
    // runs out (false), and "2.0e5" stops at 'e' (false).
    const std::size_t point = typed.find('.');
    if (point == std::string_view::npos) return false;
    for (std::size_t i = point + 1; i < typed.size() && std::isdigit(static_cast<unsigned char>(typed[i])); ++i)
        if (typed[i] != '0') return true;
    return false;
}

bool IsWholeNumber(ValueKind kind)
{
    // Only these kinds refuse a typed fraction; every other number kind accepts one.
    return kind == ValueKind::Byte || kind == ValueKind::Short || kind == ValueKind::Long;
}

std::string Hashes(const std::optional<Picture>& picture)
{
    // Shown when the variable cannot be read: one '#' per picture position, or a single '#'
    // without a picture.
    return std::string(picture ? static_cast<std::size_t>(picture->width()) : 1, '#');
}

} // namespace

// ---------------------------------------------------------------------------
// Values

std::string Window::Impl::shown_text(const ControlRecord& r) const
{
    // The binding is used without a check, so callers must pass a bound record.
    std::optional<std::string> value = r.binding->read();
    if (!value) return Hashes(r.picture);
    if (r.binding->is_number()) {
        if (r.picture && r.picture->is_number()) return FormatNumber(*r.picture, *value);
        // Without a number picture the number is reprinted in plain form; text that does not parse
        // is shown as read.
        if (std::optional<Decimal> d = Decimal::parse(*value)) return d->to_plain_string();
        return *value;
    }
    if (r.picture && r.picture->is_string()) return FormatString(*r.picture, *value);
    // A number picture over a text variable formats the text with its blanks trimmed; with no
    // picture only trailing blanks go.
    if (r.picture && r.picture->is_number()) return FormatNumber(*r.picture, rt::TrimBlanks(*value));
    return rt::TrimRightBlanks(*value);
}

std::optional<Decimal> Window::Impl::numeric_value(const ControlRecord& r) const
{
    // Null for an unbound record, an unreadable variable, or text ParseLoose rejects.
    if (!r.binding) return std::nullopt;
    std::optional<std::string> value = r.binding->read();
    if (!value) return std::nullopt;
    return ParseLoose(*value);
}

bool Window::Impl::value_equals(const ControlRecord& r, const std::string& value) const
{
    std::optional<std::string> held = r.binding->read();
    if (!held) return false;
    // Numbers compare by value, so "2" equals "2.00" when both parse; text ignores trailing
    // blanks, so "ab  " equals "ab". An unreadable variable equals nothing.
    if (r.binding->is_number()) {
        std::optional<Decimal> a = ParseLoose(*held);
        std::optional<Decimal> b = ParseLoose(value);
        return a && b && *a == *b;
    }
    return rt::TrimRightBlanks(*held) == rt::TrimRightBlanks(value);
}

bool Window::Impl::store_value(ControlRecord& r, const std::string& value)
{
    // An unbound record counts as stored.
    if (!r.binding) return true;
    if (r.binding->is_number()) {
        std::optional<Decimal> d = ParseLoose(value);
        if (!d || d->overflow()) return false;
        return r.binding->write(d->to_plain_string());
    }
    // Text goes in unchanged, with no picture or capacity check.
    return r.binding->write(value);
}

bool Window::Impl::store_text(ControlRecord& r, const std::string& text)
{
    if (!r.binding) return true;
    // A combo's text that names one of its items stores that item's value.
    if (HasItems(r.description->kind)) {
        // The first item whose text matches wins; its value (or its text when the value is empty)
        // goes through store_value, so pictures and the range are not applied.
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
            // The picture may refuse the typed text; plain then stays empty and the store fails.
            plain = ParseNumber(*r.picture, text);
        } else if (r.picture && r.picture->is_string()) {
            if (std::optional<std::string> s = ParseString(*r.picture, text)) plain = rt::TrimBlanks(*s);
        } else {
            plain = rt::TrimBlanks(text);
        }
        if (!plain) return false;
        std::optional<Decimal> value = ParseLoose(*plain);
        if (!value || value->overflow()) return false;
        // Both bounds are inclusive: with 1 to 10, 10 is stored and 11 refused.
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
    // Capacity counts characters, not bytes, without trailing blanks; 0 means no limit. With
    // capacity 3, "abc  " is stored and "abcd" refused.
    if (r.binding->text_capacity() > 0 &&
        rt::CharacterCount(rt::TrimRightBlanks(*stored)) > r.binding->text_capacity())
        return false;
    return r.binding->write(*stored);
}

void Window::Impl::redisplay(ControlRecord& r)
{
    if (!r.binding) return;
    // Kept so that afterwards only what really changed is marked.
    ControlState before = r.state;
    ControlKind kind = r.description->kind;
    if (IsListKind(kind)) {
        // chosen is 1-based; 0 means no item matches.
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
        // Unlike a check box, a radio button has no default value.
        r.state.checked = value_equals(r, r.description->value);
    } else if (kind == ControlKind::Progress) {
        // An unreadable or unparseable variable shows 0; the text repeats the number.
        r.state.progress = ToInt(numeric_value(r), 0);
        r.state.text = std::to_string(r.state.progress);
    } else {
        r.state.text = shown_text(r);
    }
    // The shown text now comes from the variable, so any pending user edit is dropped.
    r.edited = false;
    if (r.state.text != before.text) mark(r, ChangedText);
    if (r.state.chosen != before.chosen || r.state.checked != before.checked ||
        r.state.progress != before.progress)
        mark(r, ChangedState);
    // When the focused control's text is replaced, the selection goes back to (0, 0) rather than
    // outlasting the old text.
    if (r.number == state.focus && r.state.text != before.text) set_selection(0, 0);
}

void Window::Impl::redisplay_group(const ControlRecord& r)
{
    if (!r.binding) return;
    // Every control bound to the same address is redisplayed, so controls sharing a variable, such
    // as a group of radio buttons, follow one change.
    for (ControlRecord& other : controls)
        if (other.binding && other.binding->address() == r.binding->address()) redisplay(other);
}

} // namespace rt
