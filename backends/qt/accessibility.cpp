#include "backends/qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "backends/qt/controls.h"
#include "backends/qt/native_window.h"

namespace rt::qt {

namespace {

// A text that a screen reader reads but nobody edits or selects.
class ReadOnlyText : public QAccessibleTextInterface {
public:
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override
    {
        const QString all = content();
        if (end < 0 || end > all.size()) end = static_cast<int>(all.size());
        start = std::clamp(start, 0, end);
        return all.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(content().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }

protected:
    virtual QString content() const = 0;
};

// Static text: a label, a prompt, a figure of the result grid.
class LabelAccessible : public QAccessibleWidget, public ReadOnlyText {
public:
    explicit LabelAccessible(TextLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty()) text = content().trimmed();
        return text;
    }
    using ReadOnlyText::text;
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

protected:
    QString content() const override { return static_cast<TextLabel*>(widget())->shown_text(); }
};

// A picture; one that carries a text (its description) offers it to read.
class ImageAccessible : public QAccessibleWidget, public ReadOnlyText {
public:
    explicit ImageAccessible(ImageView* image) : QAccessibleWidget(image, QAccessible::Graphic) {}
    using QAccessibleWidget::text;
    using ReadOnlyText::text;
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // Offered also while empty: screen readers keep the interfaces an
        // object had when they first met it.
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

protected:
    QString content() const override { return widget()->accessibleDescription(); }
};

// A hot region over a link's text: a link, pressed as a click.
class RegionAccessible : public QAccessibleWidget {
public:
    explicit RegionAccessible(HotRegion* region) : QAccessibleWidget(region, QAccessible::Link) {}
    QStringList actionNames() const override { return {QAccessibleActionInterface::pressAction()}; }
    void doAction(const QString& action) override
    {
        auto* region = static_cast<HotRegion*>(widget());
        if (action == QAccessibleActionInterface::pressAction() && region->isEnabled() && region->on_click)
            region->on_click();
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = true;
        return state;
    }
};

class SpinAccessible : public QAccessibleWidget {
public:
    explicit SpinAccessible(SpinView* spin) : QAccessibleWidget(spin, QAccessible::SpinBox) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) return static_cast<SpinView*>(widget())->edit()->text().trimmed();
        return QAccessibleWidget::text(t);
    }
};

class GroupAccessible : public QAccessibleWidget {
public:
    explicit GroupAccessible(GroupView* group) : QAccessibleWidget(group, QAccessible::Grouping) {}
};

// A drop-down list of the runtime's: named by its prompt (on Linux Qt names
// a combo box by the item it shows), its value and its text the item shown;
// its popup list is its child, as in Qt's own, with the item shown selected.
class ComboAccessible : public QAccessibleWidget, public ReadOnlyText {
public:
    explicit ComboAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) return content();
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty()) text = content();
        return text;
    }
    using ReadOnlyText::text;
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(combo()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == combo()->view() ? 0 : -1;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = combo()->view()->isVisible();
        state.collapsed = !state.expanded;
        return state;
    }
    QStringList actionNames() const override
    {
        return {QAccessibleActionInterface::showMenuAction(), QAccessibleActionInterface::pressAction()};
    }
    void doAction(const QString& action) override
    {
        if (action == QAccessibleActionInterface::showMenuAction() || action == QAccessibleActionInterface::pressAction())
            combo()->showPopup();
    }

protected:
    QString content() const override { return combo()->currentText().trimmed(); }

private:
    QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }
};

// Marks the item a list shows as the selected one of its popup list (Qt
// selects it only while the popup is open, and its list items then tell
// their selection), again when the popup closes, and tells a screen reader that the list's text changed
// when the item does, by a key or the mouse. Qt itself tells the value's
// change (the bridge sends the list's selection-changed).
// Runs a function when the widget it watches is hidden.
class OnHide : public QObject {
public:
    OnHide(QObject* watched, std::function<void()> run) : QObject(watched), run_(std::move(run))
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide) run_();
        return false;
    }

private:
    std::function<void()> run_;
};

