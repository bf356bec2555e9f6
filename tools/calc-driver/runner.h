#pragma once
// Runs a parsed script against the program's windows, one action each time
// the runtime waits for input. Actions that give the program no input (dump,
// get, rptmem, shot) run at once, together with the next one that does.

#include <cstddef>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/backend.h"
#include "platform/runtime/window.h"
#include "tools/calc-driver/script.h"

namespace calcdriver {

// A script line that could not be carried out.
struct ScriptFailure : std::runtime_error {
    ScriptFailure(int line_number, const std::string& message)
        : std::runtime_error(message), line(line_number)
    {
    }
    int line;
};

// A message box the program showed, and the button that answered it.
struct MessageShown {
    rt::MessageBoxRequest request;
    int answer = 0;
};

// How the driver's input reaches the program: the parts that differ between
// display backends.
class Session {
public:
    virtual ~Session() = default;
    // Replaces the focused control's text.
    virtual void type(std::string_view text) = 0;
    virtual void key(int key_code) = 0;
    // Puts all these keys into the program's input before it handles any.
    virtual void burst(const std::vector<BurstKey>& keys) = 0;
    // For "wait": true while a timer of the windows is pending (a headless
    // session moves its clock to it first), false when none is.
    virtual bool timer_pending() = 0;
    // Writes a PNG of `window`; false (with a reason) when it cannot.
    virtual bool screenshot(rt::Window& window, const std::string& path, std::string& error) = 0;
    // Where a control is in `window` (pixels from the inside top left
    // corner): x, y, width, height; false (with a reason) when the session
    // cannot tell.
    virtual bool screen_rect(rt::Window& window, int control, int (&rect)[4], std::string& error) = 0;
    // The beeps so far.
    virtual int beeps() const = 0;
    // The controls flashed so far (the visual bell of a refused entry).
    virtual int flashes() const = 0;
    // The message boxes shown so far, in order. Nobody sits in front of
    // them: each is answered with its default button.
    virtual std::vector<MessageShown> messages() const = 0;
};

enum class RunResult {
    Input,       // an action gave the program input
    LetTimeRun,  // "wait": let the runtime wait for its pending timer
    AwaitInput,  // "await": let the runtime wait for input from outside
    Ended,       // the script has ended
};

class ScriptRunner {
public:
    ScriptRunner(std::vector<Action> actions, Session& session, std::ostream& out);

    // Runs actions until one has given the program input, a "wait" finds a
    // timer pending, an "await" finds its control without the focus, or the
    // script has ended. Throws ScriptFailure for a line
    // that cannot be carried out.
    RunResult RunUntilInput();
    bool finished() const { return next_ >= actions_.size(); }
    // Prints the message boxes shown since the last call, one line each:
    // "message CAPTION<tab>TEXT<tab>ANSWER" (ANSWER: OK, Yes, No, Abort,
    // Retry, Ignore, Cancel or Help). RunUntilInput calls it first, so a box
    // is printed before the next action runs.
    void ReportMessages();
    // The line of the next action (0 when finished).
    int next_line() const { return finished() ? 0 : actions_[next_].line; }

private:
    bool Perform(const Action& action); // true when it gave input
    void Dump();
    void DumpReportTable();
    void Shot(const std::string& path);

    std::vector<Action> actions_;
    std::size_t next_ = 0;
    std::size_t messages_reported_ = 0;
    int wait_rounds_ = 0;
    Session& session_;
    std::ostream& out_;
};

// The name a dump shows for a window: its own name, or else its title with
// blanks turned into '_'.
std::string WindowLabel(const rt::Window& window);

} // namespace calcdriver
