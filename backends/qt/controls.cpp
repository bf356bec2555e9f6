/*
 * Paints and drives the custom widgets declared in controls.h. Each setter stores its value and
 * schedules a repaint, and paintEvent draws from the stored state alone. ImageView keeps its
 * scroll bars in step with the content and viewport sizes, and the paint offsets come from the
 * scroll bar values. SpinView asks the style to hit-test and draw a spin box, places its line edit
 * in the edit field, and turns a held arrow into steps driven by a timer. HotRegion and SpinView
 * report the user's actions only through their callbacks.
 */
#include "backends/qt/controls.h"

#include <utility>

#include <QMouseEvent>
#include <QScrollBar>
#include <QPainter>
#include <QStyleOptionSpinBox>
#include <qdrawutil.h>

#include "platform/image/image.h"

namespace rt::qt {

namespace {

// A held spin arrow waits this long after the first step, then repeats at the shorter interval
// below.
constexpr int kRepeatDelayMs = 400;
constexpr int kRepeatIntervalMs = 80;

} // namespace

// ---------------------------------------------------------------------------
// TextLabel

TextLabel::TextLabel(QWidget* parent) : QWidget(parent) {}

void TextLabel::set_text(const QString& text)
{
    // An unchanged text is not repainted.
    if (text_ == text) return;
    text_ = text;
    update();
}

void TextLabel::set_colour(std::optional<QColor> colour)
{
    colour_ = colour;
    update();
}

void TextLabel::set_fill(std::optional<QColor> fill)
{
    fill_ = fill;
    update();
}

void TextLabel::set_alignment(Qt::Alignment alignment)
{
    alignment_ = alignment;
    update();
}

void TextLabel::set_mnemonic(bool on)
{
    mnemonic_ = on;
    update();
}

QString TextLabel::shown_text() const
{
    QString shown = text_;
    if (mnemonic_) {
        // "&&" is parked on a placeholder while single ampersands are removed: "&Save && Quit"
        // becomes "Save & Quit".
        shown.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        shown.remove(QLatin1Char('&'));
        shown.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    }
    return shown;
}

int TextLabel::natural_width() const
{
    QFontMetrics metrics(font());
    int width = 0;
    for (const QString& line : shown_text().split(QLatin1Char('\n')))
        width = std::max(width, metrics.horizontalAdvance(line));
    // One pixel more than the widest line, measured on the text as shown and split at newlines.
    return width + 1;
}

void TextLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (fill_) painter.fillRect(rect(), *fill_);
    painter.setFont(font());
    QColor colour = colour_.value_or(palette().color(QPalette::WindowText));
    // A disabled label always uses the palette's disabled text colour, even when it has a colour
    // of its own.
    if (!isEnabled()) colour = palette().color(QPalette::Disabled, QPalette::WindowText);
    painter.setPen(colour);
    // The label's vertical alignment is always top; only its horizontal flags come from
    // alignment_.
    int flags = static_cast<int>(alignment_) | Qt::AlignTop | Qt::TextExpandTabs;
    if (mnemonic_) flags |= Qt::TextShowMnemonic;
    // The raw text is drawn: with TextShowMnemonic Qt itself underlines the '&' letter, and
    // without it every '&' shows literally.
    painter.drawText(rect(), flags, text_);
}

// ---------------------------------------------------------------------------
// PanelView

PanelView::PanelView(QWidget* parent) : QWidget(parent) {}

void PanelView::set_fill(std::optional<QColor> fill)
{
    fill_ = fill;
    update();
}

void PanelView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (fill_) {
        painter.fillRect(rect(), *fill_);
        // A filled panel draws no frame.
        return;
    }
    qDrawShadePanel(&painter, rect(), palette(), /*sunken=*/true, 1);
}

// ---------------------------------------------------------------------------
// FlashOverlay