void FollowCurrentItem(QComboBox* combo)
{
    if (combo->property("qv_follows_item").toBool()) return;
    combo->setProperty("qv_follows_item", true);
    auto select = [combo] {
        QItemSelectionModel* selection = combo->view()->selectionModel();
        if (!selection) return;
        const QModelIndex item = combo->model()->index(combo->currentIndex(), combo->modelColumn(), combo->rootModelIndex());
        // Selected, not made current: the list's current item would read as focused.
        if (item.isValid())
            selection->select(item, QItemSelectionModel::ClearAndSelect);
        else
            selection->clear();
    };
    select();
    // The popup closed without a choice (Escape) leaves the item it last
    // showed selected.
    new OnHide(combo->view()->window(), select);
    auto shown = std::make_shared<QString>(combo->currentText().trimmed());
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [combo, select, shown] {
        select();
        const QString now = combo->currentText().trimmed();
        if (now != *shown) {
            QAccessibleTextUpdateEvent text(combo, 0, *shown, now);
            QAccessible::updateAccessibility(&text);
            *shown = now;
        }
    });
}

// The row of buttons of a message box: named after its window, not a
// nameless panel.
class ButtonRowAccessible : public QAccessibleWidget {
public:
    explicit ButtonRowAccessible(QDialogButtonBox* row) : QAccessibleWidget(row, QAccessible::Grouping) {}
    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty()) text = widget()->window()->windowTitle();
        return text;
    }
};

// A message box's icon: a picture named by what it tells (a warning...).
class MessageIconAccessible : public QAccessibleWidget {
public:
    MessageIconAccessible(QLabel* icon, QMessageBox* box) : QAccessibleWidget(icon, QAccessible::Graphic), box_(box) {}
    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        if (t != QAccessible::Name || !text.isEmpty()) return text;
        switch (box_->icon()) {
        case QMessageBox::Information: return QMessageBox::tr("Information");
        case QMessageBox::Warning: return QMessageBox::tr("Warning");
        case QMessageBox::Critical: return QMessageBox::tr("Error");
        case QMessageBox::Question: return QMessageBox::tr("Question");
        default: return box_->windowTitle();
        }
    }

private:
    QMessageBox* box_;
};

// Widgets that only paint a background or a rule.
bool IsDecoration(const QWidget* widget)
{
    if (dynamic_cast<const PanelView*>(widget) || dynamic_cast<const ShapeView*>(widget) ||
        dynamic_cast<const FlashOverlay*>(widget))
        return true;
    return dynamic_cast<const ImageView*>(widget) && widget->accessibleName().isEmpty();
}

// A text that shows nothing (a progress window's empty line): nothing to read.
bool IsBlank(const QWidget* widget)
{
    auto* label = dynamic_cast<const TextLabel*>(widget);
    return label && label->text().trimmed().isEmpty();
}

// Panels and group boxes: what lies on one is read together.
bool IsContainer(const QWidget* widget)
{
    return dynamic_cast<const PanelView*>(widget) || dynamic_cast<const GroupView*>(widget);
}

// Whether two places lie on one line: the middle of each within the height
// of the other (a prompt and its field a pixel apart do; a tall panel and a
// short one beside it do not).
bool OnOneLine(const QRect& a, const QRect& b)
{
    return a.top() <= b.center().y() && b.center().y() <= a.bottom() && b.top() <= a.center().y() &&
           a.center().y() <= b.bottom();
}

// Things read as on the screen: line after line from the top, each line
// from the left.
template <typename T, typename PlaceOf>
void SortForReading(std::vector<T>& things, PlaceOf place_of)
{
    std::stable_sort(things.begin(), things.end(), [&](const T& a, const T& b) {
        const QRect pa = place_of(a);
        const QRect pb = place_of(b);
        return pa.top() != pb.top() ? pa.top() < pb.top() : pa.left() < pb.left();
    });
    std::vector<T> read;
    std::vector<bool> taken(things.size(), false);
    for (std::size_t first = 0; first < things.size(); ++first) {
        if (taken[first]) continue;
        std::vector<T> line;
        for (std::size_t other = first; other < things.size(); ++other) {
            if (taken[other] || !OnOneLine(place_of(things[first]), place_of(things[other]))) continue;
            taken[other] = true;
            line.push_back(things[other]);
        }
        std::stable_sort(line.begin(), line.end(),
                         [&](const T& a, const T& b) { return place_of(a).left() < place_of(b).left(); });
        read.insert(read.end(), line.begin(), line.end());
    }
    things.swap(read);
}

