#include "backends/qt/qt_backend.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <stdexcept>

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif
#include <xcb/xcb.h>

#include "platform/image/image.h"
#include "backends/qt/key_codes.h"
#include "backends/qt/native_window.h"
#include "platform/resources/resources.h"
#include "platform/runtime/close_down.h"
#include "platform/runtime/runtime.h"

namespace rt {

namespace {

// The arguments of a QApplication made without the program's own.
int g_default_argc = 1;
char g_default_name[] = "quorva";
char* g_default_argv[] = {g_default_name, nullptr};

QMessageBox::StandardButton StandardButtonOf(int button)
{
    switch (button) {
    case BUTTON_OK: return QMessageBox::Ok;
    case BUTTON_YES: return QMessageBox::Yes;
    case BUTTON_NO: return QMessageBox::No;
    case BUTTON_ABORT: return QMessageBox::Abort;
    case BUTTON_RETRY: return QMessageBox::Retry;
    case BUTTON_IGNORE: return QMessageBox::Ignore;
    case BUTTON_CANCEL: return QMessageBox::Cancel;
    case BUTTON_HELP: return QMessageBox::Help;
    default: return QMessageBox::NoButton;
    }
}

QMessageBox::Icon IconOf(std::string_view icon)
{
    if (icon == ICON_Exclamation) return QMessageBox::Warning;
    if (icon == ICON_Question) return QMessageBox::Question;
    if (icon == ICON_Hand) return QMessageBox::Critical;
    if (icon == ICON_Asterisk) return QMessageBox::Information;
    return QMessageBox::NoIcon;
}

// The head of an X11 key press event as the xcb platform gives it to native
// event filters (the X protocol's own layout).
struct XKeyEventHead {
    std::uint8_t response_type;
    std::uint8_t detail;
    std::uint16_t sequence;
    std::uint32_t time;
};
constexpr std::uint8_t kXKeyPress = 2;

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

} // namespace

struct QtBackend::Impl : public QObject, public qt::WindowHost, public QAbstractNativeEventFilter {
    Impl() = default;

    QPixmap resource_pixmap(const std::string& name) override
    {
        auto found = pixmaps.find(name);
        if (found != pixmaps.end()) return found->second;
        QPixmap pixmap;
        if (std::optional<std::span<const std::uint8_t>> bytes = FindResource(name)) {
            if (std::optional<Image> image = DecodeImage(*bytes)) {
                QImage view(image->rgba.data(), image->width, image->height, image->width * 4,
                            QImage::Format_RGBA8888);
                pixmap = QPixmap::fromImage(view.copy());
            }
        }
        pixmaps.emplace(name, pixmap);
        return pixmap;
    }

    qt::NativeWindow* find(const Window& window) const
    {
        auto found = windows.find(&window);
        return found == windows.end() ? nullptr : found->second.get();
    }

    // The native window of the innermost open runtime window.
    qt::NativeWindow* innermost() const
    {
        std::vector<Window*> open = OpenWindows();
        for (auto it = open.rbegin(); it != open.rend(); ++it)
            if (qt::NativeWindow* native = find(**it)) return native;
        return nullptr;
    }

    // Puts Qt's keyboard focus back where the runtime has it when something
    // else took it (a closed popup, another of the program's windows that
    // came to the front), unless a popup or a message box has it now. While
    // another application is active the program does not take the keyboard
    // back. Nothing is touched while input is queued: the runtime has not
    // seen it yet.
    void sync_focus()
    {
        if (input::pending() || QApplication::activePopupWidget()) return;
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && !dynamic_cast<qt::NativeWindow*>(modal)) return;
        qt::NativeWindow* native = innermost();
        if (!native) return;
        QWidget* active = QApplication::activeWindow();
        if (active && active != native) qt::BringToFront(native);
        if (!native->has_runtime_focus()) native->show_focus();
    }

    // A close-down was requested (a signal woke the loop, or the session
    // ends): a message box that waits for the user is closed as with
    // Escape, so that the program's loop gets to the request.
    void close_down_requested()
    {
        if (CloseDownPending() && open_box) open_box->reject();
    }

