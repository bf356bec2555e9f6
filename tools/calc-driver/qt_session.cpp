#include "tools/calc-driver/qt_session.h"

#include <memory>
#include <stdexcept>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "backends/qt/key_codes.h"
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

// The key press that types one character, as a keyboard without Shift
// (Caps Lock for capitals) does: the key of its upper-case character ('A'
// for "a", Qt::Key_Eacute for "é").
rt::qt::QtKeyPress CharacterPress(char32_t character)
{
    const QString one = QString::fromUcs4(&character, 1);
    const QList<uint> upper = one.toUpper().toUcs4();
    return {static_cast<int>(upper.isEmpty() ? character : upper.front()), Qt::NoModifier, one};
}

void SendPress(QWidget* widget, const rt::qt::QtKeyPress& press)
{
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
    if (!typing_.empty()) {
        TypeNextKey();
        return true;
    }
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

// As with the headless backend, the text replaces the field's whole text:
// the user selects all of it (Ctrl+A) and types over it, or deletes it when
// the text is empty. The text is UTF-8; each character is one key press.
// The keys come at a typist's pace: each is handled before the next is
// pressed (the rest wait in typing_ for the next idle call).
void QtDriverSession::type(std::string_view text)
{
    typing_.push_back(rt::qt::QtKeyFromCode(rt::CtrlModifier | 'A'));
    if (text.empty()) typing_.push_back(rt::qt::QtKeyFromCode(rt::DeleteKey));
    const QString typed = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    for (char32_t character : typed.toUcs4()) typing_.push_back(CharacterPress(character));
    TypeNextKey();
}

void QtDriverSession::TypeNextKey()
{
    const rt::qt::QtKeyPress press = typing_.front();
    typing_.pop_front();
    SendPress(KeyTarget(backend_), press);
}

void QtDriverSession::key(int key_code) { SendPress(KeyTarget(backend_), rt::qt::QtKeyFromCode(key_code)); }

void QtDriverSession::burst(const std::vector<BurstKey>& keys)
{
    // The key events go one after the other to the widget that has the
    // keyboard now, as a display server delivers keys typed while the
    // program was busy; the backend hands each to the runtime, which takes
    // them only when the program waits again.
    QWidget* widget = KeyTarget(backend_);
    for (const BurstKey& k : keys) {
        if (k.character.empty()) {
            SendPress(widget, rt::qt::QtKeyFromCode(k.key));
            continue;
        }
        const QString typed = QString::fromUtf8(k.character.data(), static_cast<qsizetype>(k.character.size()));
        for (char32_t character : typed.toUcs4()) SendPress(widget, CharacterPress(character));
    }
}

bool QtDriverSession::timer_pending()
{
    for (rt::Window* window : rt::OpenWindows()) {
        if (window->state().timer > 0) return true;
    }
    return false;
}

bool QtDriverSession::screen_rect(rt::Window& window, int control, int (&rect)[4], std::string& error)
{
    QWidget* widget = backend_.control_widget(window, control);
    if (!widget) {
        error = "the window is not shown";
        return false;
    }
    const QPoint at = widget->mapTo(widget->window(), QPoint(0, 0));
    rect[0] = at.x();
    rect[1] = at.y();
    rect[2] = widget->width();
    rect[3] = widget->height();
    return true;
}

bool QtDriverSession::screenshot(rt::Window& window, const std::string& path, std::string& error)
{
    if (backend_.save_screenshot(window, path)) return true;
    error = "the window could not be saved";
    return false;
}

int QtDriverSession::beeps() const { return static_cast<int>(backend_.beeps().size()); }
int QtDriverSession::flashes() const { return static_cast<int>(backend_.flashes().size()); }

std::vector<MessageShown> QtDriverSession::messages() const
{
    // The backend answers every box with its default button (the runtime
    // always names one the box offers).
    std::vector<MessageShown> shown;
    for (const rt::MessageBoxRequest& request : backend_.messages()) shown.push_back({request, request.default_button});
    return shown;
}

} // namespace calcdriver
