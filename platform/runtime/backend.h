#pragma once
// The display backend interface: the only thing a toolkit backend (headless,
// Qt) implements, and the functions through which it hands the user's input
// to the runtime.
//
// Division of work. The runtime decides every behaviour: field completion,
// the tab order, alert keys, spin steps and ranges, list choices, events,
// timers and nested event loops. A backend
//   - shows the windows the runtime opens, with their controls, and repaints
//     what the runtime marked changed (Window::take_changes);
//   - shows the focus and the selection the runtime chose;
//   - reports input through the rt::input functions below, and does nothing
//     else with it: every key goes to the runtime first; a key the runtime
//     does not take over comes back through deliver_key for the widget to
//     apply (typing, cursor movement, a line break in a multi-line box);
//   - waits for input when the runtime asks, and tells the time;
//   - beeps, flashes a control (a visual bell), shows message boxes, sets
//     the mouse cursor.
//
// Threading: one thread. The runtime calls the backend only from the thread
// that runs the event loops, and input functions must be called from it too
// (typically from inside wait_for_input, while the toolkit processes its
// native events).
//
// Units: the runtime speaks dialog units for every position and size. A
// backend converts with the window's font: x pixels = x * average character
// width / 4, y pixels = y * font height / 8. A width or height of AutoSize
// follows the control's text (a backend may use 4 units per character and
// 8 units per line, as the runtime does when it needs an estimate).
//
// The road of one key:
//   backend: rt::input::key(window, code, text)    -> queued in the runtime
//   runtime: while a popup of the display is open   -> backend.key_to_popup(...)
//            an alerted key                         -> EVENT_AlertKey
//            Tab / Shift+Tab                        -> field completion, focus move
//            Up/Down on a spin, list; Space/Enter on a button ...
//                                                   -> the control's action
//            typing and editing keys in a one-line field
//                                                   -> the runtime's line editor
//                                                      (line_edit.h); the widget
//                                                      shows the text and selection
//            anything else                          -> backend.update_window(...) with
//                                                      what changed, then
//                                                      backend.deliver_key(..., text)
//   backend: applies the key to the widget; when the text changes it reports
//            rt::input::text_edited(window, control, new_text).
// However many keys wait, each keeps the text it typed; keys the program
// makes (QueueKeystroke, keybd_event) come before keys still waiting. The
// mouse waits in the same queue (input::native), so every input counts in
// the order it came.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/window.h"

namespace rt {

enum class Cursor { Default, Hand };

enum class SpinDirection { Up, Down };

// A point on the screen, in a window's dialog units.
struct Point {
    int x = 0;
    int y = 0;
};

// Message box buttons (MessageDialog); a box offers a combination.
enum MessageButton : int {
    BUTTON_OK = 1,
    BUTTON_YES = 2,
    BUTTON_NO = 4,
    BUTTON_ABORT = 8,
    BUTTON_RETRY = 16,
    BUTTON_IGNORE = 32,
    BUTTON_CANCEL = 64,
    BUTTON_HELP = 128,
};

// Message box icons.
inline constexpr std::string_view ICON_None = "";
inline constexpr std::string_view ICON_Exclamation = "Exclamation";
inline constexpr std::string_view ICON_Question = "Question";
inline constexpr std::string_view ICON_Hand = "Hand";
inline constexpr std::string_view ICON_Asterisk = "Asterisk";

struct MessageBoxRequest {
    std::string text;
    std::string caption;     // never empty: the runtime fills in its default
    std::string icon;        // ICON_...
    int buttons = BUTTON_OK; // MessageButton bits
    int default_button = 0;  // one of the bits; 0: the first offered
    int style = 0;           // reserved: 0
};

enum class WaitResult {
    Input,   // input functions were called (or may have been)
    Timeout, // the deadline passed without input
};

class Backend {
public:
    virtual ~Backend() = default;

    // --- Windows
    // The runtime opened `window`: build the native window with all its
    // controls from window.description(), window.state() and
    // window.control(n), and show it. All changes are then considered shown.
    virtual void open_window(Window& window) = 0;
    // The runtime closed `window`: destroy the native window.
    virtual void close_window(Window& window) = 0;
    // Show what changed (`changes`, already taken from the window). Called
    // for each open window with changes before the runtime waits for input,
    // before a message box and when the runtime asks for a repaint.
    virtual void update_window(Window& window, const WindowChanges& changes) = 0;

