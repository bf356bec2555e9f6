// Window: control state, construction, opening and closing, and the
// per-window event queue. Values, input, properties and placement are in
// window_values.cpp, window_input.cpp, window_properties.cpp and
// window_placement.cpp.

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

namespace detail {

// Blank or all-space text gives a default Decimal rather than no value, so only text that is not
// blank and that Decimal::parse rejects comes back empty.
std::optional<Decimal> ParseLoose(std::string_view text)
{
    std::string t = rt::TrimBlanks(text);
    if (t.empty()) return Decimal();
    return Decimal::parse(t);
}

// Cuts toward zero and clamps to ±2147483647, so "-3.7" gives -3 and a value of 5000000000 gives
// 2147483647; no value, an overflowed value or one without whole units gives `fallback`.
int ToInt(const std::optional<Decimal>& value, int fallback)
{
    if (!value || value->overflow()) return fallback;
    std::optional<long long> units = value->cut_toward_zero(0).units_at(0);
    if (!units) return fallback;
    return static_cast<int>(std::clamp<long long>(*units, -2147483647LL, 2147483647LL));
}

// The four kinds that keep a list of items; HasItems answers the same.
bool IsListKind(ControlKind kind)
{
    return kind == ControlKind::List || kind == ControlKind::DropList || kind == ControlKind::Combo ||
           kind == ControlKind::DropCombo;
}

} // namespace detail

namespace {

using detail::ControlRecord;
using detail::Core;
using detail::IsListKind;
using detail::ParseLoose;
using detail::ToInt;

// Rough natural size of a text in dialog units: 4 per character, 8 per line.
Rect ResolveAuto(const ControlDescription& d)
{
    // Only sizes marked AutoSize are worked out. For a check box captioned "Save", 4 characters
    // plus 3 for the box make 7, so the width is 28; empty text on a plain control still gives the
    // minimum width of 4.
    Rect r = d.at;
    std::string_view text = d.text;
    if (r.width == AutoSize) {
        int chars = static_cast<int>(text.size());
        if (d.kind == ControlKind::Check || d.kind == ControlKind::Radio) chars += 3;
        if (d.kind == ControlKind::Button) chars += 2;
        if (!d.picture.empty()) {
            // A picture that parses can widen the control to the picture's width in characters,
            // never narrow it.
            if (std::optional<Picture> p = Picture::parse(d.picture)) chars = std::max(chars, p->width());
        }
        r.width = std::max(4, chars * 4);
    }
    if (r.height == AutoSize) r.height = 8;
    return r;
}

} // namespace

// Decides each control's initial tab stop in build(); kinds not listed, such as panels and
// progress bars, never take the focus.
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

// Entry, spin and combo kinds are always single-line; text and rich text controls are single-line
// only when their description says so.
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

// The prefix for error messages, such as: window "Customers": .
std::string WindowLabel(const WindowDescription& d) { return "window \"" + d.title + "\": "; }

// The binding of each control, in control order, from the variables the rows name.
std::vector<std::optional<Binding>> BindByName(const WindowDescription& d, const VariableTable& variables)
{
    // One slot per control, so slot i belongs to control i+1; controls that name no variable keep
    // an empty slot.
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
    // The description is moved into impl_ before build() because the control records keep pointers
    // into its controls vector; that vector must not change size afterwards.
    impl_->description = std::move(description);
    build(BindByName(impl_->description, variables));
}

void Window::build(std::vector<std::optional<Binding>> bindings)
{
    Impl& m = *impl_;
    // Each window built takes the next number from the shared counter, so no two windows built in
    // one run share a handle.
    m.handle = Core::get().next_handle++;

    m.state.title = m.description.title;
    m.state.width = m.description.width;
    m.state.height = m.description.height;
    m.state.x = m.description.x;
    m.state.y = m.description.y;
    // A new window is neither maximized nor minimized, so its normal placement is the placement it
    // shows.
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
        // Control numbers start at 1 because 0 stands for the window itself.
        r.number = static_cast<int>(i + 1);
        r.description = &d;
        r.binding = std::move(bindings[i]);
        if (!d.picture.empty()) r.picture = Picture::parse(d.picture);
        if (d.range_low) r.range_low = ParseLoose(*d.range_low);
        if (d.range_high) r.range_high = ParseLoose(*d.range_high);
        // A step that fails to parse leaves the record's step as it was.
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
        // A progress bar without a usable range bound falls back to 0 for the low end and 100 for
        // the high end.
        if (d.kind == ControlKind::Progress) {
            r.state.progress_low = ToInt(r.range_low, 0);
            r.state.progress_high = ToInt(r.range_high, 100);
        }
        // Bound controls get their shown text from redisplay in the loop below, which overwrites
        // this.
        r.state.text = d.text; // bound controls other than check boxes and radio buttons show their value
    }
    // Redisplay runs only after every record is built; the change flags are then cleared so a
    // backend's first take_changes does not report construction as changes.
    for (ControlRecord& r : m.controls) {
        if (r.binding) m.redisplay(r);
        r.changes = 0;
    }
}

