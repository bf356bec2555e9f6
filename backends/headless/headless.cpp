/*
 * Stands in for a display in tests. It keeps its own copy of each open window and its controls,
 * taken in open_window and patched in update_window, so the inspection methods read what was last
 * handed to the backend rather than the runtime's live state. Test actions look up controls in the
 * active window and queue runtime input on it; a lookup that fails throws HeadlessActionError.
 * Each time the runtime waits for input, wait_for_input runs the next queued step, then asks the
 * script, then lets due timers run, and finally presses the close box. The virtual clock now_
 * moves only through advance_time, wait_for_timer, or those idle timer runs.
 */
#include "backends/headless/headless.h"
#include "platform/base/text.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "platform/runtime/runtime.h"

namespace rt {

namespace {

// Kind names used by DumpWindow; a kind not listed here prints as "control".
const char* KindName(ControlKind kind)
{
    switch (kind) {
    case ControlKind::String: return "string";
    case ControlKind::Image: return "image";
    case ControlKind::Region: return "region";
    case ControlKind::Line: return "line";
    case ControlKind::Box: return "box";
    case ControlKind::Entry: return "entry";
    case ControlKind::Button: return "button";
    case ControlKind::Prompt: return "prompt";
    case ControlKind::Option: return "option";
    case ControlKind::Check: return "check";
    case ControlKind::Group: return "group";
    case ControlKind::List: return "list";
    case ControlKind::Combo: return "combo";
    case ControlKind::Spin: return "spin";
    case ControlKind::Text: return "text";
    case ControlKind::Radio: return "radio";
    case ControlKind::DropList: return "droplist";
    case ControlKind::DropCombo: return "dropcombo";
    case ControlKind::Progress: return "progress";
    case ControlKind::Panel: return "panel";
    case ControlKind::RichText: return "richtext";
    }
    return "control";
}

} // namespace

// A numbered reference is checked against 1..control_count, so with 5 controls #7 gives 0; a named
// one is left to the window's name lookup.
int ControlRef::resolve(const Window& window) const
{
    if (name_.empty()) return number_ >= 1 && number_ <= window.control_count() ? number_ : 0;
    return window.control_number(name_);
}

// Gives "#3" for number 3 and the name otherwise; it is used only in error messages.
std::string ControlRef::describe() const { return name_.empty() ? "#" + std::to_string(number_) : name_; }

HeadlessBackend::HeadlessBackend()
{
    // The runtime is reset before this backend is installed.
    ResetRuntime();
    SetBackend(this);
}

HeadlessBackend::~HeadlessBackend()
{
    // Uninstalls only while still current, so a backend installed after this one stays installed.
    if (CurrentBackend() == this) SetBackend(nullptr);
}

HeadlessBackend& HeadlessBackend::then(HeadlessStep step)
{
    // Returns *this so that then() calls can be chained.
    steps_.push_back(std::move(step));
    return *this;
}

void HeadlessBackend::set_script(std::function<bool(HeadlessBackend&)> script) { script_ = std::move(script); }

// ---------------------------------------------------------------------------
// Actions

Window& HeadlessBackend::innermost() const
{
    Window* w = ActiveWindow();
    // Every action and every control lookup goes through here, so each one needs an open window.
    if (!w) throw HeadlessActionError("no window is open");
    return *w;
}

int HeadlessBackend::resolve(const ControlRef& control) const
{
    int number = control.resolve(innermost());
    // The window title goes into the message so a failing test shows where the lookup ran.
    if (number == 0)
        throw HeadlessActionError("no control " + control.describe() + " in window \"" +
                                  innermost().state().title + "\"");
    return number;
}

ScreenWindow* HeadlessBackend::find(const Window& window)
{
    // Linear search by pointer; nullptr for a window that open_window never recorded.
    for (ScreenWindow& s : windows_)
        if (s.window == &window) return &s;
    return nullptr;
}

void HeadlessBackend::type(std::string_view text)
{
    // Taken by the runtime in order with the other queued input, so it goes
    // to whatever control has the focus by then.
    input::text_edited(innermost(), 0, text);
}

void HeadlessBackend::press(std::string_view key_name)
{
    std::optional<int> code = KeyCodeFromName(key_name);
    // An unknown key name throws before any input is queued.
    if (!code) throw HeadlessActionError("unknown key \"" + std::string(key_name) + "\"");
    press(*code);
}

void HeadlessBackend::press(int key_code) { input::key(innermost(), key_code); }

void HeadlessBackend::click(const ControlRef& control) { input::click(innermost(), resolve(control)); }

void HeadlessBackend::choose(const ControlRef& control, std::string_view item_text)
{
    Window& w = innermost();
    int number = resolve(control);
    const std::vector<ListItem>& items = w.control(number).items;
    // Both sides are trimmed and lower-cased, and the first match wins; the item goes to the
    // runtime 1-based, so the third item (i = 2) is sent as 3.
    std::string wanted = rt::LowerCase(rt::TrimBlanks(item_text));
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (rt::LowerCase(rt::TrimBlanks(items[i].text)) == wanted) {
            input::choose(w, number, static_cast<int>(i + 1));
            return;
        }
    }
    throw HeadlessActionError("no item \"" + std::string(item_text) + "\" in " + control.describe());
}