    // The window of ours that a widget belongs to: its own window, or the
    // window that owns the popup it lies in (a drop list's open list).
    qt::NativeWindow* owner_of(QWidget* widget) const
    {
        QWidget* top = widget->window();
        if (top->windowType() == Qt::Popup && top->parentWidget()) top = top->parentWidget()->window();
        auto* native = dynamic_cast<qt::NativeWindow*>(top);
        return native && find(native->window()) == native ? native : nullptr;
    }

    // Every input of the user goes through the runtime's one queue, in the
    // order it came: keys and input-method text as keys, the mouse (presses,
    // releases, double-clicks, moves with a button down, the wheel) as input
    // the display applies when its turn comes (replay). So a click waits for
    // the keys typed before it, and keys typed after a click that opens a
    // drop list reach that list.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // The desktop session ends: Qt asks the application to quit, which
        // for the runtime is a close-down of its windows.
        if (type == QEvent::Quit && object == qApp) {
            RequestCloseDown();
            close_down_requested();
            return true;
        }
        switch (type) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            break;
        default:
            return false;
        }
        if (delivering > 0 || !object->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(object);
        qt::NativeWindow* native = owner_of(widget);
        if (!native) return false;

        switch (type) {
        case QEvent::ShortcutOverride:
            // A drop list's open list acts on Enter already when asked
            // whether the key is a shortcut: it is asked in the key's turn
            // (key_to_popup). The window's own widgets only answer.
            return widget->window() != native;
        case QEvent::KeyPress: {
            const auto* key = static_cast<const QKeyEvent*>(event);
            composed_before(key->timestamp());
            const int code = qt::KeyCodeFromEvent(*key);
            // The user works with the keyboard: the style shows where the
            // focus is (Qt does this only for focus moves it makes itself).
            native->setAttribute(Qt::WA_KeyboardFocusChange);
            // The key's text goes with it through the runtime, so the widget
            // gets what was typed (its case, a letter the code cannot tell).
            if (code != 0) input::key(native->window(), code, qt::FromQString(key->text()));
            return true;
        }
        case QEvent::KeyRelease:
            return true;
        case QEvent::InputMethod: {
            // Text composed by an input method (a dead key and a letter) is
            // typed like a key; its pre-edit stays with the widget.
            const auto* composed = static_cast<const QInputMethodEvent*>(event);
            if (composed->commitString().isEmpty()) return false;
            composed_text(qt::FromQString(composed->commitString()));
            QInputMethodEvent rest(composed->preeditString(), composed->attributes());
            ++delivering;
            QCoreApplication::sendEvent(widget, &rest);
            --delivering;
            return true;
        }
        case QEvent::MouseMove:
            if (static_cast<const QMouseEvent*>(event)->buttons() == Qt::NoButton) return false; // hovering
            break;
        case QEvent::Wheel: {
            // The wheel never changes a drop list's choice.
            const int control = native->control_of(widget);
            const ControlKind kind = native->kind_of(control);
            if (control != 0 && widget->window() == native &&
                (kind == ControlKind::DropList || kind == ControlKind::Combo || kind == ControlKind::DropCombo))
                return true;
            break;
        }
        default:
            break;
        }
        composed_before(static_cast<const QInputEvent*>(event)->timestamp());
        Window& window = native->window();
        QPointer<QWidget> target(widget);
        std::shared_ptr<QEvent> copy(event->clone());
        input::native(window, [this, &window, target, copy] { replay(window, target, copy, false); });
        return true;
    }

    // Text composed by the input context (a dead key and a letter). The
    // context composes while Qt reads the display's events, before Qt hands
    // on the events it read earlier (they wait in its queue of window system
    // events); so the text waits here with the time of the key that
    // completed it, and goes into the input in front of the first later
    // event, or after the events waiting now.
    void composed_text(std::string text)
    {
        if (last_key_time == 0) { // not an X display: in the order it comes
            if (Window* window = ActiveWindow()) input::key(*window, ProcessKey, text);
            return;
        }
        wait_for_turn({last_key_time, std::move(text), false, nullptr});
    }

    // The window manager's close request for one of our windows, as Qt
    // reads it from the X display. Qt would hand it on (as a QCloseEvent)
    // ahead of the input read before it, and drop it while a window of ours
    // above it is modal; so it waits for its turn like composed text, with
    // the time the window manager gives it, and goes into the input behind
    // the clicks that came before it (the runtime decides what it does).
    void close_requested(qt::NativeWindow* native, std::uint32_t time)
    {
        // Without a time it comes after the events waiting now.
        wait_for_turn({time != 0 ? time : ~std::uint64_t(0) - 1, {}, true, QPointer<qt::NativeWindow>(native)});
    }

    struct WaitingInput {
        std::uint64_t time = 0;  // X time of the input
        std::string text;        // composed text, or ...
        bool is_close = false;   // ... a close request for this window:
        QPointer<qt::NativeWindow> close;
    };

    void wait_for_turn(WaitingInput waiting)
    {
        composed_waiting.push_back(std::move(waiting));
        QMetaObject::invokeMethod(this, [this] { composed_before(~std::uint64_t(0)); }, Qt::QueuedConnection);
    }

    // Puts the composed text and close requests that came before `timestamp`
    // into the input. A close request for a window that closed meanwhile has
    // nothing left to close.
    void composed_before(std::uint64_t timestamp)
    {
        while (!composed_waiting.empty() && composed_waiting.front().time < timestamp) {
            const WaitingInput waiting = std::move(composed_waiting.front());
            composed_waiting.pop_front();
            if (waiting.is_close) {
                qt::NativeWindow* native = waiting.close.data();
                if (native && find(native->window()) == native) input::close_box(native->window());
            } else if (Window* window = ActiveWindow()) {
                input::key(*window, ProcessKey, waiting.text);
            }
        }
    }

    // Notes the time of each key pressed on an X display, as Qt reads it,
    // and takes the window manager's close requests for our windows.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t") return false;
        const auto* head = static_cast<const XKeyEventHead*>(message);
        if ((head->response_type & 0x7F) == kXKeyPress) last_key_time = head->time;
        if ((head->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
            const auto* request = static_cast<const xcb_client_message_event_t*>(message);
            if (request->format != 32 || !is_delete_window(*request)) return false;
            for (const auto& [window, native] : windows) {
                if (native->internalWinId() != request->window) continue;
                close_requested(native.get(), request->data.data32[1]);
                return true;
            }
        }
        return false;
    }

    // WM_PROTOCOLS with WM_DELETE_WINDOW: the window manager's close request.
    bool is_delete_window(const xcb_client_message_event_t& request)
    {
        if (!x_atoms_known) {
            x_atoms_known = true;
            auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
            xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
            if (connection) {
                wm_protocols = InternAtom(connection, "WM_PROTOCOLS");
                wm_delete_window = InternAtom(connection, "WM_DELETE_WINDOW");
            }
        }
        return wm_protocols != XCB_ATOM_NONE && request.type == wm_protocols &&
               request.data.data32[0] == wm_delete_window;
    }

    // Gives a mouse event its widget in its turn. A press into a field that
    // has no focus yet asks the runtime for the focus first (completing the
    // field left) and comes again behind that request: refused, the press
    // and the rest of it go nowhere (a drop list does not open); granted, a
    // list or drop list gets the press, while a text field keeps the whole
    // text the runtime selected on the focus's arrival.
    void replay(Window& window, const QPointer<QWidget>& target, const std::shared_ptr<QEvent>& copy, bool focus_asked)
    {
        qt::NativeWindow* native = find(window);
        if (!target || !native) return;
        const QEvent::Type type = copy->type();
        if (type == QEvent::MouseButtonPress) {
            press_withheld = false;
        } else if (press_withheld) {
            return;
        }
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            if (const int control = native->focus_on_press(target)) {
                if (window.state().focus != control) {
                    if (focus_asked) {
                        press_withheld = true;
                        return;
                    }
                    input::focus(window, control);
                    input::native(window, [this, &window, target, copy] { replay(window, target, copy, true); });
                    return;
                }
                if (focus_asked && native->is_text_field(control)) {
                    press_withheld = true;
                    return;
                }
            }
        }
        copy->setAccepted(true);
        ++delivering;
        QCoreApplication::sendEvent(target, copy.get());
        --delivering;
    }

    // Sends a key (press and release) to a widget, with the text it types.
    // `override_first`: as Qt does with the user's keys, the widget is first
    // asked whether it takes the key itself (ShortcutOverride).
    void send_key(QWidget* target, int key_code, const std::optional<std::string>& typed_text,
                  bool override_first = false)
    {
        qt::QtKeyPress key = qt::QtKeyFromCode(key_code);
        if (typed_text) key.text = qt::ToQString(*typed_text);
        QPointer<QWidget> alive(target);
        ++delivering;
        if (override_first) {
            QKeyEvent override(QEvent::ShortcutOverride, key.key, key.modifiers, key.text);
            override.ignore();
            QCoreApplication::sendEvent(target, &override);
        }
        if (alive) {
            QKeyEvent press(QEvent::KeyPress, key.key, key.modifiers, key.text);
            QCoreApplication::sendEvent(target, &press);
        }
        if (alive) {
            QKeyEvent release(QEvent::KeyRelease, key.key, key.modifiers, key.text);
            QCoreApplication::sendEvent(target, &release);
        }
        --delivering;
    }

    std::unique_ptr<QApplication> own_application;
    Backend* previous = nullptr;
    std::map<const Window*, std::unique_ptr<qt::NativeWindow>> windows;
    std::map<std::string, QPixmap> pixmaps;
    std::vector<unsigned> beeps;
    std::vector<std::string> flashes;
    std::vector<MessageBoxRequest> messages;
    Cursor cursor = Cursor::Default;
    bool cursor_overridden = false;
    std::function<bool()> idle_hook;
    bool answer_message_boxes = false;
    int delivering = 0;
    bool press_withheld = false;
    std::uint64_t last_key_time = 0; // X time of the last key pressed (0: not an X display)
    std::deque<WaitingInput> composed_waiting; // composed text and close requests waiting for their turn
    bool x_atoms_known = false;
    xcb_atom_t wm_protocols = XCB_ATOM_NONE;
    xcb_atom_t wm_delete_window = XCB_ATOM_NONE; // the press being replayed went nowhere: so do its moves and release
    QTimer deadline_timer;
    std::unique_ptr<QSocketNotifier> close_down_wake;
    QMessageBox* open_box = nullptr; // the message box waiting for the user
};

