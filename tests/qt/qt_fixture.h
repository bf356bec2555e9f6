#pragma once
// A Qt backend for one test, and a script of steps that act with real Qt
// key and mouse events whenever the runtime waits for the user. When the
// steps have run out, the innermost window's close box is pressed.

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include "backends/qt/qt_backend.h"
#include "platform/runtime/runtime.h"

namespace qt_test {

class QtFixture : public ::testing::Test {
protected:
    QtFixture()
    {
        rt::ResetRuntime();
        backend.set_idle_hook([this] { return next_step(); });
    }

    void then(std::function<void()> step) { steps.push_back(std::move(step)); }

    rt::Window& active() const
    {
        rt::Window* window = rt::ActiveWindow();
        if (!window) throw std::logic_error("no window is open");
        return *window;
    }
    QWidget* native(const rt::Window& window) const { return backend.native_window(window); }
    QWindow* handle() const { return native(active())->windowHandle(); }
    QWidget* widget(int control) const { return backend.control_widget(active(), control); }
    QWidget* key_widget(int control) const { return backend.key_widget(active(), control); }
    int focus() const { return active().state().focus; }
    std::string focus_name() const
    {
        int f = focus();
        return f ? active().control_description(f).name : std::string("(none)");
    }

    // Real key events through the window system, to the focused widget.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(handle(), key, modifiers);
    }
    void type(const std::string& text)
    {
        for (char ch : text) QTest::keyClick(handle(), ch);
    }
    // The centre of a control, in its window's coordinates.
    QPoint centre_of(int control) const
    {
        QWidget* w = widget(control);
        return w->mapTo(w->window(), w->rect().center());
    }

    rt::QtBackend backend;
    std::deque<std::function<void()>> steps;
    int close_presses = 0;
    // When the steps have run out: false presses the close box, true lets
    // the backend wait for what comes by itself (timers).
    bool wait_when_done = false;

private:
    bool next_step()
    {
        if (!steps.empty()) {
            std::function<void()> step = std::move(steps.front());
            steps.pop_front();
            step();
            return true;
        }
        rt::Window* window = rt::ActiveWindow();
        if (!window || wait_when_done) return false;
        if (++close_presses > 3) throw std::runtime_error("the window does not close");
        native(*window)->close();
        return true;
    }
};

} // namespace qt_test