FlashOverlay::FlashOverlay(QWidget* parent) : QWidget(parent), timer_(new QTimer(this))
{
    setObjectName(QStringLiteral("rt_flash"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    timer_->setSingleShot(true);
    // Single shot, so the overlay hides once, kShownMilliseconds after the latest flash.
    QObject::connect(timer_, &QTimer::timeout, this, [this] { hide(); });
}

void FlashOverlay::flash(QWidget* target)
{
    constexpr int kMargin = 2; // the frame lies just outside the control
    // mapTo requires parentWidget() to be an ancestor of target; the target's origin is mapped
    // into the overlay's own parent coordinates.
    const QRect over(target->mapTo(parentWidget(), QPoint(0, 0)), target->size());
    // A 100×20 target gives a 104×24 overlay starting 2 pixels above and left of it.
    setGeometry(over.adjusted(-kMargin, -kMargin, kMargin, kMargin));
    raise();
    show();
    // Starting a running timer restarts it, so a repeated flash extends the display.
    timer_->start(kShownMilliseconds);
}

void FlashOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor frame(220, 0, 0);
    painter.fillRect(rect(), QColor(255, 80, 80, 110));
    painter.setPen(QPen(frame, 2));
    // The 2-pixel pen is inset by 1 so the whole stroke stays inside the widget.
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
}

// ---------------------------------------------------------------------------
// GroupView

GroupView::GroupView(QWidget* parent) : QWidget(parent) {}

void GroupView::set_title(const QString& title)
{
    title_ = title;
    update();
}

void GroupView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics(font());
    // The frame starts half a line down, so its top edge crosses the caption's middle.
    const QRect frame = rect().adjusted(0, metrics.height() / 2, 0, 0);
    qDrawShadeRect(&painter, frame, palette(), /*sunken=*/true, 1, 0);
    if (title_.isEmpty()) return;
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine;
    // The caption's box is measured at the origin, moved 8 pixels in and widened 2 pixels on each
    // side.
    QRect caption = metrics.boundingRect(QRect(0, 0, width(), metrics.height()), flags, title_);
    caption.moveTo(8, 0);
    caption.adjust(-2, 0, 2, 0);
    // The window colour erases the frame's top line behind the caption before the text is drawn.
    painter.fillRect(caption, palette().color(QPalette::Window));
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(caption, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, title_);
}

// ---------------------------------------------------------------------------
// ImageView

ImageView::ImageView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    horizontalScrollBar()->setSingleStep(kScrollStep);
    verticalScrollBar()->setSingleStep(kScrollStep);
    update_scroll_bars();
}

void ImageView::set_pixmap(const QPixmap& pixmap, Fit fit)
{
    // A pixmap replaces any shared picture, which releases that picture's pixels.
    picture_pixels_ = QImage();
    picture_.reset();
    pixmap_ = pixmap;
    fit_ = fit;
    update_scroll_bars();
    viewport()->update();
}

void ImageView::set_picture(std::shared_ptr<const Image> picture)
{
    pixmap_ = QPixmap();
    picture_pixels_ = QImage();
    // A picture whose byte count is not width × height × 4 (10×5 needs 200) is dropped, and the
    // view shows nothing.
    picture_.reset();
    if (picture && picture->width > 0 && picture->height > 0 &&
        picture->rgba.size() == static_cast<std::size_t>(picture->width) * static_cast<std::size_t>(picture->height) * 4) {
        // A read-only view of the picture's own rows: red, green, blue,
        // alpha, no padding.
        picture_pixels_ = QImage(picture->rgba.data(), picture->width, picture->height, picture->width * 4,
                                 QImage::Format_RGBA8888);
        // Kept after the QImage is built because the QImage only points at these bytes; picture_
        // keeps them alive.
        picture_ = std::move(picture);
    }
    // A picture is always shown at its natural size, which is why paintEvent's Stretch branch
    // draws only pixmap_.
    fit_ = Fit::NaturalSize;
    update_scroll_bars();
    viewport()->update();
}

