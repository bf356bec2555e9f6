#pragma once
// The headless display backend: no display server, input scripted in the
// same process, and a screen that tests can inspect. Deterministic: its
// clock is virtual and moves only when a script says so or when the script
// has run out and a timer is due.
//
// How a test drives a window procedure:
//
//     rt::HeadlessBackend screen;            // installs itself as the backend
//     screen.then([](rt::HeadlessBackend& s) { s.type("500"); s.press("Tab"); });
//     screen.then([](rt::HeadlessBackend& s) {
//         EXPECT_EQ(s.text("?SALARY"), "500.00");
//         s.click("?OK");
//     });
//     int response = controller.RunProcedure();
//
// Each step runs when the runtime waits for input (its event loop has
// nothing left to do), so a step sees the screen as it stands after
// everything before it was handled, also inside nested loops. A step may
// queue any number of actions. When no step is left, the optional script
// callback is asked; when that has nothing either, the backend lets the
// virtual clock run to the next due timer, and when no timer is due it
// presses the close box of the innermost window (or throws
// HeadlessScriptEnded, as chosen). A window that does not close after
// three close presses throws HeadlessHang.
//
// Actions name controls of the innermost window by name ("?L:PERIODTYPE",
// case-insensitive) or by number.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/backend.h"

namespace rt {

class HeadlessBackend;
using HeadlessStep = std::function<void(HeadlessBackend&)>;

// Thrown when the script has ended and the innermost window will not close.
struct HeadlessHang : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Thrown when the script has ended and WhenScriptEnds::Throw was chosen.
struct HeadlessScriptEnded : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Thrown by an action that cannot be carried out (unknown control or item,
// typing into a control that takes no text, no window open).
struct HeadlessActionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A control named by its name or its number.
class ControlRef {
public:
    ControlRef(int number) : number_(number) {}                       // NOLINT: converts freely
    ControlRef(const char* name) : name_(name) {}                     // NOLINT
    ControlRef(std::string_view name) : name_(name) {}                // NOLINT
    ControlRef(const std::string& name) : name_(name) {}              // NOLINT
    // The number in `window`; 0 when there is no such control.
    int resolve(const Window& window) const;
    std::string describe() const;

private:
    int number_ = 0;
    std::string name_;
};

// What the screen shows of one control.
struct ScreenControl {
    int number = 0;
    std::string name;
    ControlKind kind = ControlKind::String;
    ControlState state;
};

// What the screen shows of one window.
struct ScreenWindow {
    Window* window = nullptr;
    WindowState state;
    std::vector<ScreenControl> controls; // control n at index n - 1
};

struct ShownMessage {
    MessageBoxRequest request;
    int answer = 0;
};

class HeadlessBackend : public Backend {
public:
    enum class WhenScriptEnds { CloseWindows, Throw };

    // Installs this backend (SetBackend) and resets the runtime's state; the
    // destructor uninstalls it.
    HeadlessBackend();
    ~HeadlessBackend() override;
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    // --- The script
    // Adds a step; steps run one per wait, in order.
    HeadlessBackend& then(HeadlessStep step);
    // Asked for input when no step is left; returns false when it has nothing
    // more to do (it may act and return true).
    void set_script(std::function<bool(HeadlessBackend&)> script);
    void set_when_script_ends(WhenScriptEnds choice) { when_ends_ = choice; }
    std::size_t steps_left() const { return steps_.size(); }

    // --- Actions (on the innermost window; they queue input at once)
    // Replaces the focused control's text with `text`, as typing over its
    // whole selection does (the control focused when the runtime takes this
    // input, after the actions queued before it; a control that takes no
    // text ignores it).
    void type(std::string_view text);
    // A key by name ("Enter", "Shift+Tab", "Down", "a") or by code.
    void press(std::string_view key_name);
    void press(int key_code);
    void click(const ControlRef& control);
    // Chooses the item whose text is `item_text` (blanks around it and case
    // do not matter).
    void choose(const ControlRef& control, std::string_view item_text);
    void step(const ControlRef& control, SpinDirection direction);
    // The mouse enters / leaves a control (leave(): the one last hovered).
    void hover(const ControlRef& control);
    void leave();
    void leave(const ControlRef& control);
    // The close box of the innermost window.
    void close();
    // The user resizes (client size, dialog units), maximizes or restores the
    // innermost window. A display gives a maximized window the screen's size:
    // follow maximize() with resize() to stand for that.
    void resize(int width, int height);
    void maximize(bool on = true);
    // The part of the screen that windows may take (Backend::available_area),
    // in dialog units, the same for every window; none at first (placements
    // are then restored as they are).
    void set_available_area(std::optional<Rect> area) { area_ = area; }
    // Moves the virtual clock on; timers that fall due fire.
    void advance_time(std::int64_t milliseconds);
    // Moves the virtual clock to the next timer the runtime waits for.
    void wait_for_timer();
    // The answer of the next message box (default: its default button).
    void answer_next_message(int button);

    // --- The screen (innermost window unless a window is named)
    const ScreenWindow* screen() const;
    const ScreenWindow* screen(const Window& window) const;
    std::vector<const ScreenWindow*> screens() const; // outermost first
    int control(std::string_view name) const;        // number in the innermost window; 0 none
    const ScreenControl& control_on_screen(const ControlRef& control) const;
    std::string text(const ControlRef& control) const;
    bool enabled(const ControlRef& control) const;
    bool visible(const ControlRef& control) const;
    bool checked(const ControlRef& control) const;
    int focus() const;              // focused control of the innermost window
    std::string focus_name() const;
    std::pair<int, int> selection() const;
    std::string title() const;
    Cursor cursor() const { return cursor_; }
    const std::vector<unsigned>& beeps() const { return beeps_; }
    // The controls flashed (Backend::flash_control), by name, in order.
    const std::vector<std::string>& flashes() const { return flashes_; }
    const std::vector<ShownMessage>& messages() const { return messages_; }
    // Keys the runtime handed back to a widget: (control, key code).
    const std::vector<std::pair<int, int>>& delivered_keys() const { return delivered_; }
    std::int64_t now() const { return now_; }
    // A text picture of the innermost window (or of every window).
    std::string dump() const;
    std::string dump_all() const;

    // --- Backend
    void open_window(Window& window) override;
    void close_window(Window& window) override;
    void update_window(Window& window, const WindowChanges& changes) override;
    void deliver_key(Window& window, int control, int key_code,
                     const std::optional<std::string>& typed_text) override;
    WaitResult wait_for_input(std::optional<std::int64_t> deadline_ms) override;
    std::int64_t now_ms() override { return now_; }
    void beep(unsigned beep_type) override { beeps_.push_back(beep_type); }
    void flash_control(Window& window, int control) override;
    int message_box(const MessageBoxRequest& request) override;
    void set_cursor(Cursor cursor) override { cursor_ = cursor; }
    std::optional<Rect> available_area(const Window&, std::optional<Point>) override { return area_; }

private:
    Window& innermost() const;
    ScreenWindow* find(const Window& window);
    int resolve(const ControlRef& control) const;

    std::deque<HeadlessStep> steps_;
    std::function<bool(HeadlessBackend&)> script_;
    WhenScriptEnds when_ends_ = WhenScriptEnds::CloseWindows;
    std::vector<ScreenWindow> windows_;
    std::int64_t now_ = 0;
    std::optional<std::int64_t> deadline_;
    Cursor cursor_ = Cursor::Default;
    std::optional<Rect> area_;
    std::vector<unsigned> beeps_;
    std::vector<std::string> flashes_;
    std::vector<ShownMessage> messages_;
    std::deque<int> answers_;
    std::vector<std::pair<int, int>> delivered_;
    int hovered_ = 0;
    int idle_timer_runs_ = 0;
    const Window* closing_ = nullptr;
    int close_presses_ = 0;
};

} // namespace rt
