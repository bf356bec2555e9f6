#include "backends/qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QAbstractItemView>
#include <QLineEdit>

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
    QString content() const override { return static_cast<TextLabel*>(widget())->text(); }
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
// a combo box by the item it shows), its value the item shown; its popup
// list is its child, as in Qt's own.
class ComboAccessible : public QAccessibleWidget {
public:
    explicit ComboAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) return combo()->currentText().trimmed();
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty()) text = combo()->currentText().trimmed();
        return text;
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

private:
    QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }
};

// Widgets that only paint a background or a rule.
bool IsDecoration(const QWidget* widget)
{
    if (dynamic_cast<const PanelView*>(widget) || dynamic_cast<const ShapeView*>(widget) ||
        dynamic_cast<const FlashOverlay*>(widget))
        return true;
    return dynamic_cast<const ImageView*>(widget) && widget->accessibleName().isEmpty();
}

// A window of the runtime: its controls as children, without decoration.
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
    QList<QWidget*> shown_children() const
    {
        QList<QWidget*> shown;
        for (QObject* object : widget()->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            if (child && !child->isWindow() && !IsDecoration(child)) shown.push_back(child);
        }
        return shown;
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
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && dynamic_cast<NativeWindow*>(combo->parentWidget()))
        return new ComboAccessible(combo);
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
