/*
 * Shows a runtime Window as a top-level Qt widget and carries the user's actions on it back to the
 * runtime. open builds one widget per control into views_, with control n at index n-1, and lowers
 * the background kinds beneath the rest. It then applies each control's items, text, state,
 * geometry, tooltip, picture and accessibility before showing the window. apply later pushes only
 * what a WindowChanges marks. Runtime-driven changes run with applying_ raised, and the signal
 * handlers and window events check it, so only the user's own edits, clicks, selections, moves and
 * resizes reach the input:: calls. Geometry is kept in dialog units converted through base units
 * of the window font, and text crosses as UTF-8 with 1-based byte offsets.
 */
#include "backends/qt/native_window.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QCloseEvent>
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>
#include <QWindow>

#include "platform/image/image.h"
#include "backends/qt/accessibility.h"
#include "backends/qt/colours.h"
#include "backends/qt/controls.h"
#include "platform/runtime/accessible.h"
#include "platform/runtime/backend.h"

namespace rt::qt {

namespace {

// Dynamic property set on each control's widget in create_control, holding its control number;
// control_of reads it back from any descendant.
const char* const kControlProperty = "rt_control";

// a * b / c rounded half away from zero, as Windows' MulDiv does; held
// within what a widget can be (QWIDGETSIZE_MAX either way), so that sums of
// positions and sizes stay within int.
int MulDiv(int a, int b, int c)
{
    // A zero divisor yields 0 instead of dividing.
    if (c == 0) return 0;
    const double most = QWIDGETSIZE_MAX;
    // The product is formed in double, so a * b cannot overflow int. For example, MulDiv(10, 7, 4)
    // = 17.5 rounds to 18 and MulDiv(-10, 7, 4) to -18.
    return static_cast<int>(std::lround(std::clamp(static_cast<double>(a) * b / c, -most, most)));
}

// The colour is opaque, with no alpha taken from the runtime.
QColor ToQColor(const Color& colour) { return QColor(colour.red, colour.green, colour.blue); }

Qt::Alignment HorizontalAlignment(Alignment alignment)
{
    switch (alignment) {
    case Alignment::Center: return Qt::AlignHCenter;
    case Alignment::Right: return Qt::AlignRight;
    // Left and any other value align left.
    default: return Qt::AlignLeft;
    }
}

// Tooltips keep their line breaks (CR LF or LF) and their leading blanks.
QString TooltipText(const std::string& tooltip)
{
    // An empty string is what setToolTip takes as no tooltip.
    if (tooltip.empty()) return {};
    QString text = ToQString(tooltip);
    // CR LF becomes LF first, then stray CRs are dropped, so "a\r\nb\rc" becomes "a\nbc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.remove(QLatin1Char('\r'));
    // The result is rich text with markup characters escaped and whitespace kept as written.
    return Qt::convertFromPlainText(text, Qt::WhiteSpacePre);
}

// Kinds drawn behind every other control.
bool IsBackground(ControlKind kind)
{
    // open lowers these widgets so they sit beneath the other controls.
    return kind == ControlKind::Panel || kind == ControlKind::Group || kind == ControlKind::Option;
}

// Kinds that let the mouse through (unless they show a tooltip).
bool IsStatic(ControlKind kind)
{
    // create_control makes these transparent to the mouse, and apply_mouse_transparency revises
    // that.
    switch (kind) {
    case ControlKind::String:
    case ControlKind::Prompt:
    case ControlKind::Panel:
    case ControlKind::Image:
    case ControlKind::Line:
    case ControlKind::Box:
    case ControlKind::Group:
    case ControlKind::Option:
    case ControlKind::Progress:
        return true;
    default:
        return false;
    }
}

// Kinds that take the focus when clicked into (buttons, check boxes and
// radio buttons take it through their click).
bool FocusOnPress(ControlKind kind)
{
    // focus_on_press uses this to decide which clicks ask the runtime for focus.
    switch (kind) {
    case ControlKind::Entry:
    case ControlKind::Spin:
    case ControlKind::Text:
    case ControlKind::RichText:
    case ControlKind::List:
    case ControlKind::DropList:
    case ControlKind::Combo:
    case ControlKind::DropCombo:
        return true;
    default:
        return false;
    }
}

// Character positions in a QString and the 1-based byte positions of the
// runtime's UTF-8 text.
int BytesBefore(const QString& text, int index)
{
    // Counts the UTF-8 bytes of the first index characters: BytesBefore("éa", 1) is 2.
    return static_cast<int>(text.left(index).toUtf8().size());
}

// Gives the first character index at which at least bytes bytes lie before it. A count inside a
// multi-byte character rounds up: IndexOfByte("éa", 1) is 1. A count past the end gives the text's
// length.
int IndexOfByte(const QString& text, int bytes)
{
    int used = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (used >= bytes) return i;
        used += static_cast<int>(QString(text.at(i)).toUtf8().size());
    }
    return static_cast<int>(text.size());
}

// Wayland tells a program neither where its windows are nor lets it place
// them: a position read there is always 0,0 and not the window's.
bool PositionsKnown() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

void SetNoFocus(QWidget* widget)
{
    widget->setFocusPolicy(Qt::NoFocus);
    // Descendants are covered too, such as a combo's or spin's line edit; make_accessible later
    // gives the key widget TabFocus.
    for (QWidget* child : widget->findChildren<QWidget*>()) child->setFocusPolicy(Qt::NoFocus);
}

} // namespace