    // --- Input
    // A key that the runtime leaves to the focused widget of `window`
    // (control `control`, 0 when none has the focus): apply it as the widget
    // would (insert a character, move the cursor, a line break in a
    // multi-line box...). `typed_text` is the text the backend reported with
    // the key (input::key); without it (a key the program made) the key
    // types what its code types on a US keyboard. The window's changes have
    // just been shown (update_window), so the widget shows the runtime's
    // text, focus and selection. Report a resulting text change with
    // input::text_edited; input reported from inside this call is taken
    // right after the key, before input that was queued earlier.
    virtual void deliver_key(Window& window, int control, int key_code,
                             const std::optional<std::string>& typed_text) = 0;
    // A popup of the display (an open drop list) holds the keyboard: give
    // it the key (as deliver_key does to a widget) and return true. False
    // when no popup is open; the key then goes to the window. Keys typed
    // ahead while a popup opens thus reach the popup, as when typed slowly.
    virtual bool key_to_popup(int key_code, const std::optional<std::string>& typed_text) { return false; }
    // Blocks until input was reported through the rt::input functions, or
    // until `deadline_ms` (on the now_ms() clock) has passed. Without a
    // deadline it must not return before input arrived, unless it cannot
    // get any (then it reports the close box of the active window, or
    // throws: a test backend that ran out of script).
    virtual WaitResult wait_for_input(std::optional<std::int64_t> deadline_ms) = 0;
    // A monotonic clock in milliseconds; timers run on it.
    virtual std::int64_t now_ms() = 0;

    // --- Services
    virtual void beep(unsigned beep_type) = 0;
    // A visual bell: shows `control` of `window` highlighted for a moment
    // and then as before, so that the user sees which control a beep is
    // about (on many desktops the bell itself is silent). It must not take
    // the focus or the keyboard, and ends by itself.
    virtual void flash_control(Window& window, int control) = 0;
    // Shows a modal message box and returns the button chosen (a
    // MessageButton). Runs its own native loop; no runtime events meanwhile.
    virtual int message_box(const MessageBoxRequest& request) = 0;
    virtual void set_cursor(Cursor cursor) = 0;
    // The part of a screen that windows may take, in `window`'s dialog
    // units and for the window's client area: the screen's area without the
    // desktop's panels and docks, less the window manager's frame around a
    // window (so a client area within it has its title bar on the screen).
    // Of the screen that holds `point` (dialog units), or of the primary
    // screen when no screen holds it or no point is given. The runtime keeps
    // the placements it restores within it; nullopt: not known, placements
    // are kept as they are.
    virtual std::optional<Rect> available_area(const Window& window, std::optional<Point> point)
    {
        return std::nullopt;
    }
    // Optional: writes a picture of the window to `path` (PNG); false when
    // the backend cannot.
    virtual bool save_screenshot(Window& window, const std::string& path) { return false; }
};

// The backend the runtime uses; nullptr: none (windows then open and run
// without any display; waiting for input without a backend throws).
void SetBackend(Backend* backend);
Backend* CurrentBackend();

// The user's input, reported by a backend. Each call queues one input; the
// runtime takes queued input in order when an event loop needs an event.
// Keys (and typing with control 0) go to the window that is active (the
// innermost open window) when they are taken, whichever window they were
// typed into: keys typed ahead across a window that opened or closed are
// not lost. Other input for a window that is not the active window is
// dropped, except moves, resizes and the close box.
namespace input {

// A key pressed while `window` is active (code with modifier bits), with
// the text the keyboard made of it (UTF-8: "A" for Shift+A or with Caps
// Lock, "é" for a key the code cannot tell); the runtime gives it back with
// the key in deliver_key. nullopt: the backend rebuilds the text from the
// code.
void key(Window& window, int key_code, std::optional<std::string> typed_text = std::nullopt);
// The text of an editable control was edited by the user; `text` is its
// whole new text. No event yet: the field is completed when left.
// Control 0: the control that has the focus when the input is taken; the
// runtime then marks its text changed, so the backend shows it (for input
// that no widget has shown yet, such as scripted typing).
void text_edited(Window& window, int control, std::string_view text);
// The user moved the selection inside the focused control (no event);
// `caret_at_start`: the caret stands at the start of the selection.
void selection_changed(Window& window, int control, int selection_start, int selection_end,
                       bool caret_at_start = false);
// The user put the focus into a control by the mouse.
void focus(Window& window, int control);
// A click (press and release) on a control: presses a button, toggles a
// check box, chooses a radio button, clicks a hot region.
void click(Window& window, int control);
// The user chose item `item` (1-based) of a list, drop list or combo.
void choose(Window& window, int control, int item);
// One press of a spin's arrow button.
void spin(Window& window, int control, SpinDirection direction);
// The mouse entered / left / was released over a control.
void mouse_in(Window& window, int control);
void mouse_out(Window& window, int control);
void mouse_up(Window& window, int control);
// The window's close box (the window manager's close request), in its
// turn like all other input. For a window below the active one it closes
// the windows above it too, innermost first, each as with its close box.
void close_box(Window& window);
// Input that only the display can apply (a mouse press at a point of a
// widget, a release, a wheel turn): it waits in the queue like all other
// input, and `deliver` is called when its turn comes, with everything
// before it handled and shown; what it causes is reported through these
// functions then and taken right after it. Dropped unseen when `window`
// closes first or is not the active window then.
void native(Window& window, std::function<void()> deliver);
// The user resized (client size, dialog units), moved, maximized or
// restored the window.
void resized(Window& window, int width, int height);
void moved(Window& window, int x, int y);
void maximized(Window& window, bool on);
// True while input is queued that the runtime has not taken yet, or a
// close-down request waits (close_down.h); a backend's wait_for_input may
// return as soon as it is true.
bool pending();

} // namespace input
} // namespace rt