QtBackend::QtBackend() : QtBackend(g_default_argc, g_default_argv) {}

QtBackend::QtBackend(int& argc, char** argv) : impl_(std::make_unique<Impl>())
{
    if (QCoreApplication* existing = QCoreApplication::instance()) {
        if (!qobject_cast<QApplication*>(existing))
            throw std::logic_error("the Qt backend needs a QApplication, not a plain core application");
    } else {
        impl_->own_application = std::make_unique<QApplication>(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
    }
    impl_->deadline_timer.setSingleShot(true);
    qApp->installEventFilter(impl_.get());
    qApp->installNativeEventFilter(impl_.get());
    impl_->close_down_wake =
        std::make_unique<QSocketNotifier>(CloseDownWakeDescriptor(), QSocketNotifier::Read, impl_.get());
    QObject::connect(impl_->close_down_wake.get(), &QSocketNotifier::activated, impl_.get(),
                     [impl = impl_.get()] { impl->close_down_requested(); });
#if QT_CONFIG(sessionmanager)
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, impl_.get(), [impl = impl_.get()](QSessionManager&) {
        RequestCloseDown();
        impl->close_down_requested();
    });
#endif
    impl_->previous = CurrentBackend();
    SetBackend(this);
}

QtBackend::~QtBackend()
{
    if (CurrentBackend() == this) SetBackend(impl_->previous);
    qApp->removeEventFilter(impl_.get());
    qApp->removeNativeEventFilter(impl_.get());
    if (impl_->cursor_overridden) QGuiApplication::restoreOverrideCursor();
    impl_->windows.clear();
    impl_->pixmaps.clear();
    std::unique_ptr<QApplication> application = std::move(impl_->own_application);
    impl_.reset();
    application.reset();
}