void BringToFront(QWidget* window)
{
    // The offscreen platform has no stacking order and says so on every raise.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) window->raise();
    // Asks the window system to give this window the keyboard focus.
    window->activateWindow();
}

QFont WindowFont(const WindowDescription& description)
{
    // An empty font name means Arial, and a non-positive size means 10 points.
    QFont font(ToQString(description.font.name.empty() ? std::string("Arial") : description.font.name));
    font.setPointSize(description.font.size > 0 ? description.font.size : 10);
    font.setBold(description.font.bold);
    font.setItalic(description.font.italic);
    font.setUnderline(description.font.underline);
    return font;
}

QSize DialogBaseUnits(const QFont& font)
{
    QFontMetrics metrics(font);
    // The average width of the 52 letters, rounded: a total advance of 364 px gives 364/26 = 14
    // and (14 + 1)/2 = 7.
    const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Both units are at least 1 because to_units_x and to_units_y divide by them.
    return QSize(std::max(1, (letters / 26 + 1) / 2), std::max(1, metrics.height()));
}

QString ToQString(const std::string& text)
{
    // Stateless decoding, so each call judges its string alone. Any invalid UTF-8 makes the whole
    // string read as Latin-1, one character per byte.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    if (!utf8.hasError()) return decoded;
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromQString(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// ---------------------------------------------------------------------------
// Construction

NativeWindow::NativeWindow(Window& window, WindowHost& host) : QWidget(nullptr), window_(window), host_(host)
{
    const WindowDescription& d = window.description();
    // CustomizeWindowHint lets only the listed hints show. The system menu adds close and
    // minimise, and resizable adds maximise.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (d.system_menu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint;
    if (d.resizable) flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
    setFocusPolicy(Qt::NoFocus);

    font_ = WindowFont(d);
    setFont(font_);
    // Cached once here; every unit conversion below uses these two values.
    const QSize base = DialogBaseUnits(font_);
    base_width_ = base.width();
    base_height_ = base.height();

    // A gray window has the scheme's button-face background, any other a
    // white one with a light palette, whatever the scheme (colours.h).
    setPalette(WindowPalette(d.gray));
    // Without autofill, the palette's window colour would not be painted behind the controls.
    setAutoFillBackground(true);
    InstallAccessibility();

    if (!d.icon.empty()) {
        QPixmap icon = host_.resource_pixmap(d.icon);
        // A resource that yields no pixmap leaves the default icon.
        if (!icon.isNull()) setWindowIcon(QIcon(icon));
    }
}

NativeWindow::~NativeWindow() = default;

// Horizontal units are a quarter of base_width_ and vertical units an eighth of base_height_. With
// base 7x16, 10 units across are 18 px, 24 units down are 48 px, and 18 px across go back to 10
// units.
int NativeWindow::to_pixels_x(int units) const { return MulDiv(units, base_width_, 4); }
int NativeWindow::to_pixels_y(int units) const { return MulDiv(units, base_height_, 8); }
int NativeWindow::to_units_x(int pixels) const { return MulDiv(pixels, 4, base_width_); }
int NativeWindow::to_units_y(int pixels) const { return MulDiv(pixels, 8, base_height_); }

// applying_ is a counter so that nested runtime-driven work (open calling apply_placement, apply
// calling show_focus) stays suppressed until the outermost level ends.
bool NativeWindow::applying() const { return applying_ > 0; }

// Starts from the window font; a control can only add bold, italic or underline, never remove
// them.
QFont NativeWindow::control_font(const ControlDescription& d) const
{
    QFont font = font_;
    if (!d.font.name.empty()) font.setFamily(ToQString(d.font.name));
    if (d.font.size > 0) font.setPointSize(d.font.size);
    if (d.font.bold) font.setBold(true);
    if (d.font.italic) font.setItalic(true);
    if (d.font.underline) font.setUnderline(true);
    return font;
}

// views_ must already hold control_count() entries, as open assigns them. The lambdas take n by
// value and the Window by reference.
void NativeWindow::create_control(int n)
{
    const ControlDescription& d = window_.control_description(n);
    ControlView& v = views_[static_cast<std::size_t>(n - 1)];
    v.kind = d.kind;
    Window& window = window_;

    switch (d.kind) {
    case ControlKind::String:
    case ControlKind::Prompt: {
        auto* label = new TextLabel(this);
        // Only Prompt labels treat '&' as a mnemonic marker.
        label->set_mnemonic(d.kind == ControlKind::Prompt);
        label->set_alignment(HorizontalAlignment(d.alignment));
        if (d.color) label->set_colour(ToQColor(*d.color));
        if (d.background) {
            label->set_fill(ToQColor(*d.background));
            // A background without an explicit colour gets a text colour that stands out from it.
            if (!d.color) label->set_colour(TextColourOn(ToQColor(*d.background)));
        } else if (!d.transparent) {
            // An opaque label without its own background is filled with the window's colour; a
            // transparent one gets no fill.
            label->set_fill(palette().color(QPalette::Window));
        }
        v.label = label;
        v.widget = label;
        break;
    }
    case ControlKind::Panel: {
        auto* panel = new PanelView(this);
        if (d.background) panel->set_fill(ToQColor(*d.background));
        v.widget = panel;
        break;
    }
    case ControlKind::Image:
        v.widget = new ImageView(this);
        break;
    case ControlKind::Line:
    case ControlKind::Box: {
        auto* shape = new ShapeView(this, d.kind == ControlKind::Line ? ShapeView::Shape::Line : ShapeView::Shape::Box);
        if (d.color) shape->set_colour(ToQColor(*d.color));
        if (d.background) shape->set_fill(ToQColor(*d.background));
        v.widget = shape;
        break;
    }
    case ControlKind::Region: {
        auto* region = new HotRegion(this);
        region->on_enter = [&window, n] { input::mouse_in(window, n); };
        region->on_leave = [&window, n] { input::mouse_out(window, n); };
        region->on_release = [&window, n] { input::mouse_up(window, n); };
        region->on_click = [&window, n] { input::click(window, n); };
        v.widget = region;
        break;
    }
    case ControlKind::Spin: {
        auto* spin = new SpinView(this);
        spin->on_step = [&window, n](SpinView::Step step) {
            input::spin(window, n, step == SpinView::Step::Up ? SpinDirection::Up : SpinDirection::Down);
        };
        v.widget = spin;
        // The spin's edit serves as both the text field and the key widget, so focus and typing go
        // to the edit rather than the spin container.
        v.line = spin->edit();
        v.keys = spin->edit();
        break;
    }
    case ControlKind::Entry:
    case ControlKind::Text:
    case ControlKind::RichText:
        // An Entry, or a Text or RichText marked single_line, gets a QLineEdit; the rest get a
        // QPlainTextEdit.
        if (d.kind == ControlKind::Entry || d.single_line) {
            auto* line = new QLineEdit(this);
            v.widget = line;
            v.line = line;
        } else {
            auto* text = new QPlainTextEdit(this);
            // textChanged also fires on setPlainText, so the applying() check keeps the runtime's
            // own text from being reported back.
            QObject::connect(text, &QPlainTextEdit::textChanged, this, [this, text, n] {
                if (!applying()) input::text_edited(window_, n, FromQString(text->toPlainText()));
            });
            QObject::connect(text, &QPlainTextEdit::cursorPositionChanged, this, [this, n] {
                if (!applying()) report_selection(n);
            });
            v.widget = text;
            v.text = text;
        }
        break;
    case ControlKind::Button: {
        auto* button = new QPushButton(this);
        // Without auto-default, a button that gains focus does not become the Enter button; only
        // the description's default_button does.
        button->setAutoDefault(false);
        button->setDefault(d.default_button); // drawn as the button Enter presses
        button->setFlat(d.flat);
        if (!d.icon.empty()) {
            QPixmap icon = host_.resource_pixmap(d.icon);
            if (!icon.isNull()) button->setIcon(QIcon(icon));
        }
        QObject::connect(button, &QPushButton::clicked, this, [&window, n] { input::click(window, n); });
        v.widget = button;
        break;
    }
    case ControlKind::Check: {
        auto* check = new ReportingCheckBox(this);
        QObject::connect(check, &QCheckBox::clicked, this, [&window, n] { input::click(window, n); });
        v.widget = check;
        break;
    }
    case ControlKind::Radio: {
        auto* radio = new ReportingRadioButton(this);
        QObject::connect(radio, &QRadioButton::clicked, this, [&window, n] { input::click(window, n); });
        v.widget = radio;
        break;
    }
    case ControlKind::Group:
    case ControlKind::Option:
        v.widget = new GroupView(this);
        break;
    case ControlKind::List: {
        auto* list = new QListWidget(this);
        // Reports the pressed 1-based row, then shows whichever row the runtime settled on. A
        // chosen of 0 gives row -1, meaning nothing is selected.
        QObject::connect(list, &QListWidget::pressed, this, [this, list, n](const QModelIndex& index) {
            if (applying()) return;
            input::choose(window_, n, index.row() + 1);
            ++applying_;
            list->setCurrentRow(window_.control(n).chosen - 1);
            --applying_;
        });
        v.widget = list;
        break;
    }
    case ControlKind::DropList:
    case ControlKind::Combo:
    case ControlKind::DropCombo: {
        auto* combo = new QComboBox(this);
        const bool editable = d.kind != ControlKind::DropList;
        combo->setEditable(editable);
        if (editable) {
            // NoInsert stops Enter from adding the typed text as a new item, and removing the
            // completer stops Qt from completing text.
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->setCompleter(nullptr);
            v.line = combo->lineEdit();
        }
        QObject::connect(combo, &QComboBox::activated, this, [this, combo, n](int index) {
            if (applying()) return;
            input::choose(window_, n, index + 1);
            // The runtime decides what the list shows.
            ++applying_;
            combo->setCurrentIndex(window_.control(n).chosen - 1);
            if (QLineEdit* line = combo->lineEdit()) line->setText(ToQString(window_.control(n).text));
            --applying_;
        });
        v.widget = combo;
        break;
    }
    case ControlKind::Progress: {
        auto* bar = new QProgressBar(this);
        bar->setTextVisible(false);
        v.widget = bar;
        break;
    }
    default:
        v.widget = new QWidget(this);
        break;
    }

    if (v.line) {
        // Shared wiring for every line edit: entries, single-line text, spin edits and editable
        // combos. textEdited fires only on user edits, not on setText, so that connection needs no
        // applying() check.
        QLineEdit* line = v.line;
        // Drops would change the text without going through textEdited.
        line->setAcceptDrops(false);
        QObject::connect(line, &QLineEdit::textEdited, this,
                         [&window, n](const QString& text) { input::text_edited(window, n, FromQString(text)); });
        QObject::connect(line, &QLineEdit::cursorPositionChanged, this, [this, n] {
            if (!applying()) report_selection(n);
        });
        QObject::connect(line, &QLineEdit::selectionChanged, this, [this, n] {
            if (!applying()) report_selection(n);
        });
        if (d.kind != ControlKind::DropList) line->setAlignment(HorizontalAlignment(d.alignment) | Qt::AlignVCenter);
    }
    // Most kinds take keys on their main widget.
    if (!v.keys) v.keys = v.widget;

    QWidget* w = v.widget;
    w->setProperty(kControlProperty, n);
    w->setFont(control_font(d));
    QPalette palette = w->palette();
    // Labels already got their colour through set_colour.
    if (d.color && !v.label) {
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(role, ToQColor(*d.color));
    }
    // A background comes with a text colour that stands out from it.
    if (d.background && (v.line || v.text || d.kind == ControlKind::List || d.kind == ControlKind::Spin)) {
        // Base is the fill behind entered text.
        palette.setColor(QPalette::Base, ToQColor(*d.background));
        if (!d.color) palette.setColor(QPalette::Text, TextColourOn(ToQColor(*d.background)));
    }
    if (d.background && d.kind == ControlKind::Button) {
        palette.setColor(QPalette::Button, ToQColor(*d.background));
        if (!d.color) palette.setColor(QPalette::ButtonText, TextColourOn(ToQColor(*d.background)));
    }
    w->setPalette(palette);
    // Static kinds start transparent to the mouse; apply_mouse_transparency revises this once the
    // tooltip and picture are known.
    if (IsStatic(d.kind)) w->setAttribute(Qt::WA_TransparentForMouseEvents);
    // No widget takes focus on its own; the runtime moves it through show_focus.
    SetNoFocus(w);
}

// ---------------------------------------------------------------------------
// Showing the runtime's state

void NativeWindow::apply_text(int n)
{
    ControlView& v = views_[static_cast<std::size_t>(n - 1)];
    const ControlState& s = window_.control(n);
    const QString text = ToQString(s.text);
    switch (v.kind) {
    case ControlKind::String:
    case ControlKind::Prompt:
        v.label->set_text(text);
        // An auto-sized label's natural width changes with its text, so its geometry is redone.
        if (window_.control_description(n).at.width == AutoSize) apply_geometry(n);
        return;
    case ControlKind::Button: {
        auto* button = static_cast<QPushButton*>(v.widget);
        button->setText(text);
        // Clearing the shortcut keeps '&' as an underline only, as the runtime handles every key.
        button->setShortcut(QKeySequence()); // '&' only underlines: the runtime handles every key
        return;
    }
    case ControlKind::Check:
    case ControlKind::Radio:
        static_cast<QAbstractButton*>(v.widget)->setText(text);
        static_cast<QAbstractButton*>(v.widget)->setShortcut(QKeySequence());
        return;
    case ControlKind::Group:
    case ControlKind::Option:
        static_cast<GroupView*>(v.widget)->set_title(text);
        return;
    default:
        break;
    }
    if (v.line && v.kind != ControlKind::DropList) {
        // Text is set only when it differs, since setText moves the caret and would lose the
        // user's selection.
        if (v.line->text() != text) v.line->setText(text);
    } else if (v.text) {
        if (v.text->toPlainText() != text) v.text->setPlainText(text);
    }
}

void NativeWindow::apply_state(int n)
{
    ControlView& v = views_[static_cast<std::size_t>(n - 1)];
    const ControlState& s = window_.control(n);
    v.widget->setEnabled(s.enabled);
    v.widget->setVisible(s.visible);
    if (v.line) v.line->setReadOnly(s.read_only);
    if (v.text) v.text->setReadOnly(s.read_only);
    // Repaints the spin, whose look depends on its state.
    if (v.kind == ControlKind::Spin) v.widget->update();
    switch (v.kind) {
    case ControlKind::Check:
    case ControlKind::Radio:
        static_cast<QAbstractButton*>(v.widget)->setChecked(s.checked);
        break;
    case ControlKind::List:
        // A chosen of 0 gives row -1, meaning no selection.
        static_cast<QListWidget*>(v.widget)->setCurrentRow(s.chosen - 1);
        break;
    case ControlKind::DropList:
    case ControlKind::Combo:
    case ControlKind::DropCombo: {
        auto* combo = static_cast<QComboBox*>(v.widget);
        combo->setCurrentIndex(s.chosen - 1);
        // The edit text is set only when it differs, leaving the caret alone otherwise.
        if (combo->isEditable() && combo->lineEdit()->text() != ToQString(s.text))
            combo->lineEdit()->setText(ToQString(s.text));
        break;
    }
    case ControlKind::Progress: {
        auto* bar = static_cast<QProgressBar*>(v.widget);
        // The maximum is at least the minimum: low 0 and high -5 give a range of 0..0, and the
        // value is clamped into the range.
        bar->setRange(s.progress_low, std::max(s.progress_low, s.progress_high));
        bar->setValue(std::clamp(s.progress, bar->minimum(), bar->maximum()));
        break;
    }
    default:
        break;
    }
}

void NativeWindow::apply_geometry(int n)
{
    ControlView& v = views_[static_cast<std::size_t>(n - 1)];
    // The current position comes from the state; the designed one from the description says
    // whether a label is auto-sized.
    const Rect& at = window_.control(n).at;
    const Rect& designed = window_.control_description(n).at;
    const int x = to_pixels_x(at.x);
    const int y = to_pixels_y(at.y);
    // Negative sizes count as 0.
    int width = to_pixels_x(std::max(0, at.width));
    int height = to_pixels_y(std::max(0, at.height));
    if (v.label) {
        // Auto-sized labels grow to fit their text and font but never shrink below the given size.
        if (designed.width == AutoSize) width = std::max(width, v.label->natural_width());
        if (designed.height == AutoSize) height = std::max(height, QFontMetrics(v.label->font()).height());
    }
    if (v.kind == ControlKind::Line) {
        auto* shape = static_cast<ShapeView*>(v.widget);
        // A line's widget is at least 1x1, and the line runs corner to corner: 100x0 gives a 100x1
        // widget with a line from (0,0) to (99,0).
        shape->setGeometry(x, y, std::max(width, 1), std::max(height, 1));
        shape->set_line(QPoint(0, 0), QPoint(std::max(width - 1, 0), std::max(height - 1, 0)));
        return;
    }
    v.widget->setGeometry(x, y, width, height);
    if (v.kind == ControlKind::Button) {
        auto* button = static_cast<QPushButton*>(v.widget);
        // The icon side is the smaller dimension less 6, held within 8..16: a 23 px tall button
        // gets 16, and a 12 px one gets 8.
        const int side = std::clamp(std::min(width, height) - 6, 8, 16);
        button->setIconSize(QSize(side, side));
    }
}

void NativeWindow::apply_items(int n)
{
    ControlView& v = views_[static_cast<std::size_t>(n - 1)];
    const ControlState& s = window_.control(n);
    // Only combos and lists have items; other kinds are left alone.
    if (auto* combo = dynamic_cast<QComboBox*>(v.widget)) {
        combo->clear();
        for (const ListItem& item : s.items) combo->addItem(ToQString(item.text));
        combo->setCurrentIndex(s.chosen - 1);
        // Clearing the combo also clears its edit, so the runtime's text is put back.
        if (combo->isEditable()) combo->lineEdit()->setText(ToQString(s.text));
    } else if (auto* list = dynamic_cast<QListWidget*>(v.widget)) {
        list->clear();
        for (const ListItem& item : s.items) list->addItem(ToQString(item.text));
        list->setCurrentRow(s.chosen - 1);
    }
}

void NativeWindow::apply_picture(int n)
{
    ControlView& v = views_[static_cast<std::size_t>(n - 1)];
    if (v.kind != ControlKind::Image) return;
    auto* view = static_cast<ImageView*>(v.widget);
    const ControlState& s = window_.control(n);
    // A picture is used only if its byte count is exactly width × height × 4: a 2x3 picture needs
    // 24 bytes. Otherwise the description's icon resource is shown stretched, or nothing at all.
    if (s.picture && s.picture->width > 0 && s.picture->height > 0 &&
        s.picture->rgba.size() == static_cast<std::size_t>(s.picture->width) * s.picture->height * 4) {
        view->set_picture(s.picture);
    } else {
        const std::string& resource = window_.control_description(n).icon;
        view->set_pixmap(resource.empty() ? QPixmap() : host_.resource_pixmap(resource), ImageView::Fit::Stretch);
    }
    // The fit may have changed, and a NaturalSize image must take the mouse.
    apply_mouse_transparency(n);
}

void NativeWindow::apply_mouse_transparency(int n)
{
    ControlView& v = views_[static_cast<std::size_t>(n - 1)];
    if (!IsStatic(v.kind)) return;
    // A static control takes the mouse only to show its tooltip or to scroll its picture.
    bool takes_mouse = !window_.control(n).tooltip.empty();
    // An image at its natural size takes the mouse so it can be scrolled.
    if (v.kind == ControlKind::Image) takes_mouse |= static_cast<ImageView*>(v.widget)->fit() == ImageView::Fit::NaturalSize;
    v.widget->setAttribute(Qt::WA_TransparentForMouseEvents, !takes_mouse);
}

void NativeWindow::apply_tooltip(int n)
{
    ControlView& v = views_[static_cast<std::size_t>(n - 1)];
    v.widget->setToolTip(TooltipText(window_.control(n).tooltip));
    // A tooltip needs the mouse, so transparency is recomputed.
    apply_mouse_transparency(n);
}

void NativeWindow::apply_title() { setWindowTitle(ToQString(window_.state().title)); }

QRect NativeWindow::reachable_geometry(QRect wanted, bool positioned) const
{
    // The screen under the wanted centre is tried first, then the window's own screen, then the
    // primary screen. With no screen at all, the rectangle is returned unchanged.
    QScreen* screen = positioned ? QGuiApplication::screenAt(wanted.center()) : nullptr;
    if (!screen) screen = this->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return wanted;
    const QRect area = screen->availableGeometry();
    const WindowDescription& d = window_.description();
    const QSize least = d.resizable ? minimumSize() : QSize(0, 0); // a fixed frame's minimum is its size
    // The size is capped at the largest of the available area, the designed size and the minimum.
    // So a window designed larger than the screen keeps its design size: a 1280 px area, a 1400 px
    // design and a wanted 2000 px give 1400.
    const QSize most(std::max({area.width(), to_pixels_x(d.width), least.width()}),
                     std::max({area.height(), to_pixels_y(d.height), least.height()}));
    wanted.setSize(wanted.size().boundedTo(most));
    if (!positioned) return wanted;
    // A rectangle that touches any screen's available area is left where it is.
    for (QScreen* other : QGuiApplication::screens())
        if (other->availableGeometry().intersects(wanted)) return wanted;
    // Otherwise it is pulled onto the chosen screen's area. When it is wider or taller than the
    // area, it starts at the area's left or top edge.
    wanted.moveTo(std::clamp(wanted.x(), area.left(), std::max(area.left(), area.right() + 1 - wanted.width())),
                  std::clamp(wanted.y(), area.top(), std::max(area.top(), area.bottom() + 1 - wanted.height())));
    return wanted;
}

void NativeWindow::apply_placement()
{
    const WindowState& s = window_.state();
    const WindowDescription& d = window_.description();
    const bool shown_normal = !s.maximized && !s.minimized;
    if (!d.resizable) {
        const QSize wanted(to_pixels_x(s.normal_width), to_pixels_y(s.normal_height));
        // A fixed window's size is bounded by the screen alone. If that shrinks it while it is
        // shown normal, the runtime is told the size it really has.
        const QSize fixed = reachable_geometry(QRect(QPoint(0, 0), wanted), false).size();
        setFixedSize(fixed);
        if (fixed != wanted && shown_normal)
            input::resized(window_, to_units_x(fixed.width()), to_units_y(fixed.height()));
    } else {
        // A zero limit means none.
        setMinimumSize(s.min_width > 0 ? to_pixels_x(s.min_width) : 0, s.min_height > 0 ? to_pixels_y(s.min_height) : 0);
        setMaximumSize(s.max_width > 0 ? to_pixels_x(s.max_width) : QWIDGETSIZE_MAX,
                       s.max_height > 0 ? to_pixels_y(s.max_height) : QWIDGETSIZE_MAX);
    }
    // The window is restored first so that the normal geometry below applies to what is shown.
    if (opened_ && shown_normal && (isMaximized() || isMinimized())) showNormal();
    // The normal size and position. Qt keeps the normal geometry of a
    // maximized or minimized window itself and gives it back on restoring,
    // so it is set only while the window is shown normal (also before a
    // window that opens maximized is shown).
    if (!isMaximized() && !isMinimized()) {
        // A position counts only when both x and y are given.
        const bool positioned = s.normal_x && s.normal_y;
        // The comparison is made in units, so a pixel difference that rounds to the same unit
        // triggers no resize.
        const bool resize_it = to_units_x(width()) != s.normal_width || to_units_y(height()) != s.normal_height;
        // Positions are those of the client area, both ways: a window
        // manager's frame is known only once the window is shown, so a
        // position that included it would move the window by the frame on
        // every opening.
        const bool move_it =
            positioned && (to_units_x(geometry().x()) != *s.normal_x || to_units_y(geometry().y()) != *s.normal_y);
        if (resize_it || move_it) {
            const QRect wanted(positioned ? to_pixels_x(*s.normal_x) : geometry().x(),
                               positioned ? to_pixels_y(*s.normal_y) : geometry().y(),
                               to_pixels_x(s.normal_width), to_pixels_y(s.normal_height));
            const QRect placed = reachable_geometry(wanted, positioned);
            // Only a resize when the position is unchanged, so Qt keeps the window where it
            // stands.
            if (move_it || placed.topLeft() != wanted.topLeft()) {
                setGeometry(placed);
            } else {
                resize(placed.size());
            }
            // A size or position kept from going out of reach is the window's
            // now. (A window that opens maximized keeps it as the geometry Qt
            // restores it to; the runtime learns it then.)
            if (placed.size() != wanted.size() && shown_normal)
                input::resized(window_, to_units_x(placed.width()), to_units_y(placed.height()));
            if (placed.topLeft() != wanted.topLeft() && shown_normal && PositionsKnown())
                input::moved(window_, to_units_x(placed.x()), to_units_y(placed.y()));
        }
    }
    // Before opening, only the geometry is set; open shows the window in its maximized or
    // minimized state itself.
    if (!opened_) return;
    if (s.maximized && !isMaximized()) {
        showMaximized();
    } else if (s.minimized && !isMinimized()) {
        showMinimized();
    }
}

void NativeWindow::apply_selection()
{
    const WindowState& s = window_.state();
    // With no focused control there is no selection to show.
    if (s.focus == 0) return;
    ControlView& v = views_[static_cast<std::size_t>(s.focus - 1)];
    if (v.line && v.kind != ControlKind::DropList) {
        QLineEdit* line = v.line;
        const QString text = line->text();
        // The runtime's start is a 1-based byte and its end the last byte included. For "héllo",
        // bytes 2..3 select "é", characters 1..2, and an empty selection has start = end + 1.
        const int start = IndexOfByte(text, std::max(0, s.selection_start - 1));
        const int end = IndexOfByte(text, std::max(0, s.selection_end));
        if (s.selection_start >= 1 && end > start) {
            const int caret = s.caret_at_start ? start : end;
            // setSelection is called only when something differs. Its negative length for
            // caret_at_start selects backwards, leaving the caret at start.
            if (line->selectionStart() != start || line->selectedText().size() != end - start ||
                line->cursorPosition() != caret)
                line->setSelection(s.caret_at_start ? end : start, s.caret_at_start ? start - end : end - start);
        } else if (line->hasSelectedText() || line->cursorPosition() != start) {
            line->deselect();
            line->setCursorPosition(start);
        }
    } else if (v.text) {
        const QString text = v.text->toPlainText();
        const int start = IndexOfByte(text, std::max(0, s.selection_start - 1));
        // A text edit always keeps its anchor at start and its caret at end, ignoring
        // caret_at_start.
        const int end = std::max(start, IndexOfByte(text, std::max(0, s.selection_end)));
        QTextCursor cursor = v.text->textCursor();
        if (cursor.selectionStart() != start || cursor.selectionEnd() != end) {
            cursor.setPosition(start);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            v.text->setTextCursor(cursor);
        }
    }
}

void NativeWindow::report_selection(int n)
{
    ControlView& v = views_[static_cast<std::size_t>(n - 1)];
    int start = 0;
    int end = 0;
    bool caret_at_start = false;
    if (v.line) {
        const QString text = v.line->text();
        if (v.line->hasSelectedText()) {
            start = BytesBefore(text, v.line->selectionStart()) + 1;
            end = BytesBefore(text, v.line->selectionEnd());
            caret_at_start = v.line->cursorPosition() == v.line->selectionStart();
        } else {
            // With no selection, the caret's byte count is the end and start is one past it: a
            // caret after "hé" gives end 3 and start 4.
            end = BytesBefore(text, v.line->cursorPosition());
            start = end + 1;
        }
    } else if (v.text) {
        const QString text = v.text->toPlainText();
        QTextCursor cursor = v.text->textCursor();
        // A text edit's caret_at_start is reported as false.
        start = BytesBefore(text, cursor.selectionStart()) + 1;
        end = BytesBefore(text, cursor.selectionEnd());
    } else {
        return;
    }
    // Only the focused field's selection is the user's. A click into another
    // field moves its caret before the runtime has moved the focus there;
    // what the runtime selects on the focus's arrival (the whole text) wins.
    const WindowState& s = window_.state();
    if (s.focus != n ||
        (s.selection_start == start && s.selection_end == end && s.caret_at_start == caret_at_start))
        return;
    input::selection_changed(window_, n, start, end, caret_at_start);
}

void NativeWindow::open(NativeWindow* owner)
{
    const int count = window_.control_count();
    // A fresh entry per control, indexed by control number minus 1.
    views_.assign(static_cast<std::size_t>(count), ControlView{});
    // The whole build runs under applying_, so nothing set here is reported as user input.
    ++applying_;
    for (int n = 1; n <= count; ++n) create_control(n);
    // Going from last to first, each lower() puts the widget at the bottom, so the lowest-numbered
    // background ends up lowest: with panels 2 and 5, panel 2 is beneath panel 5 and both are
    // beneath every other control.
    for (int n = count; n >= 1; --n)
        if (IsBackground(views_[static_cast<std::size_t>(n - 1)].kind)) views_[static_cast<std::size_t>(n - 1)].widget->lower();
    for (int n = 1; n <= count; ++n) {
        apply_items(n);
        apply_text(n);
        apply_state(n);
        apply_geometry(n);
        apply_tooltip(n);
        apply_picture(n);
        make_accessible(n);
    }
    apply_accessible_names();
    apply_title();
    apply_placement();

    const WindowState& s = window_.state();
    // Centring applies only when the runtime gave no position, on the owner's screen or else the
    // primary screen.
    if (!(s.x && s.y) && window_.description().centered) {
        QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            QRect area = screen->availableGeometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
    }
    if (owner) {
        // An owned window blocks input to the application's other windows and stays tied to its
        // owner.
        setWindowModality(Qt::ApplicationModal);
        winId(); // creates the native window, so it can be given its owner
        if (QWindow* handle = windowHandle()) handle->setTransientParent(owner->windowHandle());
    }
    // Set before showing so that apply_placement and the event handlers treat the window as open.
    // Events raised while showing are still ignored until applying_ drops.
    opened_ = true;
    if (s.maximized) {
        showMaximized();
    } else if (s.minimized) {
        showMinimized();
    } else {
        show();
    }
    BringToFront(this);
    --applying_;
    // Runs after applying_ drops, since show_focus raises it again itself.
    show_focus();
}

void NativeWindow::apply(const WindowChanges& changes)
{
    // The focus is read before applying. A change to the focused control also re-runs show_focus,
    // so its selection is shown again after new text.
    const int focus = window_.state().focus;
    bool focused_changed = (changes.window & ChangedFocus) != 0;
    ++applying_;
    for (const auto& [n, what] : changes.controls) {
        // Control numbers outside 1..count are skipped.
        if (n < 1 || n > static_cast<int>(views_.size())) continue;
        if (what & ChangedItems) apply_items(n);
        if (what & ChangedText) apply_text(n);
        if (what & ChangedState) apply_state(n);
        if (what & ChangedGeometry) apply_geometry(n);
        if (what & ChangedTooltip) apply_tooltip(n);
        if (what & ChangedPicture) apply_picture(n);
        if (n == focus) focused_changed = true;
    }
    if (changes.window & ChangedTitle) apply_title();
    if (changes.window & ChangedPlacement) apply_placement();
    // Names and descriptions are recomputed for every control, not only those listed.
    if (!changes.controls.empty()) apply_accessible_names();
    --applying_;
    if (focused_changed) show_focus();
}

// ---------------------------------------------------------------------------
// What a screen reader finds (accessibility.h)

void NativeWindow::make_accessible(int n)
{
    ControlView& v = views_[static_cast<std::size_t>(n - 1)];
    // Reported as focusable. Tab and the mouse still leave Qt's focus alone:
    // the window takes Tab (focusNextPrevChild) and no widget takes focus
    // on a click; the runtime sets the focus.
    if (CanTakeFocus(v.kind)) v.keys->setFocusPolicy(Qt::TabFocus);
}

void NativeWindow::apply_accessible_names()
{
    for (int n = 1; n <= static_cast<int>(views_.size()); ++n) {
        ControlView& v = views_[static_cast<std::size_t>(n - 1)];
        const QString name = ToQString(AccessibleName(window_, n));
        // A combo's popup list is named too, as well as the widget and its key widget.
        QWidget* named[] = {v.widget, v.keys, nullptr};
        if (auto* combo = qobject_cast<QComboBox*>(v.widget)) named[2] = combo->view(); // its popup list
        for (QWidget* w : named)
            if (w && w->accessibleName() != name) w->setAccessibleName(name);
        // An image's text (the preview's page) is what it offers to read;
        // another control's description is its tooltip as plain text (Qt
        // would read the tooltip's markup).
        if (v.kind == ControlKind::Image) {
            const QString text = ToQString(window_.control(n).text);
            if (v.widget->accessibleDescription() != text) v.widget->setAccessibleDescription(text);
        } else {
            const QString description = ToQString(AccessibleDescription(window_, n));
            for (QWidget* w : {v.widget, v.keys})
                if (w && w->accessibleDescription() != description) w->setAccessibleDescription(description);
        }
    }
}

QWidget* NativeWindow::focus_target() const
{
    const int focus = window_.state().focus;
    QWidget* target = focus ? key_widget(focus) : nullptr;
    // With no focused control, or with its key widget hidden, the window itself takes the focus.
    if (!target || !target->isVisibleTo(this)) return const_cast<NativeWindow*>(this);
    return target;
}

void NativeWindow::flash(int control)
{
    QWidget* target = control_widget(control);
    if (!target || !target->isVisibleTo(this)) return;
    // The overlay is created on first use and then kept as a child of the window.
    if (!flash_) flash_ = new FlashOverlay(this);
    flash_->flash(target);
}

bool NativeWindow::has_runtime_focus() const { return focus_target()->hasFocus(); } // follows focus proxies

void NativeWindow::show_focus()
{
    QWidget* target = focus_target();
    ++applying_;
    // Done under applying_ so that the focus and selection set here are not reported back through
    // report_selection.
    if (!target->hasFocus()) target->setFocus(Qt::OtherFocusReason);
    apply_selection();
    --applying_;
}

// ---------------------------------------------------------------------------
// Lookups

QWidget* NativeWindow::control_widget(int control) const
{
    // Out-of-range numbers, and any number before open fills views_, give nullptr.
    if (control < 1 || control > static_cast<int>(views_.size())) return nullptr;
    return views_[static_cast<std::size_t>(control - 1)].widget;
}

QWidget* NativeWindow::key_widget(int control) const
{
    if (control < 1 || control > static_cast<int>(views_.size())) return nullptr;
    return views_[static_cast<std::size_t>(control - 1)].keys;
}

int NativeWindow::control_of(const QWidget* widget) const
{
    // Walks up from the widget until a widget carries the control property, stopping at this
    // window or at any other top-level such as a popup. 0 means no control.
    for (const QWidget* w = widget; w && w != this; w = w->parentWidget()) {
        QVariant number = w->property(kControlProperty);
        if (number.isValid()) return number.toInt();
        if (w->isWindow()) break;
    }
    return 0;
}

ControlKind NativeWindow::kind_of(int control) const
{
    // Out-of-range numbers give String, which is_text_field and FocusOnPress both reject.
    if (control < 1 || control > static_cast<int>(views_.size())) return ControlKind::String;
    return views_[static_cast<std::size_t>(control - 1)].kind;
}

// ---------------------------------------------------------------------------
// The user's actions on the window itself

int NativeWindow::focus_on_press(const QWidget* receiver) const
{
    if (receiver->window() != this) return 0; // a popup of the control
    const int n = control_of(receiver);
    if (n == 0) return 0;
    const ControlView& v = views_[static_cast<std::size_t>(n - 1)];
    // A disabled control or a kind that doesn't focus on click gives 0.
    if (!FocusOnPress(v.kind) || !v.widget->isEnabled()) return 0;
    // A press on the spin container itself, rather than its edit, asks for no focus.
    if (v.kind == ControlKind::Spin && receiver == v.widget) return 0;
    return n;
}

bool NativeWindow::is_text_field(int control) const
{
    switch (kind_of(control)) {
    case ControlKind::Entry:
    case ControlKind::Spin:
    case ControlKind::Text:
    case ControlKind::RichText:
        return true;
    default:
        return false;
    }
}

void NativeWindow::closeEvent(QCloseEvent* event)
{
    // The window never closes itself; the runtime decides through close_box.
    event->ignore();
    input::close_box(window_);
}

void NativeWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (applying() || !opened_) return;
    // The runtime learns a change of state before the size that comes with
    // it, whichever the window system reports first: the size of a maximized
    // window is never taken for its normal size.
    if (isMaximized() != window_.state().maximized) input::maximized(window_, isMaximized());
    const int width = to_units_x(this->width());
    const int height = to_units_y(this->height());
    const WindowState& s = window_.state();
    // Sizes are compared in units, so a pixel change that rounds to the same unit is not reported.
    if (width != s.width || height != s.height) input::resized(window_, width, height);
}

void NativeWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // Only a visible, normal window reports its position, and only where positions are known.
    if (applying() || !opened_ || !isVisible() || isMaximized() || isMinimized() || !PositionsKnown()) return;
    const int x = to_units_x(geometry().x());
    const int y = to_units_y(geometry().y());
    const WindowState& s = window_.state();
    if (s.x != x || s.y != y) input::moved(window_, x, y);
}

void NativeWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || applying() || !opened_) return;
    // Reports maximizing or restoring even when no resize follows.
    if (isMaximized() != window_.state().maximized) input::maximized(window_, isMaximized());
}

// Claiming Tab as handled keeps Qt from moving focus among the controls.
bool NativeWindow::focusNextPrevChild(bool) { return true; }

} // namespace rt::qt
