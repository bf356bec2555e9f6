// The runtime's core: open windows, the queue of the user's input, the
// keyboard state, services, and the procedural interface of runtime.h.

#include "platform/runtime/runtime.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "platform/runtime/close_down.h"
#include "platform/runtime/core.h"

namespace rt {
namespace detail {

// One Core serves the whole program and is made on first use; every function below reaches it
// through here.
Core& Core::get()
{
    static Core core;
    return core;
}

// The backend's clock is used when one is set; otherwise the steady clock, in milliseconds.
std::int64_t Core::now_ms()
{
    if (backend) return backend->now_ms();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void Core::queue_input(InputRecord record)
{
    // While take_input handles a record, insert_at is 0 or more and records go in at that
    // position, which then moves past each. Input raised while handling is therefore taken next,
    // in the order raised, ahead of older input; own_input grows so those records count in the
    // front part.
    if (insert_at >= 0 && insert_at <= static_cast<int>(input.size())) {
        input.insert(input.begin() + insert_at, std::move(record));
        ++insert_at;
        ++own_input;
        return;
    }
    input.push_back(std::move(record));
}

// The program's own keystrokes go after earlier own input but before the user's; own_input counts
// those front records. It is clamped to the queue's size before inserting. While a record is
// handled they take queue_input's path.
void Core::queue_own_input(InputRecord record)
{
    if (insert_at >= 0) return queue_input(std::move(record));
    own_input = std::min(own_input, input.size());
    input.insert(input.begin() + static_cast<std::ptrdiff_t>(own_input), std::move(record));
    ++own_input;
}

bool InputRecord::is_typing() const
{
    // Keys, and text edits tied to no control (control 0), count as typing.
    return kind == InputKind::Key || (kind == InputKind::TextEdited && control == 0);
}

void Core::drop_input(const Window* window)
{
    // Typing stays: it goes to whichever window is active when it is taken.
    for (InputRecord& in : input)
        if (in.window == window && in.is_typing()) in.window = nullptr;
    // Before the window's records are erased, own_input loses those of them inside the front part;
    // typing records were detached above, so they are not counted.
    std::size_t own_dropped = 0;
    for (std::size_t i = 0; i < own_input && i < input.size(); ++i)
        if (input[i].window == window) ++own_dropped;
    own_input -= own_dropped;
    std::erase_if(input, [window](const InputRecord& in) { return in.window == window; });
}

// Returns false only when the queue is empty, so TakeWaitingInput loops until then; a record
// dropped for want of an open window still returns true.
bool Core::take_input()
{
    if (input.empty()) return false;
    InputRecord in = std::move(input.front());
    input.pop_front();
    if (own_input > 0) --own_input;
    // Typing belongs to the program, not to the window it was typed into:
    // keys typed ahead across a window that opened or closed go to the
    // window that has the focus now, as on every desktop.
    Window* window = in.window && !in.is_typing() ? in.window : active();
    if (!window || !window->is_open()) return true;
    Window::Impl& m = window->impl();
    switch (in.kind) {
    // Size, position and maximized state apply to their own window even when it is not the active
    // one.
    case InputKind::Resized: m.resized(in.code, in.extra); return true;
    case InputKind::Moved: m.moved(in.code, in.extra); return true;
    case InputKind::Maximized: m.set_maximized(in.code != 0); return true;
    default: break;
    }
    // The close box of a window below the active one: the user means to
    // close that window (the calculator's ends the program). The windows
    // above it close first, each through its controller as with its own
    // close box, innermost first, as their loops end one after the other.
    if (in.kind == InputKind::CloseBox && window != active()) {
        // EVENT_CloseWindow is pushed to the window clicked and to each window after it in
        // open_windows.
        for (auto it = std::find(open_windows.begin(), open_windows.end(), window); it != open_windows.end(); ++it)
            (*it)->impl().push(EVENT_CloseWindow, 0);
        return true;
    }
    if (window != active()) return true; // only the innermost window takes input
    // insert_at is 0 while this record is handled and back to -1 on leaving, even through an
    // exception, so input the handlers queue goes to the front instead of behind waiting input.
    struct InsertFront {
        int& at;
        explicit InsertFront(int& a) : at(a) { at = 0; }
        ~InsertFront() { at = -1; }
    } insert_front(insert_at);
    switch (in.kind) {
    case InputKind::Key:
        // The backend gets the first chance at a key, for a popup it shows; only a key it does not
        // take reaches the window.
        if (!backend || !backend->key_to_popup(in.code, in.text)) m.key(in.code, in.text);
        break;
    case InputKind::Native:
        if (in.deliver) {
            flush_updates(); // the display shows everything before it first
            in.deliver();
        }
        break;
    case InputKind::TextEdited: m.text_edited(in.control, in.text.value_or(std::string())); break;
    case InputKind::Selection:
        // A selection report for a control that no longer has the focus is ignored; caret_at_start
        // needs the flag and a range that is not reversed.
        if (in.control == m.state.focus) {
            m.state.selection_start = in.code;
            m.state.selection_end = in.extra;
            m.state.caret_at_start = in.flag && in.extra >= in.code;
        }
        break;
    case InputKind::Focus: m.focus_by_user(in.control); break;
    case InputKind::Click: m.click(in.control); break;
    case InputKind::Choose: m.choose(in.control, in.code, 0); break;
    case InputKind::Spin:
        m.spin(in.control, in.code ? SpinDirection::Down : SpinDirection::Up, 0);
        break;
    case InputKind::MouseIn:
    case InputKind::MouseOut:
    case InputKind::MouseUp: {
        detail::ControlRecord* r = m.record(in.control);
        // Mouse events reach the program only for regions that are enabled and visible.
        if (r && r->description->kind == ControlKind::Region && r->state.enabled && r->state.visible) {
            Event e = in.kind == InputKind::MouseIn    ? EVENT_MouseIn
                      : in.kind == InputKind::MouseOut ? EVENT_MouseOut
                                                       : EVENT_MouseUp;
            m.push(e, in.control);
        }
        break;
    }
    case InputKind::CloseBox: m.push(EVENT_CloseWindow, 0); break;
    default: break;
    }
    return true;
}

void Core::flush_updates()
{
    // Without a backend the changes stay in the windows; the loop runs over a copy of
    // open_windows, so changes to the list during update_window do not disturb it.
    if (!backend) return;
    std::vector<Window*> windows = open_windows;
    for (Window* window : windows) {
        WindowChanges changes = window->take_changes();
        if (!changes.empty()) backend->update_window(*window, changes);
    }
}

// Typing queued for the window stays and goes to whichever window is active when it is taken.
void Core::forget_window(Window* window)
{
    std::erase(open_windows, window);
    drop_input(window);
}

// Returns the shared state to its start; the backend stays set.
void Core::reset()
{
    open_windows.clear();
    input.clear();
    own_input = 0;
    keybd_log.clear();
    shift_down = ctrl_down = alt_down = false;
    cursor = Cursor::Default;
    reset_close_down();
}

} // namespace detail

using detail::Core;
using detail::InputKind;
using detail::InputRecord;

// ---------------------------------------------------------------------------
// Backend

void SetBackend(Backend* backend) { Core::get().backend = backend; }
Backend* CurrentBackend() { return Core::get().backend; }

std::int64_t ClockMilliseconds() { return Core::get().now_ms(); }

namespace input {

void key(Window& window, int key_code, std::optional<std::string> typed_text)
{
    // Each of these queues a record for the window; code and extra carry its numbers (item,
    // direction with Down as 1, width and height, x and y, maximized as 1).
    Core::get().queue_input({InputKind::Key, &window, 0, key_code, 0, std::move(typed_text)});
}
void text_edited(Window& window, int control, std::string_view text)
{
    Core::get().queue_input({InputKind::TextEdited, &window, control, 0, 0, std::string(text)});
}
void selection_changed(Window& window, int control, int selection_start, int selection_end, bool caret_at_start)
{
    InputRecord record{InputKind::Selection, &window, control, selection_start, selection_end, {}};
    record.flag = caret_at_start;
    Core::get().queue_input(std::move(record));
}
void focus(Window& window, int control) { Core::get().queue_input({InputKind::Focus, &window, control, 0, 0, {}}); }
void click(Window& window, int control) { Core::get().queue_input({InputKind::Click, &window, control, 0, 0, {}}); }
void choose(Window& window, int control, int item)
{
    Core::get().queue_input({InputKind::Choose, &window, control, item, 0, {}});
}
void spin(Window& window, int control, SpinDirection direction)
{
    Core::get().queue_input({InputKind::Spin, &window, control, direction == SpinDirection::Down ? 1 : 0, 0, {}});
}
void mouse_in(Window& window, int control) { Core::get().queue_input({InputKind::MouseIn, &window, control, 0, 0, {}}); }
void mouse_out(Window& window, int control)
{
    Core::get().queue_input({InputKind::MouseOut, &window, control, 0, 0, {}});
}
void mouse_up(Window& window, int control) { Core::get().queue_input({InputKind::MouseUp, &window, control, 0, 0, {}}); }
void close_box(Window& window) { Core::get().queue_input({InputKind::CloseBox, &window, 0, 0, 0, {}}); }
void native(Window& window, std::function<void()> deliver)
{
    InputRecord record{InputKind::Native, &window, 0, 0, 0, {}};
    record.deliver = std::move(deliver);
    Core::get().queue_input(std::move(record));
}
void resized(Window& window, int width, int height)
{
    Core::get().queue_input({InputKind::Resized, &window, 0, width, height, {}});
}
void moved(Window& window, int x, int y) { Core::get().queue_input({InputKind::Moved, &window, 0, x, y, {}}); }
void maximized(Window& window, bool on) { Core::get().queue_input({InputKind::Maximized, &window, 0, on ? 1 : 0, 0, {}}); }
// Also true while a close-down is pending, even with no records waiting.
bool pending() { return !Core::get().input.empty() || CloseDownPending(); }

} // namespace input

// ---------------------------------------------------------------------------
// The active window

Window* ActiveWindow() { return Core::get().active(); }
std::vector<Window*> OpenWindows() { return Core::get().open_windows; }

std::vector<std::pair<Event, int>> TakeWaitingInput()
{
    Core& core = Core::get();
    // Handles every queued record first, so the events listed are those the input left waiting in
    // the active window.
    while (core.take_input()) {
    }
    std::vector<std::pair<Event, int>> queued;
    if (Window* window = core.active())
        for (const detail::QueuedEvent& event : window->impl().queue) queued.emplace_back(event.event, event.control);
    return queued;
}

Event CurrentEvent()
{
    Window* w = ActiveWindow();
    return w ? w->current_event() : EVENT_None;
}

int EventControl()
{
    Window* w = ActiveWindow();
    return w ? w->event_control() : 0;
}

// 0 unless the current event is EVENT_Accepted.
int AcceptedControl() { return CurrentEvent() == EVENT_Accepted ? EventControl() : 0; }

int CurrentKeyCode()
{
    Window* w = ActiveWindow();
    return w ? w->current_key_code() : 0;
}

void PostEvent(Event event, int control, int thread)
{
    // With no active window the event is dropped.
    if (Window* w = ActiveWindow()) w->post(event, control);
}

PropertyValue PropertyGet(int control, Property property, int index)
{
    Window* w = ActiveWindow();
    return w ? w->get(control, property, index) : PropertyValue();
}

void PropertySet(int control, Property property, const PropertyValue& value)
{
    if (Window* w = ActiveWindow()) w->set(control, property, 0, value);
}

void PropertySet(int control, Property property, int index, const PropertyValue& value)
{
    if (Window* w = ActiveWindow()) w->set(control, property, index, value);
}

// Controls are numbered from 1; with no controls or no active window the first and last are both
// 0.
int FirstControlNumber()
{
    Window* w = ActiveWindow();
    return w && w->control_count() > 0 ? 1 : 0;
}

int LastControlNumber()
{
    Window* w = ActiveWindow();
    return w ? w->control_count() : 0;
}

void ControlFocus(int control, int selection_start, int selection_end)
{
    if (Window* w = ActiveWindow()) w->focus(control, selection_start, selection_end);
}

void ControlsRefresh(int first, int last)
{
    if (Window* w = ActiveWindow()) w->refresh(first, last);
}

// ---------------------------------------------------------------------------
// Keyboard

void QueueKeystroke(int key_code) { Core::get().queue_own_input({InputKind::Key, nullptr, 0, key_code, 0, {}}); }

void keybd_event(std::uint8_t virtual_key, std::uint8_t scan_code, std::uint32_t flags, std::uintptr_t extra_info)
{
    Core& core = Core::get();
    // Every call is logged. Shift, Ctrl and Alt only record whether they are down; any other key
    // down is queued as a keystroke with the modifiers held then, and other key-ups are only
    // logged. Shift down, then Tab down, queues 0x09 + 0x100 = 265.
    core.keybd_log.push_back({virtual_key, scan_code, flags, extra_info});
    bool down = (flags & KEYEVENTF_KEYUP) == 0;
    switch (virtual_key) {
    case ShiftKey: core.shift_down = down; return;
    case CtrlKey: core.ctrl_down = down; return;
    case AltKey: core.alt_down = down; return;
    default: break;
    }
    if (!down) return;
    int code = virtual_key;
    if (core.shift_down) code += ShiftModifier;
    if (core.ctrl_down) code += CtrlModifier;
    if (core.alt_down) code += AltModifier;
    QueueKeystroke(code);
}

const std::vector<KeybdEventCall>& KeybdEventLog() { return Core::get().keybd_log; }
void ClearKeybdEventLog() { Core::get().keybd_log.clear(); }

// ---------------------------------------------------------------------------
// Services

void ControlFlash(int control)
{
    Backend* backend = Core::get().backend;
    Window* window = ActiveWindow();
    // Only a control numbered 1 to the active window's count flashes.
    if (backend && window && control >= 1 && control <= window->control_count())
        backend->flash_control(*window, control);
}

void MessageBeep(unsigned beep_type)
{
    if (Backend* b = Core::get().backend) b->beep(beep_type);
}

int MessageDialog(std::string_view text, std::string_view caption, std::string_view icon, int buttons,
                  int default_button, int style)
{
    MessageBoxRequest request;
    request.text = std::string(text);
    request.caption = caption.empty() ? std::string("Message") : std::string(caption);
    request.icon = std::string(icon);
    // Buttons 0 means BUTTON_OK; the caption defaults to "Message".
    request.buttons = buttons == 0 ? BUTTON_OK : buttons;
    request.default_button = default_button;
    request.style = style;
    // A default of 0, or one not among the buttons, becomes the lowest button bit present,
    // checking bits up to BUTTON_HELP; with bits 2 and 4 set and default 1, the default becomes 2.
    if (request.default_button == 0 || (request.default_button & request.buttons) == 0) {
        for (int bit = 1; bit <= BUTTON_HELP; bit <<= 1) {
            if (request.buttons & bit) {
                request.default_button = bit;
                break;
            }
        }
    }
    Core& core = Core::get();
    // With no backend to ask, the answer is the default button.
    if (!core.backend) return request.default_button;
    // Pending window changes are shown before the box appears.
    core.flush_updates();
    return core.backend->message_box(request);
}

void MouseCursorSet(Cursor cursor)
{
    Core& core = Core::get();
    // The cursor is stored even without a backend, so CurrentCursor still reports it.
    core.cursor = cursor;
    if (core.backend) core.backend->set_cursor(cursor);
}

Cursor CurrentCursor() { return Core::get().cursor; }

void InstallMessageBoxSink(ErrorReporter& reporter)
{
    // Each reported error then shows as a message box with an exclamation icon and one OK button.
    reporter.set_sink([](const ReportedError& error) {
        MessageDialog(error.text, error.title, ICON_Exclamation, BUTTON_OK);
    });
}

void ResetRuntime() { Core::get().reset(); }

} // namespace rt