// ---------------------------------------------------------------------------
// Windows

void QtBackend::open_window(Window& window)
{
    if (impl_->find(window)) return;
    qt::NativeWindow* owner = impl_->innermost();
    auto native = std::make_unique<qt::NativeWindow>(window, *impl_);
    qt::NativeWindow* shown = native.get();
    impl_->windows.emplace(&window, std::move(native));
    shown->open(owner);
}

void QtBackend::close_window(Window& window)
{
    auto found = impl_->windows.find(&window);
    if (found == impl_->windows.end()) return;
    std::unique_ptr<qt::NativeWindow> gone = std::move(found->second);
    impl_->windows.erase(found);
    gone->hide();
    gone.reset();
    if (qt::NativeWindow* below = impl_->innermost()) {
        qt::BringToFront(below);
        below->show_focus();
    }
}

void QtBackend::update_window(Window& window, const WindowChanges& changes)
{
    if (qt::NativeWindow* native = impl_->find(window)) native->apply(changes);
}

// ---------------------------------------------------------------------------
// Input

void QtBackend::deliver_key(Window& window, int control, int key_code, const std::optional<std::string>& typed_text)
{
    qt::NativeWindow* native = impl_->find(window);
    if (!native) return;
    QWidget* target = control ? native->key_widget(control) : native;
    if (!target) return;
    impl_->send_key(target, key_code, typed_text);
}

