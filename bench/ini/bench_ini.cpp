// The settings file at its largest: start (open and read a placement), one
// save of a placement, and close, on a file of 100,000 sections and on a
// file just under the 16 MB the manager reads. Each works in its own
// temporary folder, removed at the end.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ini/ini_settings.h"

namespace {

namespace fs = std::filesystem;

// 100,000 sections of one entry each (about 2.4 MB).
std::string ManySections()
{
    std::string text;
    char line[64];
    for (int i = 0; i < 100000; ++i) {
        std::snprintf(line, sizeof(line), "[Window%06d]\nXPos=%d\n", i, i % 2000);
        text += line;
    }
    return text;
}

// Sections of a full placement up to just under the size limit (leaving room
// for what a save and a close add).
std::string LargestFile()
{
    std::string text;
    char section[160];
    const std::size_t room = rt::IniSettings::kMaxFileSize - 4096;
    for (int i = 0;; ++i) {
        const int n = std::snprintf(section, sizeof(section),
                                    "[Window%07d]\nMaximize=0\nMinimize=0\nXPos=%d\nYPos=%d\nWidth=584\nHeight=180\n",
                                    i, i % 2000, i % 1000);
        if (text.size() + static_cast<std::size_t>(n) > room) break;
        text += section;
    }
    return text;
}

class Folder {
public:
    explicit Folder(const std::string& text)
    {
        std::string pattern = (fs::temp_directory_path() / "bench_ini.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        folder_ = pattern;
        std::ofstream(file(), std::ios::binary) << text;
    }
    ~Folder() { fs::remove_all(folder_); }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    std::string file() const { return (folder_ / "Quorva.INI").string(); }

private:
    fs::path folder_;
};

rt::WindowPlacement Placement(int x)
{
    rt::WindowPlacement p;
    p.maximize = false;
    p.x = x;
    p.y = 40;
    p.width = 584;
    p.height = 180;
    return p;
}

void Open(benchmark::State& state, std::string (*make)())
{
    const Folder folder(make());
    for (auto _ : state) {
        rt::IniSettings settings;
        settings.open(0, 0, folder.file());
        rt::WindowPlacement p;
        benchmark::DoNotOptimize(settings.restore_window("FILTERREPORT", p));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(folder.file())));
}

void Save(benchmark::State& state, std::string (*make)())
{
    const Folder folder(make());
    rt::IniSettings settings;
    settings.open(0, 0, folder.file());
    int x = 0;
    for (auto _ : state) {
        // A new value each time, so that every save writes the file.
        if (!settings.save_window("FILTERREPORT", Placement(++x))) state.SkipWithError("save failed");
    }
}

void Close(benchmark::State& state, std::string (*make)())
{
    const Folder folder(make());
    for (auto _ : state) {
        rt::IniSettings settings;
        settings.open(0, 0, folder.file());
        if (!settings.close()) state.SkipWithError("close failed");
    }
}

BENCHMARK_CAPTURE(Open, sections_100000, ManySections)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Save, sections_100000, ManySections)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Close, sections_100000, ManySections)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Open, file_16MB, LargestFile)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Save, file_16MB, LargestFile)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Close, file_16MB, LargestFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
