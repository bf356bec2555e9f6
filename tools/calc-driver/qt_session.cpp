#include "tools/calc-driver/qt_session.h"

#include <memory>
#include <stdexcept>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "platform/qt/key_codes.h"
#include "platform/runtime/runtime.h"

namespace calcdriver {

namespace {

constexpr int kMostClosePresses = 3;

// The widget that takes the keys of the innermost window: the focused
// control's, else the window's own.
QWidget* KeyTarget(const rt::QtBackend& backend)
{
    rt::Window* window = rt::ActiveWindow();
    if (!window) throw std::runtime_error("no window is open");
    const int focus = window->state().focus;
    QWidget* widget = focus > 0 ? backend.key_widget(*window, focus) : nullptr;
    if (!widget) widget = backend.native_window(*window);
    if (!widget) throw std::runtime_error("the innermost window is not shown");
    return widget;
}

// A key press and release that types one character, as a keyboard without
// Shift (Caps Lock for capitals) does: the key of its upper-case form.
void SendCharacter(QWidget* widget, const QString& typed)
{
    const auto qt_key = static_cast<Qt::Key>(typed.toUpper().at(0).unicode());
    QTest::sendKeyEvent(QTest::Press, widget, qt_key, typed, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, widget, qt_key, typed, Qt::NoModifier);
}

void SendKey(QWidget* widget, int key_code)
{
    rt::qt::QtKeyPress press = rt::qt::QtKeyFromCode(key_code);
    QTest::sendKeyEvent(QTest::Press, widget, static_cast<Qt::Key>(press.key), press.text, press.modifiers);
    QTest::sendKeyEvent(QTest::Release, widget, static_cast<Qt::Key>(press.key), press.text, press.modifiers);
}

} // namespace

QtDriverSession::QtDriverSession(int& argc, char** argv) : backend_(argc, argv)
{
    backend_.set_answer_message_boxes(true);
}

QtDriverSession::~QtDriverSession() = default;

void QtDriverSession::set_runner(ScriptRunner& runner)
{
    runner_ = &runner;
    backend_.set_idle_hook([this] { return OnIdle(); });
}

bool QtDriverSession::OnIdle()
{
    if (runner_) runner_->ReportMessages();
    if (runner_ && !runner_->finished()) {
        switch (runner_->RunUntilInput()) {
        case RunResult::Input: return true;
        case RunResult::LetTimeRun:
        case RunResult::AwaitInput: return false;
        case RunResult::Ended: break;
        }
    }
    rt::Window* window = rt::ActiveWindow();
    if (!window) return false;
    if (window == closing_) {
        if (++close_presses_ > kMostClosePresses)
            throw std::runtime_error("window " + WindowLabel(*window) + " does not close when the script has ended");
    } else {
        closing_ = window;
        close_presses_ = 1;
    }
    rt::input::close_box(*window);
    return true;
}

void QtDriverSession::type(std::string_view text)
{
    QWidget* widget = KeyTarget(backend_);
    for (char ch : text) SendCharacter(widget, QString::fromLatin1(&ch, 1));
}

void QtDriverSession::key(int key_code) { SendKey(KeyTarget(backend_), key_code); }

void QtDriverSession::burst(const std::vector<BurstKey>& keys)
{
    // The key events go one after the other to the widget that has the
    // keyboard now, as a display server delivers keys typed while the
    // program was busy; the backend hands each to the runtime, which takes
    // them only when the program waits again.
    QWidget* widget = KeyTarget(backend_);
    for (const BurstKey& k : keys) {
        if (k.character.empty()) SendKey(widget, k.key);
        else SendCharacter(widget, QString::fromUtf8(k.character.data(), static_cast<qsizetype>(k.character.size())));
    }
}

bool QtDriverSession::timer_pending()
{
    for (rt::Window* window : rt::OpenWindows()) {
        if (window->state().timer > 0) return true;
    }
    return false;
}

bool QtDriverSession::screenshot(rt::Window& window, const std::string& path, std::string& error)
{
    if (backend_.save_screenshot(window, path)) return true;
    error = "the window could not be saved";
    return false;
}

int QtDriverSession::beeps() const { return static_cast<int>(backend_.beeps().size()); }

std::vector<MessageShown> QtDriverSession::messages() const
{
    // The backend answers every box with its default button (the runtime
    // always names one the box offers).
    std::vector<MessageShown> shown;
    for (const rt::MessageBoxRequest& request : backend_.messages()) shown.push_back({request, request.default_button});
    return shown;
}

} // namespace calcdriver
