// Runs one end-to-end case through calc-driver and checks what it printed.
//
//   calc_case_runner DRIVER CASE-FILE OUTPUT-DIR [NAME=VALUE ...]
//
// A case file is a driver script whose comment lines carry the expectations:
//   #= LINE            a line the driver must print; " => " stands for the tab
//                      between a control and its text. Such lines must appear
//                      in this order (other lines may come between them).
//   #! status N        the driver's exit status (default 0 is not assumed: give it)
//   #! args A B ...    extra driver arguments ("--qt")
//   #! ini LINE        the INI file left in the working directory consists of
//                      exactly these lines, in order
//   #! opener LINE     the stand-in xdg-open recorded exactly these lines, in
//                      order ("cwd=@CWD@" for its working directory,
//                      "arg=..." for each argument); "#! opener none": never run
//   #! stderr TEXT     the driver's error output contains TEXT
//   #! file PATH       the file exists and is not empty after the run
// In the script and the expectations @OUT@ stands for OUTPUT-DIR, @CWD@ for
// the run's working directory (a fresh temporary folder) and @NAME@ for the
// VALUE given on the command line.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::vector<std::string> Lines(const fs::path& file)
{
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Slurp(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Case {
    std::vector<std::string> script;
    std::vector<std::string> expected;
    std::vector<std::string> args;
    std::vector<std::string> ini;
    bool check_ini = false;
    std::vector<std::string> opener;
    bool check_opener = false;
    std::vector<std::string> stderr_texts;
    std::vector<std::string> files;
    int status = -1;
};

using Substitutions = std::vector<std::pair<std::string, std::string>>;

Case ReadCase(const fs::path& file, const Substitutions& substitutions)
{
    Case c;
    for (std::string line : Lines(file)) {
        for (const auto& [name, value] : substitutions) line = Replace(line, "@" + name + "@", value);
        c.script.push_back(line);
        if (line.rfind("#= ", 0) == 0) {
            c.expected.push_back(Replace(line.substr(3), " => ", "\t"));
        } else if (line.rfind("#! ", 0) == 0) {
            std::istringstream words(line.substr(3));
            std::string what;
            words >> what;
            std::string rest;
            std::getline(words, rest);
            if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
            if (what == "status") c.status = std::stoi(rest);
            else if (what == "args") {
                std::istringstream a(rest);
                for (std::string arg; a >> arg;) c.args.push_back(arg);
            } else if (what == "ini") {
                c.check_ini = true;
                c.ini.push_back(rest);
            } else if (what == "opener") {
                c.check_opener = true;
                if (rest != "none") c.opener.push_back(rest);
            } else if (what == "stderr") c.stderr_texts.push_back(rest);
            else if (what == "file") c.files.push_back(rest);
            else throw std::runtime_error("unknown expectation \"" + what + "\"");
        }
    }
    return c;
}

// A stand-in opener that records its working directory and arguments.
void WriteOpener(const fs::path& bin, const fs::path& log)
{
    fs::create_directories(bin);
    fs::path opener = bin / "xdg-open";
    std::ofstream script(opener);
    script << "#!/bin/sh\n"
           << "{ printf 'cwd=%s\\n' \"$(pwd)\"; for a in \"$@\"; do printf 'arg=%s\\n' \"$a\"; done; } >> '"
           << log.string() << "'\n";
    script.close();
    fs::permissions(opener, fs::perms::owner_all);
}

int Spawn(const std::vector<std::string>& argv, const fs::path& out, const fs::path& err)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int failed = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) throw std::runtime_error("cannot start " + argv[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool CheckSequence(const std::string& what, const std::vector<std::string>& actual,
                   const std::vector<std::string>& expected, bool exact)
{
    if (exact && actual != expected) {
        std::cerr << what << " differs.\n  expected:\n";
        for (const auto& l : expected) std::cerr << "    " << l << "\n";
        std::cerr << "  actual:\n";
        for (const auto& l : actual) std::cerr << "    " << l << "\n";
        return false;
    }
    std::size_t at = 0;
    for (const std::string& line : expected) {
        while (at < actual.size() && actual[at] != line) ++at;
        if (at == actual.size()) {
            std::cerr << what << ": missing (in order): " << Replace(line, "\t", " => ") << "\n";
            return false;
        }
        ++at;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::cerr << "usage: calc_case_runner DRIVER CASE-FILE OUTPUT-DIR [NAME=VALUE ...]\n";
        return 2;
    }
    try {
        const fs::path driver = fs::absolute(argv[1]);
        const fs::path case_file = fs::absolute(argv[2]);
        const fs::path out_dir = fs::absolute(argv[3]);
        fs::create_directories(out_dir);
        char pattern[] = "/tmp/qv-calc-case.XXXXXX";
        if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
        const fs::path work = pattern;
        const fs::path run = work / "run";
        fs::create_directories(run);
        const fs::path opener_log = work / "opener.log";
        WriteOpener(work / "bin", opener_log);
        const std::string path = (work / "bin").string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
        setenv("PATH", path.c_str(), 1);

        Substitutions substitutions{{"OUT", out_dir.string()}, {"CWD", run.string()}};
        for (int i = 4; i < argc; ++i) {
            std::string setting = argv[i];
            std::size_t equals = setting.find('=');
            if (equals == std::string::npos) throw std::runtime_error("NAME=VALUE expected: " + setting);
            substitutions.emplace_back(setting.substr(0, equals), setting.substr(equals + 1));
        }
        Case c = ReadCase(case_file, substitutions);
        {
            std::ofstream script(work / "script.txt");
            for (const std::string& line : c.script) script << line << "\n";
        }
        fs::current_path(run);
        std::vector<std::string> command{driver.string()};
        command.insert(command.end(), c.args.begin(), c.args.end());
        command.push_back((work / "script.txt").string());
        const int status = Spawn(command, work / "stdout.txt", work / "stderr.txt");

        bool ok = true;
        const std::vector<std::string> output = Lines(work / "stdout.txt");
        const std::string errors = Slurp(work / "stderr.txt");
        if (c.status >= 0 && status != c.status) {
            std::cerr << "exit status " << status << ", expected " << c.status << "\n";
            ok = false;
        }
        ok = CheckSequence("output", output, c.expected, false) && ok;
        if (c.check_ini) ok = CheckSequence("Quorva.INI", Lines(run / "Quorva.INI"), c.ini, true) && ok;
        if (c.check_opener) ok = CheckSequence("opener calls", Lines(opener_log), c.opener, true) && ok;
        for (const std::string& text : c.stderr_texts) {
            if (errors.find(text) == std::string::npos) {
                std::cerr << "error output lacks \"" << text << "\"\n";
                ok = false;
            }
        }
        for (const std::string& file : c.files) {
            std::error_code error;
            if (fs::file_size(file, error) == 0 || error) {
                std::cerr << "file " << file << " missing or empty\n";
                ok = false;
            }
        }
        if (!ok) {
            std::cerr << "--- driver output ---\n" << Slurp(work / "stdout.txt") << "--- driver errors ---\n"
                      << errors;
            return 1;
        }
        fs::current_path("/");
        fs::remove_all(work);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "calc_case_runner: " << e.what() << "\n";
        return 2;
    }
}