bool QtBackend::key_to_popup(int key_code, const std::optional<std::string>& typed_text)
{
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup || !impl_->owner_of(popup)) return false;
    impl_->send_key(popup->focusWidget() ? popup->focusWidget() : popup, key_code, typed_text, true);
    return true;
}

WaitResult QtBackend::wait_for_input(std::optional<std::int64_t> deadline_ms)
{
    // Qt's own widgets delete some of their parts later (a tooltip that was
    // hidden); our loop is not Qt's, so it carries those deletions out here,
    // where no Qt event handler is running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    impl_->sync_focus();
    for (;;) {
        if (input::pending()) return WaitResult::Input;
        if (deadline_ms && now_ms() >= *deadline_ms) return WaitResult::Timeout;
        // A hook's action may have queued input, or changed the runtime's
        // state without any: either way the runtime looks again first.
        if (impl_->idle_hook && impl_->idle_hook()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            return WaitResult::Input;
        }
        if (input::pending()) return WaitResult::Input;
        if (!deadline_ms && impl_->windows.empty())
            throw std::logic_error("the runtime waits for input, but no window is open to give any");
        if (deadline_ms) {
            const std::int64_t left = std::max<std::int64_t>(0, *deadline_ms - now_ms());
            impl_->deadline_timer.start(static_cast<int>(std::min<std::int64_t>(left, 24LL * 3600 * 1000)));
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        impl_->deadline_timer.stop();
    }
}

std::int64_t QtBackend::now_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// ---------------------------------------------------------------------------
// Services

void QtBackend::beep(unsigned beep_type)
{
    impl_->beeps.push_back(beep_type);
    QApplication::beep();
}

void QtBackend::flash_control(Window& window, int control)
{
    impl_->flashes.push_back(window.control_description(control).name);
    if (qt::NativeWindow* native = impl_->find(window)) native->flash(control);
}

int QtBackend::message_box(const MessageBoxRequest& request)
{
    impl_->messages.push_back(request);
    if (impl_->answer_message_boxes) {
        if (request.buttons & request.default_button) return request.default_button;
        for (int bit = BUTTON_OK; bit <= BUTTON_HELP; bit <<= 1)
            if (request.buttons & bit) return bit;
        return BUTTON_OK;
    }
    QMessageBox box(IconOf(request.icon), qt::ToQString(request.caption), qt::ToQString(request.text),
                    QMessageBox::NoButton, impl_->innermost());
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    std::map<QAbstractButton*, int> buttons;
    for (int bit = BUTTON_OK; bit <= BUTTON_HELP; bit <<= 1) {
        if (!(request.buttons & bit)) continue;
        QPushButton* button = box.addButton(StandardButtonOf(bit));
        buttons[button] = bit;
        if (bit == request.default_button) box.setDefaultButton(button);
    }
    impl_->open_box = &box;
    if (!CloseDownPending()) box.exec();
    impl_->open_box = nullptr;
    auto chosen = buttons.find(box.clickedButton());
    if (chosen != buttons.end()) return chosen->second;
    // Closed without a button (Escape or the close box).
    if (request.buttons & BUTTON_CANCEL) return BUTTON_CANCEL;
    return request.default_button;
}

void QtBackend::set_cursor(Cursor cursor)
{
    impl_->cursor = cursor;
    if (cursor == Cursor::Hand && !impl_->cursor_overridden) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::PointingHandCursor));
        impl_->cursor_overridden = true;
    } else if (cursor == Cursor::Default && impl_->cursor_overridden) {
        QGuiApplication::restoreOverrideCursor();
        impl_->cursor_overridden = false;
    }
}

