#pragma once
// The Qt 6 Widgets display backend: the runtime's windows as real windows.
// It shows what the runtime keeps (window.h) and reports the user's input
// through rt::input (backend.h); it decides no behaviour. Every key pressed
// on one of its windows goes to the runtime first; keys the runtime hands
// back are applied to the widget. Qt never moves the focus by itself: the
// widgets take no focus from Tab or the mouse, the runtime's focus is set
// on them.
//
// A program starts it once, before its first window opens:
//
//     int main(int argc, char** argv)
//     {
//         rt::QtBackend display(argc, argv); // creates the QApplication, installs itself
//         INCOMECALC();                      // windows open, loops run, windows close
//     }                                      // uninstalls itself, ends the QApplication
//
// Tests run it with QT_QPA_PLATFORM=offscreen; save_screenshot writes a PNG
// of a window there too.
//
// This header includes no Qt header, so the program's own code can start
// the backend without depending on Qt; the accessors at the end give Qt
// code (tests) the widgets behind a window.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/backend.h"

class QWidget;

namespace rt {

class QtBackend : public Backend {
public:
    // Uses the QApplication that exists, or creates one from argc and argv
    // (which must outlive the backend) or, without them, from a program name
    // of its own. Installs itself with SetBackend; the destructor closes its
    // native windows, puts back the backend installed before and ends the
    // QApplication it created.
    QtBackend();
    QtBackend(int& argc, char** argv);
    ~QtBackend() override;
    QtBackend(const QtBackend&) = delete;
    QtBackend& operator=(const QtBackend&) = delete;

    // --- Backend
    void open_window(Window& window) override;
    void close_window(Window& window) override;
    void update_window(Window& window, const WindowChanges& changes) override;
    void deliver_key(Window& window, int control, int key_code,
                     const std::optional<std::string>& typed_text) override;
    bool key_to_popup(int key_code, const std::optional<std::string>& typed_text) override;
    WaitResult wait_for_input(std::optional<std::int64_t> deadline_ms) override;
    std::int64_t now_ms() override;
    void beep(unsigned beep_type) override;
    void flash_control(Window& window, int control) override;
    int message_box(const MessageBoxRequest& request) override;
    void set_cursor(Cursor cursor) override;
    bool save_screenshot(Window& window, const std::string& path) override;
    std::optional<Rect> available_area(const Window& window, std::optional<Point> point) override;

    // --- What was shown (for tests)
    const std::vector<unsigned>& beeps() const;
    // The controls flashed (flash_control), by name, in order.
    const std::vector<std::string>& flashes() const;
    const std::vector<MessageBoxRequest>& messages() const;
    Cursor cursor() const;

    // For a tool that runs the program without a user (a driver on the
    // offscreen platform): on, a message box is not shown but recorded in
    // messages() and answered at once with its default button (the first
    // button it offers when it names none). Off, the default: a modal
    // QMessageBox waits for the user's answer.
    void set_answer_message_boxes(bool on);

    // The program's application id (reverse DNS, the name of its desktop
    // entry without ".desktop"), set before its first window opens: the
    // desktop finds the program's entry and icon by it. It becomes the
    // Wayland app id and the X11 window class.
    void set_application_id(const std::string& id);

    // Called whenever the runtime is about to wait for the user while no
    // input is queued: the windows show everything the runtime has done. A
    // test acts there (real key and mouse events, or calls of the runtime)
    // and returns true; the wait then ends, so the runtime takes what the
    // action caused before the hook is called again. False means it has
    // nothing to do, and the backend waits for native input.
    void set_idle_hook(std::function<bool()> hook);

    // --- The widgets behind a window (nullptr when it is not shown)
    QWidget* native_window(const Window& window) const;
    // The widget of a control (the spin box, the combo box, the label...).
    QWidget* control_widget(const Window& window, int control) const;
    // The widget that takes the control's keys (a spin box's line edit).
    QWidget* key_widget(const Window& window, int control) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace rt
