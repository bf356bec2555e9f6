#pragma once
// The driver on the Qt backend: the program's real windows on whatever
// QT_QPA_PLATFORM names. Typing and keys are real key events sent to the
// widget that has the runtime's focus; the script runs each time the backend
// is about to wait for the user. Message boxes are not shown (nobody could
// answer them): the backend records them and answers with the default button.

#include <deque>
#include <memory>
#include <string>

#include "backends/qt/key_codes.h"
#include "backends/qt/qt_backend.h"
#include "tools/calc-driver/pdf_output.h"
#include "tools/calc-driver/runner.h"

namespace calcdriver {

class QtDriverSession : public Session {
public:
    QtDriverSession(int& argc, char** argv);
    ~QtDriverSession() override;

    // Runs `runner` whenever the program waits for the user; once it has
    // ended, presses the close box of the innermost window until the
    // program ends.
    void set_runner(ScriptRunner& runner);

    void type(std::string_view text) override;
    void key(int key_code) override;
    void burst(const std::vector<BurstKey>& keys) override;
    bool timer_pending() override;
    bool screenshot(rt::Window& window, const std::string& path, std::string& error) override;
    bool screen_rect(rt::Window& window, int control, int (&rect)[4], std::string& error) override;
    int beeps() const override;
    int flashes() const override;
    std::vector<MessageShown> messages() const override;

private:
    bool OnIdle();
    void TypeNextKey();

    rt::QtBackend backend_;
    ScriptRunner* runner_ = nullptr;
    const rt::Window* closing_ = nullptr;
    int close_presses_ = 0;
    std::deque<rt::qt::QtKeyPress> typing_; // keys of a "type" still to press
};

} // namespace calcdriver
