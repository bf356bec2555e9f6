#pragma once
// What a screen reader finds in the backend's windows (AT-SPI on Linux,
// through Qt's accessibility bridge). The names come from the runtime
// (platform/runtime/accessible.h); the window sets them on its widgets with
// QWidget::setAccessibleName. This unit gives the widgets that only paint
// an accessible face of their own:
//   - a text (TextLabel): static text whose name is its accessible name and
//     whose text is what it shows;
//   - a hot region: a link that a screen reader can press;
//   - a spin box (SpinView): a spin box around its entry;
//   - an image: a picture; one that carries a text (the print preview's
//     page) offers that text to read;
//   - a group box: a grouping named by its caption;
//   - a drop-down list: named by its prompt (Qt's own list would be named
//     by the item it shows), its value being the item shown.
// Panels, lines, boxes and unnamed images are decoration: the window does
// not list them among its children.

namespace rt::qt {

// Installs the interfaces above with Qt, once; later calls do nothing.
void InstallAccessibility();

} // namespace rt::qt