QSize ImageView::content_size() const
{
    // A pixmap's size is taken in device-independent pixels, so a 2× pixmap of 200×100 counts as
    // 100×50.
    return picture_ ? picture_pixels_.size() : pixmap_.deviceIndependentSize().toSize();
}

void ImageView::update_scroll_bars()
{
    // Scroll bars exist only for natural-size content that is not empty; otherwise both are
    // switched off and held at 0.
    const bool natural = fit_ == Fit::NaturalSize && !content_size().isEmpty();
    const Qt::ScrollBarPolicy policy = natural ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    setHorizontalScrollBarPolicy(policy);
    setVerticalScrollBarPolicy(policy);
    if (!natural) {
        horizontalScrollBar()->setRange(0, 0);
        verticalScrollBar()->setRange(0, 0);
        return;
    }
    const QSize area = viewport()->size();
    const QSize picture = content_size();
    // A 500-pixel-wide picture in a 300-pixel viewport scrolls from 0 to 200, one page being 300.
    horizontalScrollBar()->setRange(0, std::max(0, picture.width() - area.width()));
    horizontalScrollBar()->setPageStep(area.width());
    verticalScrollBar()->setRange(0, std::max(0, picture.height() - area.height()));
    verticalScrollBar()->setPageStep(area.height());
}

void ImageView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    update_scroll_bars();
}

// Nothing is moved here; paintEvent reads the scroll bar values again, so a repaint is enough.
void ImageView::scrollContentsBy(int, int) { viewport()->update(); }

void ImageView::paintEvent(QPaintEvent*)
{
    const QSize picture = content_size();
    if (picture.isEmpty()) return;
    QPainter painter(viewport());
    if (fit_ == Fit::Stretch) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(viewport()->rect(), pixmap_);
        return;
    }
    const QSize area = viewport()->size();
    // Content smaller than the viewport is centred (100 in 300 gives x = 100); larger content is
    // shifted left by the scroll value.
    const int x = picture.width() <= area.width() ? (area.width() - picture.width()) / 2
                                                  : -horizontalScrollBar()->value();
    const int y = picture.height() <= area.height() ? (area.height() - picture.height()) / 2
                                                    : -verticalScrollBar()->value();
    if (picture_)
        painter.drawImage(x, y, picture_pixels_);
    else
        painter.drawPixmap(x, y, pixmap_);
}

// ---------------------------------------------------------------------------
// ShapeView

ShapeView::ShapeView(QWidget* parent, Shape shape) : QWidget(parent), shape_(shape) {}

void ShapeView::set_colour(std::optional<QColor> colour)
{
    colour_ = colour;
    update();
}

void ShapeView::set_fill(std::optional<QColor> fill)
{
    fill_ = fill;
    update();
}

void ShapeView::set_line(QPoint from, QPoint to)
{
    from_ = from;
    to_ = to;
    update();
}

void ShapeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor colour = colour_.value_or(QColor(Qt::black));
    if (shape_ == Shape::Line) {
        painter.setPen(QPen(colour, 1));
        // A line ignores the fill and runs between the points the layout set, not between the
        // widget's corners.
        painter.drawLine(from_, to_);
        return;
    }
    if (fill_) painter.fillRect(rect(), *fill_);
    painter.setPen(QPen(colour, 1));
    painter.setBrush(Qt::NoBrush);
    // Shrinking the rectangle by one keeps the right and bottom edges of the 1-pixel outline
    // inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---------------------------------------------------------------------------
// HotRegion

HotRegion::HotRegion(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

void HotRegion::enterEvent(QEnterEvent*)
{
    if (on_enter) on_enter();
}

void HotRegion::leaveEvent(QEvent*)
{
    if (on_leave) on_leave();
}

void HotRegion::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) pressed_ = true;
    event->accept();
}