void HeadlessBackend::step(const ControlRef& control, SpinDirection direction)
{
    input::spin(innermost(), resolve(control), direction);
}

void HeadlessBackend::hover(const ControlRef& control)
{
    int number = resolve(control);
    input::mouse_in(innermost(), number);
    // Remembered so that leave() without an argument knows which control to leave.
    hovered_ = number;
}

void HeadlessBackend::leave()
{
    // Does nothing when no control is hovered.
    if (hovered_ == 0) return;
    input::mouse_out(innermost(), hovered_);
    hovered_ = 0;
}

void HeadlessBackend::leave(const ControlRef& control)
{
    int number = resolve(control);
    input::mouse_out(innermost(), number);
    // Clears the remembered control only when it is the one left.
    if (hovered_ == number) hovered_ = 0;
}

void HeadlessBackend::close() { input::close_box(innermost()); }

void HeadlessBackend::resize(int width, int height) { input::resized(innermost(), width, height); }

void HeadlessBackend::maximize(bool on) { input::maximized(innermost(), on); }

void HeadlessBackend::advance_time(std::int64_t milliseconds)
{
    // Zero and negative amounts are ignored, so the clock never goes back.
    if (milliseconds > 0) now_ += milliseconds;
}

void HeadlessBackend::wait_for_timer()
{
    // Jumps to the deadline given in the last wait_for_input, and only forward; with no deadline
    // the clock stays put.
    if (deadline_ && *deadline_ > now_) now_ = *deadline_;
}

// Answers are used first in, first out by message_box.
void HeadlessBackend::answer_next_message(int button) { answers_.push_back(button); }

// ---------------------------------------------------------------------------
// The screen

const ScreenWindow* HeadlessBackend::screen() const
{
    Window* w = ActiveWindow();
    // nullptr when no window is active or the active one was never opened here.
    return w ? screen(*w) : nullptr;
}

const ScreenWindow* HeadlessBackend::screen(const Window& window) const
{
    for (const ScreenWindow& s : windows_)
        if (s.window == &window) return &s;
    return nullptr;
}

std::vector<const ScreenWindow*> HeadlessBackend::screens() const
{
    std::vector<const ScreenWindow*> out;
    // The order is the order of open_window calls; reopening a window moves it to the end.
    for (const ScreenWindow& s : windows_) out.push_back(&s);
    return out;
}

int HeadlessBackend::control(std::string_view name) const
{
    Window* w = ActiveWindow();
    // 0 when no window is open.
    return w ? w->control_number(name) : 0;
}

const ScreenControl& HeadlessBackend::control_on_screen(const ControlRef& control) const
{
    int number = resolve(control);
    const ScreenWindow* s = screen();
    if (!s) throw HeadlessActionError("the innermost window is not on the screen");
    // The number comes from the runtime's window while the list comes from the copy, so control n
    // is read at index n - 1.
    return s->controls[static_cast<std::size_t>(number - 1)];
}

std::string HeadlessBackend::text(const ControlRef& control) const { return control_on_screen(control).state.text; }
bool HeadlessBackend::enabled(const ControlRef& control) const { return control_on_screen(control).state.enabled; }
bool HeadlessBackend::visible(const ControlRef& control) const { return control_on_screen(control).state.visible; }
bool HeadlessBackend::checked(const ControlRef& control) const { return control_on_screen(control).state.checked; }

int HeadlessBackend::focus() const
{
    const ScreenWindow* s = screen();
    return s ? s->state.focus : 0;
}

std::string HeadlessBackend::focus_name() const
{
    const ScreenWindow* s = screen();
    // Focus 0 means no control has the focus, which gives an empty name.
    if (!s || s->state.focus == 0) return {};
    return s->controls[static_cast<std::size_t>(s->state.focus - 1)].name;
}

std::pair<int, int> HeadlessBackend::selection() const
{
    const ScreenWindow* s = screen();
    // (0, 0) when there is no screen.
    return s ? std::pair{s->state.selection_start, s->state.selection_end} : std::pair{0, 0};
}

std::string HeadlessBackend::title() const
{
    const ScreenWindow* s = screen();
    return s ? s->state.title : std::string();
}

