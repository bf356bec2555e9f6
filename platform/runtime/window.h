#pragma once
// A runtime window: built from a WindowDescription and the bindings of its
// bound controls, opened, run by an event loop and closed. The runtime owns
// all behaviour (field completion, focus and tab order, alert keys, spin
// steps, list choices, events, timers); a display backend only shows the
// state kept here and reports the user's input (backend.h).
//
// Lifetime: constructing a Window is building the window structure (nothing
// is shown); open() shows it and makes it the active window; close() removes
// it from the screen; the destructor disposes the structure (closing it
// first when still open). The state of a closed window (variables' last
// display, its placement) stays readable until it is destroyed.
//
// Most programs reach a window through WindowController (controller.h) and
// through the functions of runtime.h, which act on the active window.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/placement.h"
#include "platform/runtime/binding.h"
#include "platform/runtime/description.h"
#include "platform/runtime/events.h"
#include "platform/runtime/property.h"

namespace rt {

struct Image; // platform/image/image.h

// What a control shows now. Kept by the runtime, read by backends.
struct ControlState {
    std::string text;          // the text shown: the bound value through its picture,
                               // the caption, or the text of the list item shown
    bool enabled = true;
    bool visible = true;
    bool read_only = false;
    bool checked = false;      // check boxes and radio buttons
    int chosen = 0;            // list kinds: 1-based number of the item shown, 0 none
    std::vector<ListItem> items;
    Rect at;                   // current position and size in dialog units
    std::string tooltip;
    int progress = 0;          // progress bars: the value shown ...
    int progress_low = 0;      // ... within this range
    int progress_high = 100;
    // Image controls: a picture the program made (Window::set_picture),
    // shown instead of the control's resource; nullptr: the resource.
    std::shared_ptr<const Image> picture;
};

// What a window shows now (besides its controls).
struct WindowState {
    std::string title;
    int width = 0;             // client size in dialog units, as shown now (maximized: the
    int height = 0;            // maximized size)
    std::optional<int> x;      // position in dialog units; none: placed by the system
    std::optional<int> y;
    bool maximized = false;
    bool minimized = false;
    // The normal size and position: those of the window when it is neither
    // maximized nor minimized. The same as width, height, x and y while it
    // is normal; while it is maximized or minimized, what it gets back when
    // it is restored. The placement saves these.
    int normal_width = 0;
    int normal_height = 0;
    std::optional<int> normal_x;
    std::optional<int> normal_y;
    int min_width = 0;         // size limits; 0 = none
    int min_height = 0;
    int max_width = 0;
    int max_height = 0;
    int focus = 0;             // the control that has the focus (0 none)
    int selection_start = 0;   // selection in the focused control's text:
    int selection_end = 0;     // characters start..end (1-based, inclusive); 0,0 none
                               // (bytes of the UTF-8 text; end < start: no selection,
                               // the caret before byte start)
    bool caret_at_start = false; // a selection made leftwards: the caret is at its start
    int buffer = 0;
    int timer = 0;             // hundredths of a second
    bool accept_all = false;
    std::string help;
};

// What changed since a backend last updated: bits of ChangeFlags.
enum ChangeFlags : unsigned {
    // Controls
    ChangedText = 1u << 0,     // ControlState::text
    ChangedState = 1u << 1,    // enabled, visible, read_only, checked, chosen, progress
    ChangedGeometry = 1u << 2, // ControlState::at
    ChangedItems = 1u << 3,    // ControlState::items
    ChangedTooltip = 1u << 4,
    ChangedPicture = 1u << 5,  // ControlState::picture
    // The window
    ChangedTitle = 1u << 8,
    ChangedPlacement = 1u << 9, // size, position, maximized, minimized, size limits
    ChangedFocus = 1u << 10,    // focus or selection
};

struct WindowChanges {
    unsigned window = 0;                           // window-level ChangeFlags
    std::vector<std::pair<int, unsigned>> controls; // control number, ChangeFlags; ascending
    bool empty() const { return window == 0 && controls.empty(); }
};

class Window {
public:
    // Builds the window structure; each control that names a variable is
    // bound to that variable of `variables`. A name the table lacks throws
    // std::invalid_argument.
    Window(WindowDescription description, const VariableTable& variables);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // --- What it is
    const WindowDescription& description() const;
    int control_count() const;
    // The control of that name (case-insensitive, "?OK"); 0 when none.
    int control_number(std::string_view name) const;
    // The same for a control the program relies on: a name the window lacks
    // throws std::logic_error.
    int required_control(std::string_view name) const;
    const ControlDescription& control_description(int control) const; // 1..control_count()
    // The binding of a bound control; nullptr for an unbound one.
    const Binding* binding(int control) const;
    int handle() const;

