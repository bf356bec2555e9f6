/*
 * Keeps a stack of procedure names for each thread and each reporter, along with a shared error
 * history. report puts the innermost name in place of "%Procedure" in the title and text, stores
 * the error, and then hands it to the sink or writes it to standard error. One mutex guards every
 * reporter's history and sink; the stacks are thread_local and need no lock.
 */
#include "error_reporter.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace rt {

namespace {
// Each thread keeps its own stack per reporter.
thread_local std::map<const ErrorReporter*, std::vector<std::string>> t_stacks;
std::mutex g_history_mutex;
} // namespace

void ErrorReporter::setup() { setup_ = true; }

void ErrorReporter::track_procedure(std::string_view name, Track how)
{
    auto& stack = t_stacks[this];
    if (how == Track::Enter) {
        stack.emplace_back(name);
    } else if (!stack.empty()) {
        stack.pop_back();
    }
}

std::string ErrorReporter::current_procedure() const
{
    auto it = t_stacks.find(this);
    // Outside any tracked procedure the name is empty, so "%Procedure" is replaced by nothing.
    if (it == t_stacks.end() || it->second.empty()) return {};
    return it->second.back();
}

std::vector<std::string> ErrorReporter::procedure_stack() const
{
    auto it = t_stacks.find(this);
    return it == t_stacks.end() ? std::vector<std::string>{} : it->second;
}

std::string SubstituteProcedure(std::string_view text, std::string_view name)
{
    static constexpr std::string_view kMarker = "%Procedure";
    std::string out;
    std::size_t pos = 0;
    while (true) {
        std::size_t hit = text.find(kMarker, pos);
        if (hit == std::string_view::npos) break;
        out.append(text.substr(pos, hit - pos));
        out.append(name);
        // Scanning resumes after the marker, so a name that itself contains "%Procedure" is not
        // substituted again.
        pos = hit + kMarker.size();
    }
    out.append(text.substr(pos));
    return out;
}

void ErrorReporter::report(std::string_view title, std::string_view text)
{
    const std::string name = current_procedure();
    ReportedError error{SubstituteProcedure(title, name), SubstituteProcedure(text, name)};
    Sink sink;
    {
        std::lock_guard<std::mutex> lock(g_history_mutex);
        history_.push_back(error);
        // The sink is copied under the lock and called after the lock is released, so a sink can
        // call report or set_sink without blocking on the mutex.
        sink = sink_;
    }
    if (sink) {
        sink(error);
    } else {
        std::fprintf(stderr, "%s: %s\n", error.title.c_str(), error.text.c_str());
    }
}

void ErrorReporter::set_sink(Sink sink)
{
    std::lock_guard<std::mutex> lock(g_history_mutex);
    sink_ = std::move(sink);
}

std::vector<ReportedError> ErrorReporter::history() const
{
    std::lock_guard<std::mutex> lock(g_history_mutex);
    return history_;
}

void ErrorReporter::clear_history()
{
    std::lock_guard<std::mutex> lock(g_history_mutex);
    history_.clear();
}

} // namespace rt
