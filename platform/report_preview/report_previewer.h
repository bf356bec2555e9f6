#pragma once
// The print preview: a runtime window that shows the finished pages of a
// report and lets the user print them, print only the page on display, or
// leave without printing. Its commands are ordinary controls, so the
// headless backend drives it like any other window:
//
//   ?PRINT         "&Print": PRINTOK = 1 and the window closes; the caller
//                  then prints (a pages dialog comes first only when
//                  CONFIRMPAGES is set)
//   ?PRINTPAGE     "Print &Current Page": prints the page on display at once
//                  through the current print target (PrintReportPages:
//                  a page the printer cannot take is saved as a PDF file);
//                  the window stays open
//                  (shown when ALLOWPRINTCURRENT is set)
//   ?PAGESTOPRINT  "Pa&ges to Print...": a dialog that takes the pages Print
//                  prints, as a list such as "1", "1-2" or "1,3-4"
//   ?SAVEAS        "&Save As...": always disabled (no output formats here)
//   ?EXIT          "E&xit": closes the window; PRINTOK stays 0
//   ?ZOOM:PROMPT, ?ZOOM   the zoom choices: "Tile Pages", "Page Width",
//                  "50 %", "75 %", "100 %", "200 %", "300 %" (shown when
//                  ALLOWUSERZOOM is set)
//   ?PREVPAGE, ?NEXTPAGE, ?PAGE (spin), ?PAGECOUNT, ?ACROSS, ?DOWN (spins)
//                  page navigation and the pages shown across and down; all
//                  disabled while the report has a single page
//   ?CANVAS        an image control showing the pages at the zoom
//
// There is no e-mail command: the runtime has no send targets.
//
// The canvas: the previewer draws the pages through the page renderer that
// the display layer installs (SetPreviewPageRenderer); without one (the
// headless backend) the canvas stays empty and everything else works.
//
// Placements: with an INI manager (ReportPreviewerUseSettings) the window's
// placement is restored from section "_PreviewWindow_" before it opens and
// saved there when it closes; the pages dialog uses
// "_PreviewAskPagesWindow_". With MAXIMIZE the window opens maximised after
// its placement was restored.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image/image.h"
#include "platform/ini/ini_settings.h"
#include "platform/report_engine/report_types.h"
#include "platform/report_preview/preview_renderer.h"
#include "platform/runtime/window.h"

namespace rt {

// Zoom modes besides a percentage.
inline constexpr int ZoomTilePages = -2; // the pages across and down fill the canvas
inline constexpr int ZoomPageWidth = -1; // a page fills the canvas's width

// The zoom choices in the order the zoom list offers them.
struct ZoomChoice {
    std::string_view text;
    int zoom;
};
inline constexpr ZoomChoice kZoomChoices[] = {
    {"Tile Pages", ZoomTilePages}, {"Page Width", ZoomPageWidth}, {"50 %", 50}, {"75 %", 75},
    {"100 %", 100},                {"200 %", 200},                {"300 %", 300},
};

// Reads a list of pages ("1", "1-2", "3,1", "1-2, 4") for a report of
// page_count pages: the pages in ascending order, each once; nullopt for an
// empty list, text that is not such a list, or a page outside 1..page_count.
std::optional<std::vector<int>> ParsePageList(std::string_view text, int page_count);

class ReportPreviewer {
public:
    ReportPreviewer();
    ~ReportPreviewer();
    ReportPreviewer(const ReportPreviewer&) = delete;
    ReportPreviewer& operator=(const ReportPreviewer&) = delete;

    // --- Settings (all cleared at creation)
    std::uint8_t ALLOWPRINTCURRENT = 0;     // offer "Print Current Page"
    std::uint8_t ALLOWSENDREPORT = 0;       // no send targets exist: nothing is offered either way
    std::uint8_t ONEPAGEREPORTLANDSCAPE = 0; // the report's orientation, for printing a single page
    std::uint8_t ALLOWUSERZOOM = 0;         // show the zoom prompt and list
    std::uint8_t MAXIMIZE = 0;              // open maximised
    std::uint8_t CONFIRMPAGES = 0;          // ask for the pages before Print
    IniSettings* INIMGR = nullptr;          // where placements are kept
    // The report's name as a document ("Tax Details 2024"): pages that
    // cannot be printed are saved as a PDF file named after it. Empty: "Report".
    std::string DOCUMENTNAME;

    // --- Result and state of the last preview
    std::uint8_t PRINTOK = 0;   // 1 when the user chose Print
    std::int32_t CURRENTPAGE = 1;
    std::int32_t PAGESACROSS = 1;
    std::int32_t PAGESDOWN = 1;
    std::int32_t ZOOM = 100;    // percent, ZoomTilePages or ZoomPageWidth

    // Shows `pages` at `zoom`, `first_page` on display, `across` x `down`
    // pages at a time, and runs the window until the user leaves it. Returns
    // PRINTOK. An empty list returns 0 and opens nothing. `pages` must
    // outlive the call.
    int Display(const std::vector<report::Page>& pages, int zoom, int first_page, int across, int down);

    // The pages Print prints (1-based): every page unless the user chose some
    // in the pages dialog during the last preview.
    const std::vector<int>& pages_to_print() const { return pages_to_print_; }

    // While a preview runs: its window (nullptr otherwise) and the picture
    // last drawn on the canvas (nullptr when nothing was drawn).
    Window* window() const;
    const Image* canvas_image() const { return canvas_image_.get(); }
    // How often the canvas was drawn during the last preview.
    int canvas_draws() const { return canvas_draws_; }

private:
    class Session;
    friend class Session;

    std::vector<int> pages_to_print_;
    std::shared_ptr<const Image> canvas_image_;
    int canvas_draws_ = 0;
    Session* session_ = nullptr;
};

// Hands the INI manager to the previewer (INIMGR).
void ReportPreviewerUseSettings(ReportPreviewer& previewer, IniSettings& settings);

// The pages dialog on its own: asks for a list of pages of a report with
// page_count pages, starting with `current` shown. Returns the chosen pages,
// or nullopt when the user cancelled. Its placement is kept in section
// "_PreviewAskPagesWindow_" of `settings` when given.
std::optional<std::vector<int>> AskPagesToPrint(int page_count, std::string_view current, IniSettings* settings);

} // namespace rt
