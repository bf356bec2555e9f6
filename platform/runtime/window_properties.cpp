// Window: properties of the window and its controls.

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
using detail::ParseLoose;
using detail::ToInt;

} // namespace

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
        // index names the control to start from, and 0 starts from the beginning, as in
        // next_tab_stop.
        case Property::NextTabStop: return m.next_tab_stop(index);
        case Property::PrevTabStop: return m.prev_tab_stop(index);
        case Property::Enabled:
        // The window itself always reports enabled and visible.
        case Property::Visible: return true;
        default: return PropertyValue();
        }
    }
    const ControlRecord* r = m.record(control);
    // An unknown control number returns an empty PropertyValue.
    if (!r) return PropertyValue();
    ControlKind kind = r->description->kind;
    switch (property) {
    case Property::Text: return r->state.text;
    case Property::Type: return static_cast<int>(kind);
    case Property::Single:
        return (kind == ControlKind::Text || kind == ControlKind::RichText) && r->description->single_line;
    // Alert slots run from 1 to 255. Any other index reads 0.
    case Property::Alrt: return index >= 1 && index <= 255 ? r->alerts[static_cast<std::size_t>(index)] : 0;
    // A missing bound reads as an empty string.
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
    // This combines the window handle with the control number. For example, handle 7 and control
    // 12 give 7012.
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
            // Negative values become 0. The timer is restarted on every set, even when the value
            // is unchanged.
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
        // Setting the text clears edited, so refresh will replace it again and complete_field will
        // not store it.
        r->edited = false;
        return;
    case Property::Alrt:
        if (index >= 1 && index <= 255) r->alerts[static_cast<std::size_t>(index)] = static_cast<int>(value.number());
        return;
    case Property::RangeLow:
    case Property::RangeHigh: {
        std::optional<Decimal> bound;
        // Blank text removes the bound.
        if (!rt::TrimBlanks(value.text()).empty()) bound = Decimal::parse(rt::TrimBlanks(value.text()));
        (property == Property::RangeLow ? r->range_low : r->range_high) = bound;
        if (r->description->kind == ControlKind::Progress) {
            // A progress bar takes whole-number bounds, defaulting to 0 and 100 when a bound is
            // missing.
            r->state.progress_low = ToInt(r->range_low, 0);
            r->state.progress_high = ToInt(r->range_high, 100);
            m.mark(*r, ChangedState);
        }
        return;
    }
    case Property::Step:
        // A step that cannot be parsed leaves the old step in place.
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
        // 0 clears the choice. A number past the list, or a control kind without items, is
        // ignored.
        if (!HasItems(r->description->kind) || item < 0 || item > static_cast<int>(r->state.items.size())) return;
        if (item == 0) {
            r->state.chosen = 0;
            m.mark(*r, ChangedState);
            return;
        }
        const ListItem& chosen = r->state.items[static_cast<std::size_t>(item - 1)];
        // A bound control stores the item's value, or its text when the value is empty, as
        // choose() does but without any event.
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
            // The "1" default applies only to checks. Setting false on a bound radio stores
            // nothing but still redisplays its group.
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

} // namespace rt
