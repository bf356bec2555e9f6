#pragma once
// The report engine: prints the bands of a report layout into pages.
//
// open() starts a run. Each ReportPrintBand places a detail band at the
// current position of the body area: the first band of a page starts the page
// with its page header, and a band that does not fit below the previous one
// first completes the page (its page footer) and starts a new one. A band
// taller than the whole body area still gets a page of its own. close()
// completes the last page. A run that printed no band has no page.
//
// Fields read their variables at the moment their band prints; the page
// footer prints when its page is completed. Sizes given as kAutoSize follow
// the content, measured with font_metrics.h: a text's width is the width of
// its text, a field's the width of its picture, a height one line of the font.
//
// Example: with the body area at (177, 1062), a detail control at (x, y) of
// the first band of a page is drawn at (177 + x, 1062 + y).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/picture/picture.h"
#include "platform/report_engine/report_types.h"

namespace rt::report {

class Report {
public:
    // Takes the layout and resolves the sizes that follow the content.
    // Throws std::invalid_argument for a field whose picture cannot be read
    // or that has no binding, and for two detail bands with the same name.
    explicit Report(ReportLayout layout);
    // The prepared controls point into the layout: a report stays in place.
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    const ReportLayout& layout() const { return layout_; }

    // Starts collecting pages; pages of an earlier run are dropped.
    void open();
    bool is_open() const { return open_; }

    // Prints the detail band of that name. False, printing nothing, when the
    // report is not open or has no detail band of that name.
    bool print_band(std::string_view band_name);

    // Completes the page being filled, if any; the next band starts a page.
    void end_page();
    // Completes the last page and ends the run; the pages stay for the
    // preview until discard_pages() or the next open().
    void close();

    // The completed pages, in order (the page being filled is not among
    // them until it is completed).
    const std::vector<Page>& pages() const { return pages_; }
    void discard_pages() { pages_.clear(); }

    // Sends every completed page to the current print target, exactly as
    // they are; false with the reason in `error` when printing fails.
    bool flush_preview(std::string& error) const;

private:
    // A control with its sizes resolved and its picture read.
    struct PreparedControl {
        const ReportControl* control;
        Rect rect;
        Font font;
        std::optional<Picture> picture;
    };
    struct PreparedBand {
        const Band* band = nullptr;
        std::vector<PreparedControl> controls;
    };

    PreparedBand prepare(const Band& band) const;
    void start_page();
    void place(const PreparedBand& band, int x, int y);

    ReportLayout layout_;
    std::optional<PreparedBand> header_;
    std::vector<PreparedBand> details_;
    std::optional<PreparedBand> footer_;

    bool open_ = false;
    std::optional<Page> current_; // the page being filled
    int body_used_ = 0;           // height of the bands already on it
    std::vector<Page> pages_;
};

// Prints a detail band of an open report (see Report::print_band).
bool ReportPrintBand(Report& report, std::string_view band_name);

} // namespace rt::report
