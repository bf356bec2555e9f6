#pragma once
// One runtime window shown as a top-level QWidget with a child widget per
// control. Internal to the Qt backend.
//
// Positions and sizes come in dialog units and are converted with the
// window's font: x pixels = units * base width / 4 and y pixels = units *
// font height / 8, where the base width is the average width of the 52
// letters A-Z and a-z rounded up to a whole pixel (computed as Windows
// computes dialog base units). For Arial 11 (Liberation Sans) at 96 dpi that
// is 9 by 17 pixels, so the 481 x 237 calculator window is 1082 x 504
// pixels. Conversions round half away from zero, both ways.
//
// Z-order: panels and group boxes lie behind every other control, in
// control order among themselves; every other control lies above the ones
// before it. Static controls (texts, panels, images, groups, lines, boxes,
// progress bars) let the mouse through to what lies below them, so a hot
// region under a text still sees the mouse.

#include <optional>
#include <string>
#include <vector>

#include <QFont>
#include <QPixmap>
#include <QWidget>

#include "platform/runtime/window.h"

class QLineEdit;
class QPlainTextEdit;

namespace rt::qt {

class FlashOverlay;
class TextLabel;

// What a window needs from the backend around it.
class WindowHost {
public:
    virtual ~WindowHost() = default;
    // The picture of an image resource; a null pixmap when there is none.
    virtual QPixmap resource_pixmap(const std::string& name) = 0;
};

// Puts a top-level window in front and gives it the keyboard (where the
// platform can put windows in front at all).
void BringToFront(QWidget* window);

// A window's font, and its dialog base units in pixels: x pixels = x units
// * width / 4, y pixels = y units * height / 8.
QFont WindowFont(const WindowDescription& description);
QSize DialogBaseUnits(const QFont& font);

// Text conversions: the runtime's texts are UTF-8 (Latin-1 when not valid UTF-8).
QString ToQString(const std::string& text);
std::string FromQString(const QString& text);

class NativeWindow : public QWidget {
public:
    NativeWindow(Window& window, WindowHost& host);
    ~NativeWindow() override;

    Window& window() const { return window_; }

    // Builds the controls and shows the window with everything the runtime
    // keeps for it. `owner`: the window it opens over (nullptr for the
    // first); such a window is modal, so the windows below take no input.
    void open(NativeWindow* owner);
    void apply(const WindowChanges& changes);
    // Gives the keyboard focus to the widget of the runtime's focused control
    // and shows the runtime's selection in it.
    void show_focus();
    // True when Qt's keyboard focus is on that widget.
    bool has_runtime_focus() const;
    // The visual bell on a control: its widget shown highlighted for a
    // moment (a hidden control is not flashed).
    void flash(int control);

    QWidget* control_widget(int control) const;
    QWidget* key_widget(int control) const;
    // The control a widget belongs to (0: the window itself or none).
    int control_of(const QWidget* widget) const;
    ControlKind kind_of(int control) const;
    // The control a mouse press on `receiver` puts the focus into: a field,
    // a list or a drop list; 0 for other controls (buttons, check boxes and
    // radio buttons report their click, which moves the focus; a spin's
    // arrows report a step, which does too).
    int focus_on_press(const QWidget* receiver) const;
    // A control whose text is edited in place (entry, spin, text box).
    bool is_text_field(int control) const;

    int to_pixels_x(int units) const;
    int to_pixels_y(int units) const;
    int to_units_x(int pixels) const;
    int to_units_y(int pixels) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Qt's own focus chain never moves the focus: the runtime does.
    bool focusNextPrevChild(bool next) override;

private:
    struct ControlView {
        ControlKind kind = ControlKind::String;
        QWidget* widget = nullptr;     // the control's own widget
        QWidget* keys = nullptr;       // where its keys go
        QLineEdit* line = nullptr;     // its one-line text, if any
        QPlainTextEdit* text = nullptr; // its multi-line text, if any
        TextLabel* label = nullptr;
    };

    void create_control(int control);
    QFont control_font(const ControlDescription& description) const;
    void apply_text(int control);
    void apply_state(int control);
    void apply_geometry(int control);
    void apply_items(int control);
    void apply_tooltip(int control);
    void apply_picture(int control);
    void apply_mouse_transparency(int control);
    void apply_title();
    // Accessibility: a focusable control's widget reported as such, and
    // every control's name (and an image's text) from the runtime.
    void make_accessible(int control);
    void apply_accessible_names();
    void apply_placement();
    // `wanted` (pixels) kept within reach: no larger than the available area
    // of its screen (unless the design or the minimum size is), and moved
    // onto that area when a `positioned` window would lie on no screen.
    QRect reachable_geometry(QRect wanted, bool positioned) const;
    void apply_selection();
    void report_selection(int control);
    QWidget* focus_target() const;
    bool applying() const;

    Window& window_;
    WindowHost& host_;
    QFont font_;
    int base_width_ = 8;
    int base_height_ = 16;
    std::vector<ControlView> views_; // control n at index n - 1
    int applying_ = 0;
    bool opened_ = false;
    FlashOverlay* flash_ = nullptr; // made on the first flash; a child of the window
};

} // namespace rt::qt
