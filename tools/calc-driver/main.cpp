// calc-driver: runs the real program from a script of user actions and
// prints what its windows show. A developer tool, not what users start.
//
//   calc-driver [--qt] [--print-to FILE.pdf] [SCRIPT]
//
// The script (see script.h) is read from SCRIPT, or from standard input when
// it is missing or "-". The program runs in the current directory (its INI
// file is ".\Quorva.INI" there) with the headless display backend, or with
// --qt with the Qt backend on whatever QT_QPA_PLATFORM names. --print-to
// sends everything printed during the run into a PDF file.
//
// When the script ends while windows are still open, their close boxes are
// pressed, innermost first, until the program ends.
//
// Message boxes are answered with their default button (with --qt too, where
// none is shown), and each is printed as "message CAPTION<tab>TEXT<tab>ANSWER"
// before the next action runs.
//
// Exit status: the calculator's response as the program leaves it in
// ThreadResponse (1 closed with its Close button, 2 through the close box);
// 64 for a bad command line or script line (reported with its line number
// before anything runs), 65 when a line cannot be carried out (no such
// control, ...; reported with its line number, the driver stops), 70 for
// any other failure.

#include <chrono>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "calculator/window/program_main.h"
#include "platform/shell/shell.h"
#include "backends/headless/headless.h"
#include "platform/runtime/runtime.h"
#include "tools/calc-driver/runner.h"
#include "tools/calc-driver/script.h"
#if QV_DRIVER_WITH_QT
#include "tools/calc-driver/qt_session.h"
#endif

namespace calcdriver {
namespace {

constexpr int kExitUsage = 64;
constexpr int kExitBadLine = 65;
constexpr int kExitFailure = 70;

class HeadlessSession : public Session {
public:
    explicit HeadlessSession(rt::HeadlessBackend& backend) : backend_(backend) {}
    void type(std::string_view text) override { backend_.type(text); }
    void key(int key_code) override { backend_.press(key_code); }
    void burst(const std::vector<BurstKey>& keys) override
    {
        // Queued at once: the runtime takes input only when it waits again.
        for (const BurstKey& k : keys) {
            if (k.character.empty()) backend_.press(k.key);
            else rt::input::key(*rt::ActiveWindow(), k.key, k.character);
        }
    }
    bool timer_pending() override
    {
        const std::int64_t before = backend_.now();
        backend_.wait_for_timer();
        return backend_.now() != before;
    }
    bool screen_rect(rt::Window&, int, int (&)[4], std::string& error) override
    {
        error = "no screen without --qt";
        return false;
    }
    bool screenshot(rt::Window&, const std::string&, std::string& error) override
    {
        error = "screenshots need --qt";
        return false;
    }
    int beeps() const override { return static_cast<int>(backend_.beeps().size()); }
    int flashes() const override { return static_cast<int>(backend_.flashes().size()); }
    std::vector<MessageShown> messages() const override
    {
        std::vector<MessageShown> shown;
        for (const rt::ShownMessage& m : backend_.messages()) shown.push_back({m.request, m.answer});
        return shown;
    }

private:
    rt::HeadlessBackend& backend_;
};

struct Options {
    bool qt = false;
    std::string print_to;
    std::string script = "-";
};

void Usage(std::ostream& out)
{
    out << "usage: calc-driver [--qt] [--print-to FILE.pdf] [SCRIPT]\n";
}

std::optional<Options> ParseOptions(int argc, char** argv)
{
    Options options;
    bool have_script = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--qt") {
            options.qt = true;
        } else if (arg == "--print-to" && i + 1 < argc) {
            options.print_to = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            Usage(std::cout);
            std::exit(0);
        } else if ((arg == "-" || arg[0] != '-') && !have_script) {
            options.script = arg;
            have_script = true;
        } else {
            std::cerr << "calc-driver: unexpected argument \"" << arg << "\"\n";
            return std::nullopt;
        }
    }
    return options;
}

int Run(int argc, char** argv)
{
    std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) {
        Usage(std::cerr);
        return kExitUsage;
    }

    std::optional<std::vector<Action>> actions;
    ScriptError error;
    if (options->script == "-") {
        actions = ParseScript(std::cin, error);
    } else {
        std::ifstream file(options->script);
        if (!file) {
            std::cerr << "calc-driver: cannot read " << options->script << "\n";
            return kExitUsage;
        }
        actions = ParseScript(file, error);
    }
    if (!actions) {
        std::cerr << "calc-driver: line " << error.line << ": " << error.message << "\n";
        return kExitUsage;
    }

    std::unique_ptr<rt::HeadlessBackend> headless;
    std::unique_ptr<Session> session;
#if QV_DRIVER_WITH_QT
    std::unique_ptr<QtDriverSession> qt;
    std::shared_ptr<void> painter_application;
    if (options->qt) {
        qt = std::make_unique<QtDriverSession>(argc, argv);
        UseQtPrinting(); // as the program does: the default printer, and the preview draws its page
    } else if (!options->print_to.empty()) {
        painter_application = MakeGuiApplication(argc, argv); // the PDF target paints with Qt
    }
#else
    if (options->qt || !options->print_to.empty()) {
        std::cerr << "calc-driver: this build has no Qt (--qt, --print-to)\n";
        return kExitUsage;
    }
#endif
    if (!options->qt) {
        headless = std::make_unique<rt::HeadlessBackend>();
        session = std::make_unique<HeadlessSession>(*headless);
    }
#if QV_DRIVER_WITH_QT
    if (!options->print_to.empty()) UsePdfPrintTarget(options->print_to);
    Session& active = qt ? static_cast<Session&>(*qt) : *session;
#else
    Session& active = *session;
#endif

    ScriptRunner runner(std::move(*actions), active, std::cout);
#if QV_DRIVER_WITH_QT
    if (qt) qt->set_runner(runner);
#endif
    // The headless backend moves its clock to a pending timer itself when
    // "wait" stays; the script ends the program by closing its windows.
    if (headless)
        headless->set_script([&runner](rt::HeadlessBackend&) {
            const RunResult result = runner.RunUntilInput();
            if (result == RunResult::AwaitInput)
                throw ScriptFailure(runner.next_line(), "await: no input comes from outside without --qt");
            return result != RunResult::Ended;
        });

    int status = 0;
    try {
        status = quorva::RunProgram();
    } catch (const ScriptFailure& failure) {
        runner.ReportMessages();
        std::cout.flush();
        std::cerr << "calc-driver: line " << failure.line << ": " << failure.what() << "\n";
        return kExitBadLine;
    }
    runner.ReportMessages(); // boxes shown while the program ended
    std::cout.flush();
    rt::WaitForShellOpeners(std::chrono::seconds(10));
    if (!runner.finished()) {
        std::cerr << "calc-driver: the program ended before line " << runner.next_line() << "\n";
    }
    return status;
}

} // namespace
} // namespace calcdriver

int main(int argc, char** argv)
{
    try {
        return calcdriver::Run(argc, argv);
    } catch (const std::exception& e) {
        std::cout.flush();
        std::cerr << "calc-driver: " << e.what() << "\n";
        return calcdriver::kExitFailure;
    }
}