std::optional<Rect> QtBackend::available_area(const Window& window, std::optional<Point> point)
{
    const QSize base = qt::DialogBaseUnits(qt::WindowFont(window.description()));
    // Pixels to units, rounded inwards: a client area within the units
    // given lies within the pixels.
    auto floor_units = [](int pixels, int units, int per) {
        const long long scaled = static_cast<long long>(pixels) * units;
        return static_cast<int>(scaled >= 0 ? scaled / per : -((-scaled + per - 1) / per));
    };
    auto ceil_units = [&](int pixels, int units, int per) { return -floor_units(-pixels, units, per); };
    QScreen* screen = nullptr;
    if (point)
        screen = QGuiApplication::screenAt(QPoint(static_cast<int>(static_cast<long long>(point->x) * base.width() / 4),
                                                  static_cast<int>(static_cast<long long>(point->y) * base.height() / 8)));
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return std::nullopt;
    QRect area = screen->availableGeometry();
    // The frame the window manager put around a window of ours already shown
    // (its title bar above the client area): a restored window gets the same.
    for (Window* open : OpenWindows()) {
        const qt::NativeWindow* shown = impl_->find(*open);
        if (!shown || !shown->isVisible()) continue;
        const QRect frame = shown->frameGeometry();
        const QRect client = shown->geometry();
        area = area.marginsRemoved(QMargins(client.left() - frame.left(), client.top() - frame.top(),
                                            frame.right() - client.right(), frame.bottom() - client.bottom()));
        break;
    }
    if (area.width() <= 0 || area.height() <= 0) return std::nullopt;
    const int left = ceil_units(area.left(), 4, base.width());
    const int top = ceil_units(area.top(), 8, base.height());
    const int right = floor_units(area.left() + area.width(), 4, base.width());
    const int bottom = floor_units(area.top() + area.height(), 8, base.height());
    return Rect{left, top, right - left, bottom - top};
}

bool QtBackend::save_screenshot(Window& window, const std::string& path)
{
    qt::NativeWindow* native = impl_->find(window);
    if (!native) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return native->grab().save(qt::ToQString(path), "PNG");
}

// ---------------------------------------------------------------------------
// For tests

const std::vector<unsigned>& QtBackend::beeps() const { return impl_->beeps; }
const std::vector<std::string>& QtBackend::flashes() const { return impl_->flashes; }
const std::vector<MessageBoxRequest>& QtBackend::messages() const { return impl_->messages; }
Cursor QtBackend::cursor() const { return impl_->cursor; }
void QtBackend::set_idle_hook(std::function<bool()> hook) { impl_->idle_hook = std::move(hook); }
void QtBackend::set_answer_message_boxes(bool on) { impl_->answer_message_boxes = on; }

void QtBackend::set_application_id(const std::string& id)
{
    const QString name = QString::fromStdString(id);
    QGuiApplication::setDesktopFileName(name); // the Wayland app id
    QCoreApplication::setApplicationName(name); // the class of the X11 WM_CLASS
}

QWidget* QtBackend::native_window(const Window& window) const { return impl_->find(window); }

QWidget* QtBackend::control_widget(const Window& window, int control) const
{
    qt::NativeWindow* native = impl_->find(window);
    return native ? native->control_widget(control) : nullptr;
}

QWidget* QtBackend::key_widget(const Window& window, int control) const
{
    qt::NativeWindow* native = impl_->find(window);
    return native ? native->key_widget(control) : nullptr;
}

} // namespace rt
