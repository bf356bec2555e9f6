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
//     by the item it shows), its value and its text being the item shown,
//     which its popup list shows selected; a new item is told as a change
//     of its text (Qt tells the value's);
//   - a message box's row of buttons, named after its window, and its icon,
//     named by what it tells ("Warning").
// Panels, lines, boxes, unnamed images and empty texts are not among the
// window's children; the others come in reading order (panel by panel,
// then line by line from the top, each from the left), which leaves the
// order of the Tab key as it is.

namespace rt::qt {

// Installs the interfaces above with Qt, once; later calls do nothing.
void InstallAccessibility();

} // namespace rt::qt
