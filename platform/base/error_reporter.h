#pragma once
// The program's error reporter (ErrorReporter): keeps, per thread, a stack of
// the names of the running window procedures, and shows failures with the
// current name in place of "%Procedure" in their texts.
// It does not decide how a message is shown: the runtime installs a sink
// (the message box); without one, messages go to standard error.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

enum class Track { Enter, Leave };

struct ReportedError {
    std::string title;
    std::string text; // "%Procedure" already replaced
};

class ErrorReporter {
public:
    using Sink = std::function<void(const ReportedError&)>;

    // ErrorReporterSetup: prepares the reporter for use.
    void setup();
    bool is_setup() const { return setup_; }

    // ErrorReporterTrackProcedure: Enter pushes a procedure name on the
    // calling thread's stack; Leave removes the newest entry.
    void track_procedure(std::string_view name, Track how);
    // The calling thread's current procedure name ("" when none).
    std::string current_procedure() const;
    // The calling thread's whole stack, oldest first.
    std::vector<std::string> procedure_stack() const;

    // Shows a failure: "%Procedure" in title and text becomes the current name.
    void report(std::string_view title, std::string_view text);

    void set_sink(Sink sink);
    // Everything reported so far (newest last), for tests and diagnostics.
    std::vector<ReportedError> history() const;
    void clear_history();

private:
    bool setup_ = false;
    Sink sink_;
    std::vector<ReportedError> history_;
};

// Replaces every "%Procedure" in text by name.
std::string SubstituteProcedure(std::string_view text, std::string_view name);

} // namespace rt
