/*
 * Carries out parsed actions against the runtime's windows through a Session, writing one text
 * line per reported value to the output stream. A display backend calls RunUntilInput each time
 * the program would wait. It first prints new message boxes, then runs actions from next_ until
 * one gives input, a wait finds a timer pending, an await finds its control unfocused, or the list
 * ends. Actions that only read state run at once, in the same call. An error from an action is
 * rethrown as a ScriptFailure that carries that action's script line.
 */
#include "tools/calc-driver/runner.h"
#include "platform/base/text.h"

#include <cctype>
#include <chrono>
#include <utility>

#include "platform/shell/shell.h"
#include "platform/runtime/runtime.h"
#include "platform/table/view.h"
#include "report/table/rptmem.h"

namespace calcdriver {

namespace {

// Caps how often one "wait" may return LetTimeRun in a row; after that many rounds the wait ends
// even with a timer still pending, so a timer that keeps rearming cannot hold the script forever.
constexpr int kMostWaitRounds = 100000;

// One line of output per value: line breaks and tabs are written as \r \n \t.
std::string OneLine(std::string_view text)
{
    std::string out;
    // A caption "Bad\nvalue" is written with a literal backslash and n, so each record stays on
    // one line and its tab-separated fields stay apart.
    for (char ch : text) {
        if (ch == '\r') out += "\\r";
        else if (ch == '\n') out += "\\n";
        else if (ch == '\t') out += "\\t";
        else out += ch;
    }
    return out;
}

// Any other code, including MessageShown's default answer of 0, prints as "none".
const char* ButtonName(int button)
{
    switch (button) {
    case rt::BUTTON_OK: return "OK";
    case rt::BUTTON_YES: return "Yes";
    case rt::BUTTON_NO: return "No";
    case rt::BUTTON_ABORT: return "Abort";
    case rt::BUTTON_RETRY: return "Retry";
    case rt::BUTTON_IGNORE: return "Ignore";
    case rt::BUTTON_CANCEL: return "Cancel";
    case rt::BUTTON_HELP: return "Help";
    default: return "none";
    }
}

// The std::runtime_error thrown here reaches RunUntilInput, which rethrows it as a ScriptFailure
// with the current action's line.
rt::Window& Innermost()
{
    rt::Window* window = rt::ActiveWindow();
    if (!window) throw std::runtime_error("no window is open");
    return *window;
}

// A control number of 0 means the window has no control of that name.
int Resolve(rt::Window& window, const std::string& name)
{
    int number = window.control_number(name);
    if (number == 0) throw std::runtime_error("no control " + name + " in window " + WindowLabel(window));
    return number;
}

// A field of the report table as the dump shows it: a text without its
// trailing blanks, an amount as plain decimal text.
template <std::size_t N>
std::string FieldText(const rt::FixedString<N>& text)
{
    return text.trimmed();
}
std::string FieldText(const rt::Money13& amount) { return amount.to_plain_string(); }

} // namespace

// A title "Main Menu" gives "Main_Menu"; with no name and an empty title the label is "window".
std::string WindowLabel(const rt::Window& window)
{
    if (!window.description().name.empty()) return window.description().name;
    std::string label = window.state().title;
    for (char& ch : label) {
        if (ch == ' ' || ch == '\t') ch = '_';
    }
    return label.empty() ? "window" : label;
}

ScriptRunner::ScriptRunner(std::vector<Action> actions, Session& session, std::ostream& out)
    : actions_(std::move(actions)), session_(session), out_(out)
{
}

void ScriptRunner::ReportMessages()
{
    const std::vector<MessageShown> shown = session_.messages();
    // messages() returns every box shown so far, so messages_reported_ marks where the unprinted
    // ones begin; with none new, nothing is written or flushed.
    if (messages_reported_ >= shown.size()) return;
    for (; messages_reported_ < shown.size(); ++messages_reported_) {
        const MessageShown& m = shown[messages_reported_];
        out_ << "message " << OneLine(m.request.caption) << '\t' << OneLine(m.request.text) << '\t'
             << ButtonName(m.answer) << '\n';
    }
    out_.flush();
}

RunResult ScriptRunner::RunUntilInput()
{
    ReportMessages();
    while (!finished()) {
        const Action& action = actions_[next_];
        bool gave_input = false;
        try {
            if (action.kind == ActionKind::Wait) {
                // Returning without advancing next_ makes the next call retry this same wait;
                // wait_rounds_ counts those retries.
                if (wait_rounds_ < kMostWaitRounds && session_.timer_pending()) {
                    ++wait_rounds_;
                    return RunResult::LetTimeRun;
                }
                // Reset so the next wait gets its own full allowance of rounds.
                wait_rounds_ = 0;
                // The openers started by the contact links count as the
                // program's work too.
                rt::WaitForShellOpeners(std::chrono::seconds(10));
            } else if (action.kind == ActionKind::Await) {
                // The input may open or close windows meanwhile: while the
                // innermost window has no such control, the wait goes on.
                rt::Window& window = Innermost();
                const int control = window.control_number(action.control);
                // next_ stays put, so each later call checks again until the named control exists
                // in the innermost window and has the focus.
                if (control == 0 || window.state().focus != control) return RunResult::AwaitInput;
            } else {
                gave_input = Perform(action);
            }
        } catch (const ScriptFailure&) {
            // A ScriptFailure already carries its own line and passes through unchanged; any other
            // exception gets this action's line.
            throw;
        } catch (const std::exception& e) {
            throw ScriptFailure(action.line, e.what());
        }
        // Reached only when the action did not throw or return early, so a failed, waiting or
        // awaiting action stays the next one.
        ++next_;
        // Stops after input so the program handles it before the next action; actions that gave no
        // input continue the loop.
        if (gave_input) return RunResult::Input;
    }
    out_.flush();
    return RunResult::Ended;
}

// The first switch handles actions that need no control or resolve their own; every other kind
// falls through to the second switch, which resolves action.control in the innermost window.
// Returns true when the program got input.
bool ScriptRunner::Perform(const Action& action)
{
    switch (action.kind) {
    case ActionKind::Dump: Dump(); return false;
    case ActionKind::RptMem: DumpReportTable(); return false;
    case ActionKind::Shot: Shot(action.text); return false;
    case ActionKind::Get: {
        rt::Window& window = Innermost();
        int control = Resolve(window, action.control);
        out_ << WindowLabel(window) << ' ' << action.control << ' ' << action.text << '\t'
             << OneLine(window.get(control, action.property).text()) << '\n';
        return false;
    }
    case ActionKind::Type: {
        // Everything before has been handled, so the focus is where the
        // text will go.
        rt::Window& window = Innermost();
        const int focus = window.state().focus;
        // Checked here so a misplaced "type" fails at its script line, with the control's name,
        // before any key is sent.
        if (focus == 0) throw std::runtime_error("type: no control has the focus");
        if (!rt::IsEditable(window.control_description(focus).kind) || window.control(focus).read_only)
            throw std::runtime_error("type: " + window.control_description(focus).name + " takes no text");
        session_.type(action.text);
        return true;
    }
    case ActionKind::Key: session_.key(action.key); return true;
    case ActionKind::Burst:
        // Called only for its throw, so a burst with no open window fails before any key is sent.
        Innermost();
        session_.burst(action.burst);
        return true;
    case ActionKind::Close: rt::input::close_box(Innermost()); return true;
    case ActionKind::Wait:
    case ActionKind::Await: return false;
    case ActionKind::Where: {
        rt::Window& window = Innermost();
        int rect[4] = {};
        std::string error;
        if (!session_.screen_rect(window, Resolve(window, action.control), rect, error))
            throw std::runtime_error("where: " + error);
        out_ << "where " << action.control << '\t' << rect[0] << ' ' << rect[1] << ' ' << rect[2] << ' ' << rect[3]
             << '\n';
        out_.flush();
        return false;
    }
    default: break;
    }

    rt::Window& window = Innermost();
    int control = Resolve(window, action.control);
    switch (action.kind) {
    case ActionKind::Click: rt::input::click(window, control); break;
    case ActionKind::Focus: rt::input::focus(window, control); break;
    case ActionKind::Hover: rt::input::mouse_in(window, control); break;
    case ActionKind::Leave: rt::input::mouse_out(window, control); break;
    case ActionKind::Step: rt::input::spin(window, control, action.direction); break;
    case ActionKind::Choose: {
        // Items are matched case-insensitively with blanks trimmed, and the first match wins;
        // choose takes a 1-based number, so a match at index 2 is chosen as item 3.
        const std::vector<rt::ListItem>& items = window.control(control).items;
        const std::string wanted = rt::LowerCase(rt::TrimBlanks(action.text));
        std::size_t item = 0;
        while (item < items.size() && rt::LowerCase(rt::TrimBlanks(items[item].text)) != wanted) ++item;
        if (item == items.size()) throw std::runtime_error("no item \"" + action.text + "\" in " + action.control);
        rt::input::choose(window, control, static_cast<int>(item + 1));
        break;
    }
    default: break;
    }
    return true;
}

void ScriptRunner::Dump()
{
    // Writes every open window's controls, numbered 1 to control_count, then the active window's
    // focus ("-" when none), the cursor, and the beep and flash counts.
    for (rt::Window* window : rt::OpenWindows()) {
        const std::string label = WindowLabel(*window);
        for (int c = 1; c <= window->control_count(); ++c) {
            out_ << label << ' ' << window->control_description(c).name << '\t' << OneLine(window->control(c).text)
                 << '\n';
        }
    }
    if (rt::Window* active = rt::ActiveWindow()) {
        const int focus = active->state().focus;
        out_ << "focus " << WindowLabel(*active) << ' '
             << (focus > 0 ? active->control_description(focus).name : std::string("-")) << '\n';
    }
    out_ << "cursor " << (rt::CurrentCursor() == rt::Cursor::Hand ? "Hand" : "Default") << '\n';
    out_ << "beeps " << session_.beeps() << '\n';
    out_ << "flashes " << session_.flashes() << '\n';
    out_.flush();
}

// Reads the report table through a view of the calling thread's instance,
// in insertion order.
void ScriptRunner::DumpReportTable()
{
    using quorva::RptMemBuffer;
    // Opens a view on the report table bound to its instance; set() precedes the next() loop, and
    // each record is read from RptMemBuffer after a successful next().
    rt::View view(quorva::RPTMEM, {});
    view.bind(quorva::RptMemFileInstance());
    if (!view.open()) throw std::runtime_error("the report table RPTMEM is not open");
    view.set();
    int count = 0;
    while (view.next()) {
        const quorva::RptMemRecord& r = RptMemBuffer;
        out_ << "RPTMEM\tTAXYEAR=" << r.TAXYEAR;
// Each report field adds a tab and NAME=value, with the value formatted by the FieldText overload
// for its type.
#define QV_RPTMEM_DUMP_FIELD(name, type) out_ << "\t" #name "=" << FieldText(r.name);
        QV_RPTMEM_REPORT_FIELDS(QV_RPTMEM_DUMP_FIELD)
#undef QV_RPTMEM_DUMP_FIELD
        out_ << '\n';
        ++count;
    }
    view.close();
    // The count line follows the records, so an empty table still produces a line reading 0.
    out_ << "RPTMEM records " << count << '\n';
    out_.flush();
}

// The first window is saved to the path as given; each later one gets "-N" before the last dot, or
// at the end when there is none: with "shot.png" and three windows, shot.png, shot-2.png and
// shot-3.png.
void ScriptRunner::Shot(const std::string& path)
{
    std::vector<rt::Window*> windows = rt::OpenWindows();
    for (std::size_t i = 0; i < windows.size(); ++i) {
        std::string file = path;
        if (i > 0) {
            std::size_t dot = path.rfind('.');
            std::string suffix = "-" + std::to_string(i + 1);
            file = dot == std::string::npos ? path + suffix : path.substr(0, dot) + suffix + path.substr(dot);
        }
        std::string error;
        if (!session_.screenshot(*windows[i], file, error)) throw std::runtime_error("shot " + file + ": " + error);
    }
}

} // namespace calcdriver
