#pragma once
// Inside the runtime: the state behind window.h and runtime.h. Not for use
// outside platform/runtime (backends and programs use the public headers).

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/decimal/decimal.h"
#include "platform/picture/picture.h"
#include "platform/runtime/line_edit.h"
#include "platform/runtime/backend.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/window.h"

namespace rt::detail {

struct ControlRecord {
    int number = 0;
    const ControlDescription* description = nullptr;
    std::optional<Binding> binding;
    std::optional<Picture> picture;
    ControlState state;
    std::array<int, 256> alerts{};     // slot -> key code (slot 0 unused)
    std::optional<Decimal> range_low;
    std::optional<Decimal> range_high;
    Decimal step = Decimal::from_int(1);
    bool immediate = false;
    bool tab_stop = true;
    std::string message;
    std::string help;
    bool edited = false;               // the user changed the text since the last store or redisplay
    unsigned changes = 0;
};

struct QueuedEvent {
    Event event = EVENT_None;
    int control = 0;
    int key = 0;
    bool focus_arrival = false;        // a Selected made by a focus move: dropped when stale
};

enum class InputKind {
    Key, TextEdited, Selection, Focus, Click, Choose, Spin, MouseIn, MouseOut, MouseUp,
    CloseBox, Resized, Moved, Maximized, Native,
};

struct InputRecord {
    InputKind kind = InputKind::Key;
    Window* window = nullptr;          // nullptr: the active window when it is taken
    int control = 0;
    int code = 0;                      // key code; item; direction; width; x; on
    int extra = 0;                     // selection end; height; y
    // TextEdited: the new text. Key: the text the user's keyboard made of
    // the key (UTF-8, as the toolkit reported it); none for a key the
    // program made or a backend rebuilds from its code.
    std::optional<std::string> text;
    bool flag = false;                 // Selection: the caret is at the start
    std::function<void()> deliver = nullptr; // Native: hands the input to the display
    // Keys and scripted typing: taken by the active window, whichever window
    // they were typed into.
    bool is_typing() const;
};

class Core {
public:
    static Core& get();

    Backend* backend = nullptr;
    std::vector<Window*> open_windows; // outermost first
    std::deque<InputRecord> input;
    std::vector<KeybdEventCall> keybd_log;
    bool shift_down = false;
    bool ctrl_down = false;
    bool alt_down = false;
    Cursor cursor = Cursor::Default;
    int next_handle = 1;
    // While input is being applied: where input reported meanwhile (a
    // widget's reaction to a key handed back) goes, so that it is taken
    // right after the key, before input queued earlier. -1 otherwise.
    int insert_at = -1;
    // A close-down was taken (close_down.h): windows that open get
    // EVENT_CloseDown too.
    bool closing_down = false;
    // How many records at the front of `input` are the program's own rather
    // than the user's input still waiting to be read: keys the program made
    // (QueueKeystroke, keybd_event) and what a widget reported while a key
    // was applied. They are taken first, in the order they were made.
    std::size_t own_input = 0;

    Window* active() const { return open_windows.empty() ? nullptr : open_windows.back(); }
    std::int64_t now_ms();
    void queue_input(InputRecord record);
    // Queues a key the program made: where the input has been read to, so it
    // comes before the user's input that still waits, after the program's
    // earlier keys.
    void queue_own_input(InputRecord record);
    // Drops the queued input of a window that closed.
    void drop_input(const Window* window);
    // Takes the oldest queued input and applies it; false when none was queued.
    bool take_input();
    // Hands every open window's pending changes to the backend.
    void flush_updates();
    // A requested close-down (close_down.h) that the loop has not taken yet:
    // posts EVENT_CloseDown to every open window. False when none waits.
    bool take_close_down();
    void reset_close_down();
    void forget_window(Window* window);
    void reset();
};

} // namespace rt::detail

namespace rt {

struct Window::Impl {
    explicit Impl(Window& owner) : self(owner) {}

    Window& self;
    WindowDescription description;
    std::vector<detail::ControlRecord> controls; // control n at index n - 1
    WindowState state;
    unsigned window_changes = 0;
    bool open = false;
    int handle = 0;
    std::deque<detail::QueuedEvent> queue;
    detail::QueuedEvent current;
    std::optional<std::int64_t> timer_due;

    detail::ControlRecord* record(int control)
    {
        return control >= 1 && control <= static_cast<int>(controls.size()) ? &controls[control - 1] : nullptr;
    }
    const detail::ControlRecord* record(int control) const
    {
        return control >= 1 && control <= static_cast<int>(controls.size()) ? &controls[control - 1] : nullptr;
    }
    void mark(detail::ControlRecord& r, unsigned what) { r.changes |= what; }
    void push(Event event, int control, int key = 0, bool focus_arrival = false)
    {
        queue.push_back({event, control, key, focus_arrival});
    }

    // Value conversions
    std::string shown_text(const detail::ControlRecord& r) const;
    bool value_equals(const detail::ControlRecord& r, const std::string& value) const;
    std::optional<Decimal> numeric_value(const detail::ControlRecord& r) const;
    // Stores typed text into the variable; false when refused (picture, range, fit).
    bool store_text(detail::ControlRecord& r, const std::string& text);
    // Stores a list item's or radio button's value; false when it does not fit.
    bool store_value(detail::ControlRecord& r, const std::string& value);
    void redisplay(detail::ControlRecord& r);
    void redisplay_group(const detail::ControlRecord& r); // every control on the same variable

    // Focus
    bool can_focus(int control) const;
    bool is_tab_stop(int control) const;
    int next_tab_stop(int from) const;
    int prev_tab_stop(int from) const;
    // Completes the focused field when the user edited it: stores and queues
    // Accepted, or queues Rejected and returns false.
    bool complete_field(int key);
    // Moves the focus (no completion) and queues Selected.
    void move_focus(int control, int selection_start, int selection_end);
    void set_selection(int selection_start, int selection_end);

    // Single-line fields: the runtime's editor (line_edit.h) on the focused
    // field's text and the window's selection.
    std::size_t most_characters(const detail::ControlRecord& r) const; // 0: no limit
    LineEdit line_of(const detail::ControlRecord& r) const;
    // Shows the editor's text (an edit, marked as the user's) and selection.
    void show_line(detail::ControlRecord& r, const LineEdit& edit);
    // An editing key or typed text on the focused single-line field `r`,
    // applied; false when the key is neither (it then goes to the widget).
    bool edit_line(detail::ControlRecord& r, int key_code, const std::optional<std::string>& typed_text);

    // Actions of the user
    void navigate(bool forward, int key);
    void key(int key_code, const std::optional<std::string>& typed_text);
    // Enter completed the focused field: presses the window's default
    // button, if it has one that is enabled and shown.
    void press_default_button(int key_code);
    // Alt with the letter or digit that a caption underlines ("&OK"); false
    // when no enabled, visible control has it.
    bool mnemonic(int virtual_key);
    void text_edited(int control, const std::string& text);
    void focus_by_user(int control);
    void click(int control);
    void choose(int control, int item, int key);
    void spin(int control, SpinDirection direction, int key);
    void step_radio(int control, bool forward, int key);
    // Placement. Sizes and positions are held to sane values first
    // (Window::kMostPlacementUnits, the size limits).
    void resized(int width, int height);
    void moved(int x, int y);
    void set_maximized(bool on);
    bool shown_normal() const { return !state.maximized && !state.minimized; }
    // The size and position shown become the normal ones.
    void show_normal_placement();
    int limited_width(int width) const;
    int limited_height(int height) const;

    void start_timer();
};

} // namespace rt
