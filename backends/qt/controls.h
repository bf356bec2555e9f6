#pragma once
// The widgets that show the runtime's controls where Qt has no widget of
// the right behaviour: static texts, panels, images, lines and boxes, hot
// regions, a spin box whose arrows only report a step (the runtime decides
// the new value) and check boxes and radio buttons that do not toggle
// themselves. Every one of them shows what it is given and reports the
// user's actions through callbacks; none keeps a value of its own.

#include <functional>
#include <memory>
#include <optional>

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QColor>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QWidget>

class QStyleOptionSpinBox;

namespace rt {
struct Image; // platform/image/image.h
}

namespace rt::qt {

// A text drawn in its font, colour and alignment, top-aligned like a
// static text. Transparent unless it has a fill colour. Shows '&' as the
// mnemonic underline when `mnemonic` is set, literally otherwise.
class TextLabel : public QWidget {
public:
    explicit TextLabel(QWidget* parent);
    void set_text(const QString& text);
    const QString& text() const { return text_; }
    // The text as painted: a mnemonic's '&' dropped ("&&" shows one '&').
    QString shown_text() const;
    void set_colour(std::optional<QColor> colour);
    void set_fill(std::optional<QColor> fill);
    void set_alignment(Qt::Alignment alignment);
    void set_mnemonic(bool on);
    // The width the text needs in the label's font.
    int natural_width() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    std::optional<QColor> colour_;
    std::optional<QColor> fill_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    bool mnemonic_ = false;
};

// A rectangle filled with its colour; without one, a sunken frame.
class PanelView : public QWidget {
public:
    explicit PanelView(QWidget* parent);
    void set_fill(std::optional<QColor> fill);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> fill_;
};

// A group box drawn as Windows draws one: an etched frame whose top line
// runs through the middle of the caption.
class GroupView : public QWidget {
public:
    explicit GroupView(QWidget* parent);
    void set_title(const QString& title);
    const QString& title() const { return title_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
};

// A picture: a resource stretched to the widget's size, or a picture the
// program made shown at its own size, centred, with scroll bars when it is
// larger than the widget. The program's picture is painted from its own
// pixels, which the view shares until it is given another picture; nothing
// is copied. One notch of the mouse wheel scrolls as far as in Qt's own
// scroll areas.
class ImageView : public QAbstractScrollArea {
public:
    enum class Fit { Stretch, NaturalSize };
    // How far one step of a scroll bar's arrow moves the picture, in pixels:
    // QScrollArea's step, so a wheel notch (three steps) moves it alike.
    static constexpr int kScrollStep = 20;

    explicit ImageView(QWidget* parent);
    void set_pixmap(const QPixmap& pixmap, Fit fit);
    // Shows `picture` at its own size (Fit::NaturalSize); nullptr shows nothing.
    void set_picture(std::shared_ptr<const Image> picture);
    Fit fit() const { return fit_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void update_scroll_bars();
    QSize content_size() const;

    QPixmap pixmap_;
    std::shared_ptr<const Image> picture_; // owns the pixels that `picture_pixels_` shows
    QImage picture_pixels_;
    Fit fit_ = Fit::Stretch;
};

// A straight line from one corner of the widget to the opposite one (a
// horizontal or vertical line when one side is 0), or a box with an
// optional fill.
class ShapeView : public QWidget {
public:
    enum class Shape { Line, Box };
    ShapeView(QWidget* parent, Shape shape);
    void set_colour(std::optional<QColor> colour);
    void set_fill(std::optional<QColor> fill);
    // Where the line runs when the widget is thicker than the line: the
    // line's own corners inside the widget (set by the window's layout).
    void set_line(QPoint from, QPoint to);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Shape shape_;
    std::optional<QColor> colour_;
    std::optional<QColor> fill_;
    QPoint from_;
    QPoint to_;
};

// The visual bell: a tinted, framed rectangle laid over a control for a
// moment, then hidden again. It takes neither the mouse nor the focus.
class FlashOverlay : public QWidget {
public:
    explicit FlashOverlay(QWidget* parent);
    // Lays itself over `target` (a widget of the same window) and shows for
    // a moment; a flash while one is shown starts it again.
    void flash(QWidget* target);
    static constexpr int kShownMilliseconds = 400;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer* timer_;
};

// An invisible area that reports the mouse entering and leaving it, a
// button released over it, and a click (pressed and released over it).
class HotRegion : public QWidget {
public:
    explicit HotRegion(QWidget* parent);
    std::function<void()> on_enter;
    std::function<void()> on_leave;
    std::function<void()> on_release; // released here, pressed elsewhere
    std::function<void()> on_click;   // pressed and released here

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

// An entry with up and down arrows, drawn by the style like a spin box.
// The arrows report steps (repeating while held down); the text is only
// what the window puts there and what the user types.
class SpinView : public QWidget {
public:
    enum class Step { Up, Down };
    explicit SpinView(QWidget* parent);
    QLineEdit* edit() const { return edit_; }
    std::function<void(Step)> on_step;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The frame shows whether the entry has the focus: repainted when it
    // gains or loses it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void init_option(QStyleOptionSpinBox& option) const;
    void step();

    QLineEdit* edit_;
    QTimer repeat_;
    QStyle::SubControl pressed_ = QStyle::SC_None;
};

// A check box that does not toggle itself: a click is reported and the
// window sets the state it decides.
class ReportingCheckBox : public QCheckBox {
public:
    explicit ReportingCheckBox(QWidget* parent) : QCheckBox(parent) {}

protected:
    void nextCheckState() override {}
};

class ReportingRadioButton : public QRadioButton {
public:
    explicit ReportingRadioButton(QWidget* parent) : QRadioButton(parent) { setAutoExclusive(false); }

protected:
    void nextCheckState() override {}
};

} // namespace rt::qt
