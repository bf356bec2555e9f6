// The end of a session from outside: the real program with the Qt backend
// gets SIGTERM while the report filter is open, and ends as when its windows
// are closed, the INI file holding the filter's placement.
//
// The test starts this same executable with "--program" in a fresh folder:
// it runs the program, clicks Print once the calculator waits for the user,
// and prints "filter open" when the report filter waits.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "calculator/window/program_main.h"
#include "platform/ini/ini_document.h"
#include "backends/qt/qt_backend.h"
#include "platform/runtime/runtime.h"

namespace fs = std::filesystem;

namespace {

int RunProgramOpeningTheFilter(int& argc, char** argv)
{
    rt::QtBackend display(argc, argv);
    bool clicked = false;
    bool announced = false;
    display.set_idle_hook([&] {
        rt::Window* window = rt::ActiveWindow();
        if (!window) return false;
        if (!clicked) {
            const int print = window->control_number("?BUTTON1:2");
            if (!print) return false;
            clicked = true;
            rt::input::click(*window, print);
            return true;
        }
        if (!announced && rt::OpenWindows().size() == 2 && window->control_number("?G:HEADER1")) {
            announced = true;
            std::puts("filter open");
            std::fflush(stdout);
        }
        return false;
    });
    return quorva::RunProgram();
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SessionEndTest, TerminationSignalWithTheFilterOpenClosesItAndWritesTheIni)
{
    std::string pattern = (fs::temp_directory_path() / "session_end.XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;

    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        if (::chdir(folder.c_str()) != 0) std::_Exit(90);
        ::execl("/proc/self/exe", "session_end_test", "--program", static_cast<char*>(nullptr));
        std::_Exit(91);
    }
    ::close(out[1]);
    std::string said;
    char c = 0;
    while (::read(out[0], &c, 1) == 1 && c != '\n') said += c;
    ::close(out[0]);
    EXPECT_EQ(said, "filter open");

    ::kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2) << "the calculator's response: closed, not completed";

    const rt::IniDocument ini = rt::IniDocument::parse(ReadFile(folder / "Quorva.INI"));
    // A centred window has no position of its own to keep.
    for (const char* entry : {"Maximize", "Width", "Height"})
        EXPECT_TRUE(ini.get("FILTERREPORT", entry).has_value()) << entry;
    EXPECT_EQ(ini.get("__Dont_Touch_Me__", "Sectors"), "0");
    fs::remove_all(folder);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--program") == 0) return RunProgramOpeningTheFilter(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