namespace {

// Writes one header line, then one line per visible control that is not a panel, line, box, image
// or region, for example `  3 ?OK button "OK" <focus>`.
void DumpWindow(std::ostringstream& out, const ScreenWindow& s)
{
    out << "window \"" << s.state.title << "\" " << s.state.width << "x" << s.state.height;
    if (s.state.maximized) out << " maximized";
    out << "\n";
    for (const ScreenControl& c : s.controls) {
        if (!c.state.visible) continue;
        ControlKind k = c.kind;
        if (k == ControlKind::Panel || k == ControlKind::Line || k == ControlKind::Box || k == ControlKind::Image ||
            k == ControlKind::Region)
            continue;
        out << "  " << c.number << " " << c.name << " " << KindName(k) << " \"" << c.state.text << "\"";
        // Check boxes and radios add on/off, and progress bars add their value.
        if (k == ControlKind::Check || k == ControlKind::Radio) out << (c.state.checked ? " on" : " off");
        if (k == ControlKind::Progress) out << " " << c.state.progress;
        if (!c.state.enabled) out << " disabled";
        if (c.number == s.state.focus) out << " <focus>";
        out << "\n";
    }
}

} // namespace

std::string HeadlessBackend::dump() const
{
    std::ostringstream out;
    if (const ScreenWindow* s = screen()) DumpWindow(out, *s);
    return out.str();
}

std::string HeadlessBackend::dump_all() const
{
    std::ostringstream out;
    // Every recorded window, in the order they were opened.
    for (const ScreenWindow& s : windows_) DumpWindow(out, s);
    return out.str();
}

// ---------------------------------------------------------------------------
// Backend

void HeadlessBackend::open_window(Window& window)
{
    // Copies the window state and each control's name, kind and state, with control c at index c -
    // 1.
    ScreenWindow s;
    s.window = &window;
    s.state = window.state();
    for (int c = 1; c <= window.control_count(); ++c) {
        const ControlDescription& d = window.control_description(c);
        s.controls.push_back({c, d.name, d.kind, window.control(c)});
    }
    // Removes any earlier copy of the same window first, so reopening replaces it instead of
    // adding a duplicate.
    std::erase_if(windows_, [&window](const ScreenWindow& w) { return w.window == &window; });
    windows_.push_back(std::move(s));
}

void HeadlessBackend::close_window(Window& window)
{
    std::erase_if(windows_, [&window](const ScreenWindow& w) { return w.window == &window; });
    // Cleared whichever window closes.
    hovered_ = 0;
}

void HeadlessBackend::update_window(Window& window, const WindowChanges& changes)
{
    ScreenWindow* s = find(window);
    if (!s) return;
    // A title is copied only when the title flag is set.
    if (changes.window & ChangedTitle) s->state.title = window.state().title;
    // Placement or focus changes copy the whole state but keep the title already shown, so a new
    // title without ChangedTitle stays hidden.
    if (changes.window & (ChangedPlacement | ChangedFocus)) {
        std::string title = s->state.title;
        s->state = window.state();
        s->state.title = title;
    }
    for (const auto& [number, what] : changes.controls) {
        // Only the parts flagged for each changed control are copied; the number is used as index
        // number - 1 without a bounds check.
        ControlState& shown = s->controls[static_cast<std::size_t>(number - 1)].state;
        const ControlState& now = window.control(number);
        if (what & ChangedText) shown.text = now.text;
        if (what & ChangedState) {
            shown.enabled = now.enabled;
            shown.visible = now.visible;
            shown.read_only = now.read_only;
            shown.checked = now.checked;
            shown.chosen = now.chosen;
            shown.progress = now.progress;
            shown.progress_low = now.progress_low;
            shown.progress_high = now.progress_high;
        }
        if (what & ChangedGeometry) shown.at = now.at;
        if (what & ChangedItems) shown.items = now.items;
        if (what & ChangedTooltip) shown.tooltip = now.tooltip;
    }
}

void HeadlessBackend::flash_control(Window& window, int control)
{
    // Recorded by name, in order.
    flashes_.push_back(window.control_description(control).name);
}

