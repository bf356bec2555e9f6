// Window: placement (size limits, moves and sizes, saving and restoring).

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

int SanePosition(int position)
{
    // This keeps a saved or reported coordinate within ±kMostPlacementUnits.
    return std::clamp(position, -Window::kMostPlacementUnits, Window::kMostPlacementUnits);
}

} // namespace

int Window::Impl::limited_width(int width) const
{
    // The size is at least 1. A limit of 0 means none. The maximum is applied last, so it wins
    // over a larger minimum: min 300 and max 200 give 200.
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
    // The reported size becomes the normal size that placement() saves only while shown_normal()
    // holds.
    if (shown_normal()) {
        state.normal_width = width;
        state.normal_height = height;
    }
    // Sized is sent only for a real change. A move sends no event.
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
    // Changing the maximized state re-applies the saved normal placement when the window ends up
    // shown normally.
    if (shown_normal()) show_normal_placement();
    push(EVENT_Sized, 0);
}

void Window::Impl::show_normal_placement()
{
    const int width = limited_width(state.normal_width);
    const int height = limited_height(state.normal_height);
    // The check comes before the overwrite, so only a real difference flags the change. The saved
    // size is re-limited in place.
    if (state.x != state.normal_x || state.y != state.normal_y || state.width != width || state.height != height)
        window_changes |= ChangedPlacement;
    state.normal_width = state.width = width;
    state.normal_height = state.height = height;
    state.x = state.normal_x;
    state.y = state.normal_y;
}

// ---------------------------------------------------------------------------
// Placement

WindowPlacement Window::placement() const
{
    const WindowState& s = impl_->state;
    WindowPlacement p;
    p.maximize = s.maximized;
    p.minimize = s.minimized;
    // The saved normal rectangle is returned, not the current one, so restoring a maximized window
    // gives back its normal size.
    p.x = s.normal_x;
    p.y = s.normal_y;
    p.width = s.normal_width;
    p.height = s.normal_height;
    return p;
}

void Window::set_placement(const WindowPlacement& placement)
{
    Impl& m = *impl_;
    // The state before the change is copied so that the final comparison flags only what this call
    // changed.
    const WindowState before = m.state;
    if (placement.x) m.state.normal_x = SanePosition(*placement.x);
    if (placement.y) m.state.normal_y = SanePosition(*placement.y);
    if (placement.width) m.state.normal_width = *placement.width;
    if (placement.height) m.state.normal_height = *placement.height;
    // The limits are applied whether or not a size was given, so stored normal sizes always fit
    // the current limits.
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
    // A window that cannot be resized keeps its current normal size.
    if (!m.description.resizable) {
        placement.width.reset();
        placement.height.reset();
    }
    const std::vector<Window*>& open = detail::Core::get().open_windows;
    // A restored minimized state is dropped when any other window is open.
    const bool over_another = std::any_of(open.begin(), open.end(), [this](const Window* w) { return w != this; });
    if (over_another && placement.minimize.value_or(false)) placement.minimize = false;
    Backend* backend = detail::Core::get().backend;
    const std::optional<Point> at =
        placement.x && placement.y ? std::optional<Point>(Point{*placement.x, *placement.y}) : std::nullopt;
    const std::optional<Rect> area = backend ? backend->available_area(*this, at) : std::nullopt;
    if (area && area->width > 0 && area->height > 0) {
        // The size is fitted to the available area first and then to the size limits, so the
        // limits win when the area is smaller.
        const int width = m.limited_width(std::min(placement.width.value_or(m.state.normal_width), area->width));
        const int height = m.limited_height(std::min(placement.height.value_or(m.state.normal_height), area->height));
        // A size is written only when it was given or when fitting changed it, so set_placement
        // sees no needless change.
        if (placement.width || width != m.state.normal_width) placement.width = width;
        if (placement.height || height != m.state.normal_height) placement.height = height;
        // The maximum guards against an area narrower than the window. For example, x 0, width 800
        // and window 1000 give clamp(x,0,0)=0, so the left edge stays visible.
        if (placement.x) placement.x = std::clamp(*placement.x, area->x, std::max(area->x, area->x + area->width - width));
        if (placement.y)
            placement.y = std::clamp(*placement.y, area->y, std::max(area->y, area->y + area->height - height));
    }
    set_placement(placement);
}

void Window::maximize(bool on)
{
    Impl& m = *impl_;
    // This is the same as set_maximized but sends no Sized event.
    if (m.state.maximized == on) return;
    m.state.maximized = on;
    m.window_changes |= ChangedPlacement;
    if (m.shown_normal()) m.show_normal_placement();
}

void Window::set_size_limits(int min_width, int min_height, int max_width, int max_height)
{
    Impl& m = *impl_;
    // A limit of 0 means none. The current and normal sizes are then re-limited at once, so both
    // obey the new limits.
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

} // namespace rt