void HotRegion::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    const bool was_pressed = pressed_;
    pressed_ = false;
    // The press flag is cleared first, so a release outside the region forgets the press and
    // reports nothing.
    if (!rect().contains(event->position().toPoint())) return;
    if (was_pressed) {
        if (on_click) on_click();
    } else if (on_release) {
        on_release();
    }
}

// ---------------------------------------------------------------------------
// SpinView

SpinView::SpinView(QWidget* parent) : QWidget(parent), edit_(new QLineEdit(this))
{
    edit_->setFrame(false);
    edit_->installEventFilter(this);
    // Hover events let the style repaint an arrow as the mouse moves over it.
    setAttribute(Qt::WA_Hover);
    repeat_.setSingleShot(false);
    QObject::connect(&repeat_, &QTimer::timeout, this, [this] {
        // The first timeout comes after kRepeatDelayMs; from then on the timer fires at the
        // shorter repeat interval.
        repeat_.setInterval(kRepeatIntervalMs);
        step();
    });
}

void SpinView::init_option(QStyleOptionSpinBox& option) const
{
    option.initFrom(this);
    option.rect = rect();
    option.frame = true;
    option.buttonSymbols = QAbstractSpinBox::UpDownArrows;
    option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown |
                         QStyle::SC_SpinBoxEditField;
    // Arrows are drawn disabled when the widget is disabled or the entry is read-only, matching
    // what mousePressEvent accepts.
    option.stepEnabled = isEnabled() && !edit_->isReadOnly()
                             ? (QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled)
                             : QAbstractSpinBox::StepNone;
    option.activeSubControls = pressed_;
    // The pressed arrow is marked active and sunken so the style draws it held down.
    if (pressed_ != QStyle::SC_None) option.state |= QStyle::State_Sunken;
    if (edit_->hasFocus()) option.state |= QStyle::State_HasFocus;
}

void SpinView::paintEvent(QPaintEvent*)
{
    QStyleOptionSpinBox option;
    init_option(option);
    QPainter painter(this);
    style()->drawComplexControl(QStyle::CC_SpinBox, &option, &painter, this);
}

void SpinView::resizeEvent(QResizeEvent*)
{
    QStyleOptionSpinBox option;
    init_option(option);
    // The line edit is laid into the style's edit-field rectangle, leaving the frame and arrows to
    // paintEvent.
    edit_->setGeometry(style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, this));
}

void SpinView::changeEvent(QEvent* event)
{
    // Disabling the widget while an arrow is held stops the repeat, so no further steps arrive.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        repeat_.stop();
        pressed_ = QStyle::SC_None;
    }
    QWidget::changeEvent(event);
}

bool SpinView::eventFilter(QObject* watched, QEvent* event)
{
    // The base filter is still called and its result returned, so the entry receives its focus
    // events.
    if (watched == edit_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) update();
    return QWidget::eventFilter(watched, event);
}

void SpinView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !isEnabled() || edit_->isReadOnly()) return;
    QStyleOptionSpinBox option;
    init_option(option);
    QStyle::SubControl hit =
        style()->hitTestComplexControl(QStyle::CC_SpinBox, &option, event->position().toPoint(), this);
    // Only the two arrows start a step; a press on the frame or the edit field does nothing.
    if (hit != QStyle::SC_SpinBoxUp && hit != QStyle::SC_SpinBoxDown) return;
    pressed_ = hit;
    update();
    // One step is reported at once, and repetition begins only if the button is still held after
    // the delay.
    step();
    repeat_.start(kRepeatDelayMs);
}

void SpinView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // A release anywhere stops the repetition, even away from the arrow.
    repeat_.stop();
    if (pressed_ != QStyle::SC_None) {
        pressed_ = QStyle::SC_None;
        update();
    }
}

void SpinView::step()
{
    // Without a callback, or once the arrow is released, a late timeout reports nothing.
    if (!on_step || pressed_ == QStyle::SC_None) return;
    on_step(pressed_ == QStyle::SC_SpinBoxUp ? Step::Up : Step::Down);
}

} // namespace rt::qt