void HeadlessBackend::deliver_key(Window& window, int control, int key_code,
                                  const std::optional<std::string>& typed_text)
{
    // Every key is recorded, including keys that end up changing no text.
    delivered_.emplace_back(control, key_code);
    ScreenWindow* s = find(window);
    // A window with no copy, or control 0, gets the key recorded and nothing more.
    if (!s || control == 0) return;
    const ControlDescription& d = window.control_description(control);
    const ControlState& now = window.control(control);
    // Only an editable, writable and enabled control changes text.
    if (!IsEditable(d.kind) || now.read_only || !now.enabled) return;
    // The widget's text and selection are the runtime's (it has seen every
    // edit); a selection start..end with end < start is a caret before start.
    std::string text = now.text;
    int length = static_cast<int>(text.size());
    int start = window.state().selection_start;
    int end = window.state().selection_end;
    // A selection of (0, 0) is taken as a caret after the end: for "abc" that is start 4, end 3.
    if (start == 0 && end == 0) {
        start = length + 1;
        end = length;
    }
    // Clamping keeps start in 1..length+1 and end in start-1..length; end < start means nothing is
    // selected.
    start = std::clamp(start, 1, length + 1);
    end = std::clamp(end, start - 1, length);
    std::string insert;
    int key = VirtualKeyOf(key_code);
    bool multi_line = (d.kind == ControlKind::Text && !d.single_line) || d.kind == ControlKind::RichText;
    // Typed text is used first; a key's own character only when no typed text came; Enter gives a
    // newline only in multi-line controls, with Shift as the only modifier allowed.
    if (typed_text && IsTypedText(*typed_text)) {
        insert = *typed_text;
    } else if (std::optional<char> ch = CharacterOfKey(key_code); ch && !typed_text) {
        insert = std::string(1, *ch);
    } else if (key == EnterKey && multi_line && (key_code & ~ShiftModifier) == EnterKey) {
        insert = "\n";
    } else if (key_code == BackspaceKey) {
        // "abc" with the caret at 3 (start 3, end 2) becomes start 2, and the substrings below
        // give "ac".
        if (end < start && start > 1) --start; // nothing selected: the character before the caret
    } else if (key_code == DeleteKey) {
        // "abc" with the caret at 2 (start 2, end 1) sets end to 2, which removes "b" and gives
        // "ac".
        if (end < start && start <= length) end = start;
    } else {
        return; // cursor movement and the like change no text here
    }
    // The 1-based characters start..end are replaced: typing "x" over a selection of 1..3 in "abc"
    // gives "x" with the caret at 2.
    std::string updated = text.substr(0, static_cast<std::size_t>(start - 1)) + insert +
                          text.substr(static_cast<std::size_t>(end));
    int caret = start + static_cast<int>(insert.size());
    ScreenControl& shown = s->controls[static_cast<std::size_t>(control - 1)];
    shown.state.text = updated;
    // The new caret is stored in the start, end-1 form.
    s->state.selection_start = caret;
    s->state.selection_end = caret - 1;
    // The runtime hears of the text only when it changed, but it always hears of the new
    // selection.
    if (updated != text) input::text_edited(window, control, updated);
    input::selection_changed(window, control, caret, caret - 1);
}

WaitResult HeadlessBackend::wait_for_input(std::optional<std::int64_t> deadline_ms)
{
    // Kept so that wait_for_timer knows where to jump.
    deadline_ = deadline_ms;
    // A deadline that has passed is reported before any step runs.
    if (deadline_ms && now_ >= *deadline_ms) return WaitResult::Timeout;
    if (!steps_.empty()) {
        HeadlessStep step = std::move(steps_.front());
        steps_.pop_front();
        // Any scripted input restarts the idle timer limit and the close-press count.
        idle_timer_runs_ = 0;
        closing_ = nullptr;
        step(*this);
        return WaitResult::Input;
    }
    if (script_ && script_(*this)) {
        idle_timer_runs_ = 0;
        closing_ = nullptr;
        return WaitResult::Input;
    }
    // The script has ended: let due timers run, then close the windows.
    constexpr int kMostIdleTimerRuns = 100000;
    // With the script done, each wait that has a deadline jumps the clock to it, at most 100000
    // times in a row, so timers that keep rescheduling cannot loop forever.
    if (deadline_ms && idle_timer_runs_ < kMostIdleTimerRuns) {
        ++idle_timer_runs_;
        now_ = std::max(now_, *deadline_ms);
        return WaitResult::Timeout;
    }
    Window* w = ActiveWindow();
    // With the Throw choice, or with no window left, the run ends by throwing.
    if (when_ends_ == WhenScriptEnds::Throw || !w)
        throw HeadlessScriptEnded("the script has ended while a window waits for input");
    // Repeated presses on the same window are counted, and a fourth one throws; a different window
    // starts again at 1.
    if (closing_ == w) {
        if (++close_presses_ > 3)
            throw HeadlessHang("window \"" + w->state().title + "\" does not close when the script has ended");
    } else {
        closing_ = w;
        close_presses_ = 1;
    }
    input::close_box(*w);
    return WaitResult::Input;
}

int HeadlessBackend::message_box(const MessageBoxRequest& request)
{
    // Uses the default button unless an answer is queued; every box is recorded along with its
    // answer.
    int answer = request.default_button;
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    messages_.push_back({request, answer});
    return answer;
}

} // namespace rt