// A window of the runtime: its controls as children, without decoration,
// in reading order: panel by panel (and group box by group box), each from
// the top, line by line from the left, whatever order the window made them
// in. The order of the Tab key is the runtime's and does not change.
class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(NativeWindow* window) : QAccessibleWidget(window, QAccessible::Window) {}
    int childCount() const override { return static_cast<int>(shown_children().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> shown = shown_children();
        if (index < 0 || index >= shown.size()) return nullptr;
        return QAccessible::queryAccessibleInterface(shown.at(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child) return -1;
        return static_cast<int>(shown_children().indexOf(qobject_cast<QWidget*>(child->object())));
    }

private:
    // What lies on one outermost panel or group box, or one control alone.
    struct Block {
        QRect place;
        QWidget* container = nullptr;
        std::vector<QWidget*> widgets;
    };

    QList<QWidget*> shown_children() const
    {
        std::vector<QWidget*> containers;
        std::vector<QWidget*> shown;
        for (QObject* object : widget()->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            if (!child || child->isWindow()) continue;
            if (IsContainer(child) && !child->isHidden()) containers.push_back(child);
            if (!IsDecoration(child) && !IsBlank(child)) shown.push_back(child);
        }
        std::vector<Block> blocks;
        for (std::size_t i = 0; i < containers.size(); ++i) {
            const QRect place = containers[i]->geometry();
            bool inner = false;
            for (std::size_t other = 0; other < containers.size() && !inner; ++other) // of two alike, the first is outer
                inner = other != i && containers[other]->geometry().contains(place) &&
                        (containers[other]->geometry() != place || other < i);
            if (!inner) blocks.push_back({place, containers[i], {}});
        }
        const std::size_t outermost = blocks.size();
        for (QWidget* child : shown) {
            std::size_t on = 0;
            while (on < outermost && blocks[on].container != child &&
                   !blocks[on].place.contains(child->geometry().center()))
                ++on;
            if (on == outermost)
                blocks.push_back({child->geometry(), nullptr, {child}});
            else if (blocks[on].container != child) // a group box itself is read first (below)
                blocks[on].widgets.push_back(child);
        }
        SortForReading(blocks, [](const Block& b) { return b.place; });
        QList<QWidget*> read;
        for (Block& block : blocks) {
            SortForReading(block.widgets, [](const QWidget* w) { return w->geometry(); });
            if (block.container && !IsDecoration(block.container)) read.push_back(block.container);
            for (QWidget* w : block.widgets) read.push_back(w);
        }
        return read;
    }
};

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    if (!object || !object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (auto* label = dynamic_cast<TextLabel*>(widget)) return new LabelAccessible(label);
    if (auto* region = dynamic_cast<HotRegion*>(widget)) return new RegionAccessible(region);
    if (auto* spin = dynamic_cast<SpinView*>(widget)) return new SpinAccessible(spin);
    if (auto* image = dynamic_cast<ImageView*>(widget)) return new ImageAccessible(image);
    if (auto* group = dynamic_cast<GroupView*>(widget)) return new GroupAccessible(group);
    if (auto* window = dynamic_cast<NativeWindow*>(widget)) return new WindowAccessible(window);
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && dynamic_cast<NativeWindow*>(combo->parentWidget())) {
        FollowCurrentItem(combo);
        return new ComboAccessible(combo);
    }
    if (auto* row = qobject_cast<QDialogButtonBox*>(widget)) return new ButtonRowAccessible(row);
    if (auto* icon = qobject_cast<QLabel*>(widget); icon && icon->objectName() == QLatin1String("qt_msgboxex_icon_label"))
        if (auto* box = qobject_cast<QMessageBox*>(icon->window())) return new MessageIconAccessible(icon, box);
    return nullptr;
}

} // namespace

void InstallAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
}

} // namespace rt::qt