    // --- What it shows
    const WindowState& state() const;
    const ControlState& control(int control) const; // 1..control_count()
    bool is_open() const;

    // --- Opening and closing
    // Shows the window and makes it the active window. Its event queue then
    // starts with EVENT_OpenWindow; the focus is on the first tab stop.
    void open();
    // Takes the window off the screen. The window below it becomes the
    // active window again and gets EVENT_GainFocus.
    void close();

    // --- Properties (see property.h)
    PropertyValue get(int control, Property property, int index = 0) const;
    void set(int control, Property property, int index, const PropertyValue& value);
    void set(int control, Property property, const PropertyValue& value) { set(control, property, 0, value); }

    // --- Focus and redisplay
    // Gives `control` the focus and selects characters start..end of its
    // text (0, 0: the whole text). Leaving a field that the user edited
    // completes it first. A control that cannot take the focus (a panel, a
    // disabled or hidden control) leaves the focus where it is. Raises
    // EVENT_Selected when the focus moves to another control.
    void focus(int control, int selection_start = 0, int selection_end = 0);
    // Redisplays controls first..last from their variables (0, 0: all). A
    // field the user is editing keeps the text typed so far.
    void refresh(int first = 0, int last = 0);

    // --- Events
    // Puts an event at the back of this window's queue.
    void post(Event event, int control = 0);
    // The event loop's wait: delivers the next event of this window (it then
    // is the current event) and returns true; returns false once the window
    // is closed. While nothing is queued it takes the user's input and fires
    // the window's timer; only the active window takes input.
    bool next_event();
    // What the loop does with an event its handlers left at level 0:
    // EVENT_CloseWindow and EVENT_CloseDown close the window.
    void finish_event();
    Event current_event() const;
    int event_control() const;
    int current_key_code() const;

    // --- Placement (dialog units), for the INI manager
    // Sizes are held within 1..kMostPlacementUnits (and the size limits),
    // positions within -kMostPlacementUnits..kMostPlacementUnits, wherever
    // they come from (a placement read from a file, the display's reports).
    static constexpr int kMostPlacementUnits = 32767;
    // The maximized and minimized flags with the normal size and position
    // (also while the window is maximized or minimized).
    WindowPlacement placement() const;
    // Missing entries are left alone. The size and position given are the
    // normal ones; an open window that is maximized or minimized keeps the
    // size it shows until it is restored.
    void set_placement(const WindowPlacement& placement);
    // A placement saved earlier (the INI file's), checked before it is set:
    // a fixed frame keeps its designed size; a window opened over another
    // one (which waits for it) never comes back minimized; the size is cut
    // to the screen's available area (Backend::available_area) and the
    // window is moved back within it, title bar included. A placement
    // that lies within the screen is set as it is.
    void restore_placement(WindowPlacement placement);
    // Restoring (on = false) gives the window its normal size and position back.
    void maximize(bool on = true);
    // Size limits (0 = none), enforced on the user's resizing.
    void set_size_limits(int min_width, int min_height, int max_width, int max_height);
    // Moves and sizes a control (dialog units); used by the layout resizer.
    void set_control_rect(int control, const Rect& at);
    // Shows a picture made by the program in an image control (nullptr:
    // its resource again); used by the print preview's page canvas.
    void set_picture(int control, std::shared_ptr<const Image> picture);

    // --- For display backends
    // Returns what changed since the last call and forgets it.
    WindowChanges take_changes();

    struct Impl;
    Impl& impl() { return *impl_; }
    const Impl& impl() const { return *impl_; }

private:
    void build(std::vector<std::optional<Binding>> bindings);

    std::unique_ptr<Impl> impl_;
};

} // namespace rt
