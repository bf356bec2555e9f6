#pragma once
// --print-to: everything printed during the run goes into a PDF file. Kept
// apart from the window code: it needs only the printing layer.

#include <memory>
#include <string>

namespace calcdriver {

// A QGuiApplication for painting PDF pages when the run is headless (none
// when one exists already); it ends when the returned pointer goes.
std::shared_ptr<void> MakeGuiApplication(int& argc, char** argv);
// With the Qt backend: print on the default printer and let the preview
// draw its page, as the program does.
void UseQtPrinting();
// Makes a PDF file at `path` the process's print target.
void UsePdfPrintTarget(const std::string& path);

} // namespace calcdriver