Window::~Window()
{
    // Closing first takes the window off the open list and the backend before the core forgets it.
    close();
    Core::get().forget_window(this);
}

const WindowDescription& Window::description() const { return impl_->description; }
int Window::control_count() const { return static_cast<int>(impl_->controls.size()); }

int Window::control_number(std::string_view name) const
{
    // Names are compared lower-cased; with duplicate names the first control in order wins.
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
    // impl_->record gives nullptr for a number outside 1..control_count(), which is turned into
    // std::out_of_range.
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

void Window::Impl::start_timer()
{
    // Timer is in hundredths of a second, so 50 becomes a due time 500 ms from now; a closed
    // window or a zero timer has no due time.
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
    // Opening a window that is already open does nothing.
    if (m.open) return;
    Core& core = Core::get();
    // Events left from an earlier opening are dropped.
    m.queue.clear();
    m.open = true;
    // Pushed before the focus is set, so the window is already the active one when the focus
    // moves.
    core.open_windows.push_back(this);
    for (ControlRecord& r : m.controls) r.edited = false;
    refresh(0, 0);
    m.state.focus = 0;
    m.state.selection_start = m.state.selection_end = 0;
    // Queued before the focus move, so EVENT_OpenWindow is delivered before any event that moving
    // the focus raises.
    m.push(EVENT_OpenWindow, 0);
    if (int first = m.next_tab_stop(0)) m.move_focus(first, 0, 0);
    if (core.closing_down) m.push(EVENT_CloseDown, 0); // the program is ending
    m.start_timer();
    // Discards the flags raised while opening; the backend shows the whole state when it opens the
    // window.
    take_changes();
    if (core.backend) core.backend->open_window(*this);
}

void Window::close()
{
    Impl& m = *impl_;
    if (!m.open) return;
    Core& core = Core::get();
    // Worked out before the window leaves the open list, after which core.active() names the
    // window below.
    bool was_active = core.active() == this;
    m.open = false;
    m.queue.clear();
    m.timer_due.reset();
    std::erase(core.open_windows, this);
    core.drop_input(this);
    if (core.backend) core.backend->close_window(*this);
    if (was_active) {
        // Only the window that was active hands the activity to the window below; closing an outer
        // window sends nothing.
        if (Window* below = core.active()) below->impl().push(EVENT_GainFocus, 0);
    }
}

// Window events always carry control 0, whatever control was given.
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
            // A focus-arrival event is dropped when the focus has left that control by the time it
            // comes up.
            if (event.focus_arrival && event.control != m.state.focus) continue; // the focus moved on
            m.current = event;
            return true;
        }
        // Close-down and input can queue events, so the loop looks at the queue again before it
        // tries the timer.
        if (core.take_close_down() || core.take_input()) continue;
        if (m.timer_due) {
            std::int64_t now = core.now_ms();
            if (now >= *m.timer_due) {
                // The next due time counts from now, not from the missed due time, so a late loop
                // gets one Timer event rather than a burst.
                m.timer_due = now + static_cast<std::int64_t>(m.state.timer) * 10;
                m.push(EVENT_Timer, 0);
                continue;
            }
        }
        core.flush_updates();
        if (!core.backend) throw std::logic_error("the event loop needs input but no display backend is installed");
        // The timer's due time, if any, bounds the wait, so the timer still fires while no input
        // arrives.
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
// Control geometry, pictures and changes for the display

void Window::set_control_rect(int control, const Rect& at)
{
    ControlRecord* r = impl_->record(control);
    // An unknown control or an unchanged rectangle raises no change flag.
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
        // Records are kept in control order, so the list comes out ascending, as WindowChanges
        // promises.
        if (r.changes) changes.controls.emplace_back(r.number, r.changes);
        r.changes = 0;
    }
    return changes;
}

} // namespace rt
