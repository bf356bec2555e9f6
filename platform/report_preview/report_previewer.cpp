/*
 * Shows a finished report's pages in a resizable window where the user steps through pages,
 * chooses a zoom and how many pages lie across and down, picks pages to print, and either prints
 * or leaves. Display resets the previewer's state and runs a Session, a window controller whose
 * spin controls are bound directly to the previewer's CURRENTPAGE, PAGESACROSS and PAGESDOWN.
 * Every change of page, layout, zoom or window size composes one image of the pages on display
 * through the current preview page renderer. The Pages to Print dialog reads a typed list through
 * ParsePageList and keeps the result in the previewer's pages_to_print_. Both windows keep their
 * placement in their own section of the previewer's INIMGR settings.
 */
#include "platform/report_preview/report_previewer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "platform/base/fixed_string.h"
#include "platform/base/text.h"
#include "platform/report_preview/report_controller.h"
#include "platform/runtime/controller.h"
#include "platform/runtime/procedure_frame.h"
#include "platform/runtime/runtime.h"

namespace rt {
namespace {

// Section names passed as placement_section, so the preview and the pages dialog each keep their
// own saved placement.
constexpr std::string_view kPreviewSection = "_PreviewWindow_";
constexpr std::string_view kAskPagesSection = "_PreviewAskPagesWindow_";

// Page sizes are in thousandths of an inch; at 96 pixels per inch a page 8500 wide is 8500 x 96 /
// 1000 = 816 pixels at 100%.
constexpr double kScreenDpi = 96.0;
constexpr double kMilPerInch = 1000.0;
constexpr int kPageGap = 8; // pixels between pages and around them
// Pixels kept free for the canvas's vertical scroll bar when a page at
// "Page Width" is taller than the canvas, so no horizontal one is needed.
constexpr int kScrollBarRoom = 20;
// Each colour channel of the canvas background takes this value; Compose then sets every alpha
// byte to 255 on its own.
constexpr std::uint8_t kCanvasGrey = 128;
// Bounds, in percent, for the fitted zooms only; ZoomPercent returns a fixed percentage without
// clamping it.
constexpr int kLeastFitZoom = 5;
constexpr int kMostFitZoom = 400;

// Layout of the preview window: commands on the first row, the view
// settings on the second, the canvas below.
constexpr int kWindowWidth = 480;
constexpr int kWindowHeight = 300;
// Dialog units from the window's top to the canvas, leaving room for the two control rows;
// PlaceCanvas uses the same numbers on every resize.
constexpr int kCanvasTop = 34;
constexpr int kCanvasMargin = 2;

// Builds the preview window's controls for `page_count` pages; with one page the spins and Next
// start disabled, and a count of 0 still reads "of 1" because of the max.
WindowDescription PreviewDescription(const ReportPreviewer& previewer, int page_count)
{
    const bool several = page_count > 1;
    const std::string last = std::to_string(std::max(1, page_count));
    WindowDescription d;
    d.title = "Print Preview";
    d.width = kWindowWidth;
    d.height = kWindowHeight;
    d.centered = true;
    d.resizable = true;
    d.gray = true;

    auto button = [](std::string name, std::string text, Rect at) {
        ControlDescription c;
        c.name = std::move(name);
        c.kind = ControlKind::Button;
        c.text = std::move(text);
        c.at = at;
        return c;
    };
    auto prompt = [](std::string name, std::string text, Rect at) {
        ControlDescription c;
        c.name = std::move(name);
        c.kind = ControlKind::Prompt;
        c.text = std::move(text);
        c.at = at;
        return c;
    };
    // The three spins share a 1 to page-count range and are disabled when there is only one page;
    // `last` and `several` are captured by reference from the enclosing function.
    auto spin = [&](std::string name, std::string variable, Rect at) {
        ControlDescription c;
        c.name = std::move(name);
        c.kind = ControlKind::Spin;
        c.picture = "n5";
        c.variable = std::move(variable);
        c.at = at;
        c.range_low = "1";
        c.range_high = last;
        c.disabled = !several;
        return c;
    };

    ControlDescription print = button("?PRINT", "&Print", {2, 2, 40, 14});
    print.tooltip = "Print the report";
    ControlDescription print_page = button("?PRINTPAGE", "Print &Current Page", {44, 2, 76, 14});
    print_page.tooltip = "Print the page on display";
    print_page.hidden = !previewer.ALLOWPRINTCURRENT;
    ControlDescription pages = button("?PAGESTOPRINT", "Pa&ges to Print...", {122, 2, 68, 14});
    pages.tooltip = "Choose the pages to print";
    ControlDescription save = button("?SAVEAS", "&Save As...", {192, 2, 48, 14});
    save.disabled = true;
    ControlDescription exit = button("?EXIT", "E&xit", {242, 2, 40, 14});
    exit.tooltip = "Close the preview without printing";

    ControlDescription zoom_prompt = prompt("?ZOOM:PROMPT", "&Zoom:", {2, 21, AutoSize, AutoSize});
    zoom_prompt.hidden = !previewer.ALLOWUSERZOOM;
    ControlDescription zoom;
    zoom.name = "?ZOOM";
    zoom.kind = ControlKind::DropList;
    zoom.at = {30, 19, 60, 12};
    zoom.hidden = !previewer.ALLOWUSERZOOM;
    // One item per kZoomChoices entry, in the same order; ShowZoomChoice and ViewSettingChanged
    // rely on item n being kZoomChoices[n - 1].
    for (const ZoomChoice& choice : kZoomChoices) zoom.items.push_back({std::string(choice.text), {}});

    ControlDescription previous = button("?PREVPAGE", "<", {98, 18, 14, 14});
    previous.tooltip = "Previous page";
    // Only a starting state; ShowPage sets the real enabled state of Previous and Next when the
    // window opens.
    previous.disabled = true;
    ControlDescription next = button("?NEXTPAGE", ">", {114, 18, 14, 14});
    next.tooltip = "Next page";
    next.disabled = !several;
    ControlDescription count;
    count.name = "?PAGECOUNT";
    count.kind = ControlKind::String;
    count.text = "of " + last;
    count.at = {190, 21, 40, 8};

    ControlDescription canvas;
    canvas.name = "?CANVAS";
    canvas.kind = ControlKind::Image;
    // The canvas's starting size; PlaceCanvas resizes it to the window once the window is open and
    // on every resize.
    canvas.at = {kCanvasMargin, kCanvasTop, kWindowWidth - 2 * kCanvasMargin, kWindowHeight - kCanvasTop - kCanvasMargin};
    canvas.accessible_name = "Page"; // its text: the texts of the pages on display

    d.controls = {
        print,
        print_page,
        pages,
        save,
        exit,
        zoom_prompt,
        zoom,
        previous,
        next,
        prompt("?PAGE:PROMPT", "Page:", {134, 21, AutoSize, AutoSize}),
        spin("?PAGE", "CURRENTPAGE", {156, 19, 32, 12}),
        count,
        prompt("?ACROSS:PROMPT", "Across:", {236, 21, AutoSize, AutoSize}),
        spin("?ACROSS", "PAGESACROSS", {266, 19, 28, 12}),
        prompt("?DOWN:PROMPT", "Down:", {300, 21, AutoSize, AutoSize}),
        spin("?DOWN", "PAGESDOWN", {324, 19, 28, 12}),
        canvas,
    };
    return d;
}

// Collapses runs of consecutive numbers into ranges, in the form ParsePageList reads back:
// {1,2,3,5,7,8} gives "1-3,5,7-8". It expects ascending numbers and gives an empty string for
// none.
std::string DescribePages(const std::vector<int>& pages)
{
    std::string text;
    for (std::size_t i = 0; i < pages.size();) {
        std::size_t j = i;
        while (j + 1 < pages.size() && pages[j + 1] == pages[j] + 1) ++j;
        if (!text.empty()) text += ",";
        text += std::to_string(pages[i]);
        if (j > i) text += "-" + std::to_string(pages[j]);
        i = j + 1;
    }
    return text;
}

// The numbers 1 to page_count; empty when page_count is zero or less.
std::vector<int> AllPages(int page_count)
{
    std::vector<int> all;
    for (int n = 1; n <= page_count; ++n) all.push_back(n);
    return all;
}

// Copies `image` onto `canvas` with its top-left corner at (x, y), clipped.
void Blit(Image& canvas, const Image& image, int x, int y)
{
    for (int row = 0; row < image.height; ++row) {
        const int cy = y + row;
        // Rows above or below the canvas are skipped; first and last clip the row at the canvas's
        // left and right edges.
        if (cy < 0 || cy >= canvas.height) continue;
        const int first = std::max(0, -x);
        const int last = std::min(image.width, canvas.width - x);
        // Example: x = -3, image width 10, canvas width 5 gives first 3 and last min(10, 8) = 8,
        // so image columns 3 to 7 land on canvas columns 0 to 4.
        if (first >= last) continue;
        // Offsets are in bytes, 4 per RGBA pixel.
        const auto* from = image.rgba.data() + (static_cast<std::size_t>(row) * image.width + first) * 4;
        auto* to = canvas.rgba.data() + (static_cast<std::size_t>(cy) * canvas.width + x + first) * 4;
        std::copy(from, from + static_cast<std::size_t>(last - first) * 4, to);
    }
}

// The texts of a page as lines to read, top to bottom and left to right: a
// text that starts above the middle of the line's first text joins that line.
std::string PageText(const report::Page& page)
{
    // Blank texts are left out so they neither start a line nor add stray spaces.
    std::vector<const report::DrawItem*> texts;
    for (const report::DrawItem& item : page.items)
        if (item.kind == report::DrawKind::Text && !TrimBlanks(item.text).empty()) texts.push_back(&item);
    // A stable sort keeps the page's drawing order among texts with the same top.
    std::stable_sort(texts.begin(), texts.end(), [](const report::DrawItem* a, const report::DrawItem* b) {
        return a->rect.y < b->rect.y;
    });
    std::string text;
    for (std::size_t first = 0; first < texts.size();) {
        // A line gathers each following text whose top lies above the middle of the line's first
        // text: first at y 100 with height 20 gives middle 110, so tops 100 to 109 join it and a
        // top of 110 starts the next line.
        const int middle = texts[first]->rect.y + texts[first]->rect.height / 2;
        std::size_t end = first + 1;
        while (end < texts.size() && texts[end]->rect.y < middle) ++end;
        // Within a line the texts read left to right, joined by single spaces; lines are joined by
        // newlines.
        std::stable_sort(texts.begin() + static_cast<std::ptrdiff_t>(first), texts.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const report::DrawItem* a, const report::DrawItem* b) { return a->rect.x < b->rect.x; });
        if (!text.empty()) text += '\n';
        for (std::size_t i = first; i < end; ++i) {
            if (i > first) text += ' ';
            text += TrimBlanks(texts[i]->text);
        }
        first = end;
    }
    return text;
}

// ---------------------------------------------------------------------------
// The pages dialog

// Lists of pages that a report of `page_count` pages takes, to show as
// examples: "1" for one page, "1-2 or 2" for two, "1-5 or 1,3" for five.
std::string PageListExamples(int page_count)
{
    const std::string last = std::to_string(page_count);
    // Zero or fewer pages also give "1".
    if (page_count <= 1) return "1";
    if (page_count == 2) return "1-2 or 2";
    return "1-" + last + " or 1,3";
}

// A fixed-size dialog whose hint quotes examples that fit `page_count`.
WindowDescription AskPagesDescription(int page_count)
{
    WindowDescription d;
    d.title = "Pages to Print";
    d.width = 184;
    d.height = 56;
    d.centered = true;
    d.gray = true;
    ControlDescription prompt;
    prompt.name = "?PAGES:PROMPT";
    prompt.kind = ControlKind::Prompt;
    prompt.text = "&Pages:";
    prompt.at = {6, 8, AutoSize, AutoSize};
    ControlDescription entry;
    entry.name = "?PAGES";
    entry.kind = ControlKind::Entry;
    entry.picture = "s255";
    entry.variable = "PAGES";
    entry.at = {40, 7, 138, 10};
    ControlDescription hint;
    hint.name = "?PAGES:HINT";
    hint.kind = ControlKind::String;
    hint.text = "For example: " + PageListExamples(page_count);
    hint.at = {40, 20, 138, 8};
    ControlDescription ok;
    ok.name = "?OK";
    ok.kind = ControlKind::Button;
    ok.text = "&OK";
    ok.at = {84, 36, 44, 14};
    ok.default_button = true; // Enter in the pages field presses it
    ControlDescription cancel;
    cancel.name = "?CANCEL";
    cancel.kind = ControlKind::Button;
    cancel.text = "&Cancel";
    cancel.at = {134, 36, 44, 14};
    d.controls = {prompt, entry, hint, ok, cancel};
    return d;
}

// Edits a page list bound as the PAGES variable. Cancel closes with response 2; OK parses the text
// and only closes, with response 1, when the list is valid, leaving the chosen pages in result.
class AskPagesController : public ProcedureFrame<WindowController> {
public:
    AskPagesController(FixedString<255>& text, int page_count, IniSettings* settings)
        : ProcedureFrame({.first_field = "?PAGES",
                          .buttons = {{"?CANCEL", 2}},
                          .settings = settings,
                          .placement_section = kAskPagesSection,
                          .restore = PlacementRestore::BeforeOpening},
                         AskPagesDescription(page_count), VariableTable({{"PAGES", Bind(&text)}})),
          text_(text), page_count_(page_count)
    {
    }

    std::optional<std::vector<int>> result;

    int OnAccepted() override
    {
        // A nonzero level from the base means it already handled the event.
        if (int level = WindowController::OnAccepted()) return level;
        // Only OK parses; any other accepted control goes on unchanged.
        if (procedure_window().event_control() != control("?OK")) return LevelGoOn;
        result = ParsePageList(text_.trimmed(), page_count_);
        // On an invalid list the dialog stays open: a message gives the valid range and the focus
        // returns to the pages field.
        if (!result) {
            const std::string text = page_count_ == 1
                                         ? std::string("The report has one page: type 1.")
                                         : "Type page numbers from 1 to " + std::to_string(page_count_) +
                                               ", for example " + PageListExamples(page_count_) + ".";
            MessageDialog(text, "Pages to Print", ICON_Exclamation, BUTTON_OK);
            procedure_window().focus(control("?PAGES"), 0, 0);
            return LevelHandled;
        }
        // Response 1 is what makes AskPagesToPrint return result.
        CloseWithResponse(1);
        return LevelHandled;
    }

private:
    FixedString<255>& text_;
    int page_count_;
};

} // namespace

// Reads comma-separated items, each a number or a range "a-b", with spaces allowed around the
// numbers. Any item that is not a number, is empty, or falls outside 1 to page_count, or a range
// running backwards, refuses the whole list. Overlaps and repeats merge in the set, so the result
// is ascending with no duplicates: "3, 1-2,2" for 5 pages gives {1,2,3}. Empty text and a trailing
// comma are refused.
std::optional<std::vector<int>> ParsePageList(std::string_view text, int page_count)
{
    std::set<int> chosen;
    auto number = [](std::string_view part, int& value) {
        std::size_t begin = part.find_first_not_of(' ');
        std::size_t end = part.find_last_not_of(' ');
        if (begin == std::string_view::npos) return false;
        part = part.substr(begin, end - begin + 1);
        const char* first = part.data();
        const char* last = part.data() + part.size();
        auto [ptr, ec] = std::from_chars(first, last, value);
        // from_chars must use the whole trimmed part, so "2a" and "+2" are refused.
        return ec == std::errc() && ptr == last;
    };
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = text.find(',', start);
        std::string_view item = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        int from = 0;
        int to = 0;
        // The first dash splits the item: "-3" leaves an empty left part and "1-2-3" a right part
        // "2-3", and both are refused.
        if (std::size_t dash = item.find('-'); dash != std::string_view::npos) {
            if (!number(item.substr(0, dash), from) || !number(item.substr(dash + 1), to)) return std::nullopt;
        } else {
            if (!number(item, from)) return std::nullopt;
            to = from;
        }
        if (from < 1 || to < from || to > page_count) return std::nullopt;
        for (int page = from; page <= to; ++page) chosen.insert(page);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return std::vector<int>(chosen.begin(), chosen.end());
}

// No dialog for a report without pages. The dialog starts with `current` and gives nullopt when
// cancelled.
std::optional<std::vector<int>> AskPagesToPrint(int page_count, std::string_view current, IniSettings* settings)
{
    if (page_count < 1) return std::nullopt;
    FixedString<255> text(current);
    AskPagesController controller(text, page_count, settings);
    if (controller.RunProcedure() != 1) return std::nullopt;
    return controller.result;
}

// The preview and the pages dialog keep their placement through these settings.
void ReportPreviewerUseSettings(ReportPreviewer& previewer, IniSettings& settings) { previewer.INIMGR = &settings; }

// ---------------------------------------------------------------------------
// One preview: the window and its controller

class ReportPreviewer::Session : public ProcedureFrame<WindowController> {
public:
    // The three spins are bound straight to the owner's fields, so the user's edits change
    // CURRENTPAGE, PAGESACROSS and PAGESDOWN directly. Control numbers are looked up once here.
    // The pages are held by reference and must outlive the session, as Display's caller's vector
    // does.
    Session(ReportPreviewer& owner, const std::vector<report::Page>& pages)
        : ProcedureFrame({.first_field = "?PRINT",
                          .settings = owner.INIMGR,
                          .placement_section = kPreviewSection,
                          .restore = PlacementRestore::BeforeOpening},
                         PreviewDescription(owner, static_cast<int>(pages.size())),
                         VariableTable({{"CURRENTPAGE", Bind(&owner.CURRENTPAGE)},
                                        {"PAGESACROSS", Bind(&owner.PAGESACROSS)},
                                        {"PAGESDOWN", Bind(&owner.PAGESDOWN)}})),
          owner_(owner), pages_(pages), page_count_(static_cast<int>(pages.size())), window_(procedure_window()),
          print_(control("?PRINT")), print_page_(control("?PRINTPAGE")), pages_button_(control("?PAGESTOPRINT")),
          exit_(control("?EXIT")), zoom_(control("?ZOOM")), previous_(control("?PREVPAGE")),
          next_(control("?NEXTPAGE")), page_(control("?PAGE")), across_(control("?ACROSS")), down_(control("?DOWN")),
          canvas_(control("?CANVAS"))
    {
    }

    Window& window_ref() { return window_; }

    int OnEvent() override
    {
        // Taken before the base handling runs, so the resize check below tests the event that
        // arrived.
        const Event event = window_.current_event();
        const int level = WindowController::OnEvent();
        if (event == EVENT_DoResize) {
            PlaceCanvas();
            // Only a zoom that fits the pages to the canvas changes with
            // its size; at a fixed percentage the picture on display stays.
            if (DrawingZoom() != drawn_zoom_) Draw();
        }
        return level;
    }

    int OnAccepted() override
    {
        if (int level = WindowController::OnAccepted()) return level;
        const int control = window_.event_control();
        if (control == print_) {
            // With CONFIRMPAGES the pages dialog comes first, and cancelling it leaves the preview
            // open without printing.
            if (owner_.CONFIRMPAGES && !AskPages()) return LevelHandled;
            owner_.PRINTOK = 1;
            // PRINTOK 1 becomes Display's return value once the window closes.
            CloseWithResponse(1);
            return LevelHandled;
        }
        if (control == print_page_) {
            // Prints the page on display at once; the preview stays open.
            PrintReportPages(pages_, {owner_.CURRENTPAGE}, owner_.DOCUMENTNAME);
            return LevelHandled;
        }
        if (control == pages_button_) {
            // Only records the choice; nothing prints until Print.
            AskPages();
            return LevelHandled;
        }
        if (control == exit_) {
            CloseWithResponse(2);
            return LevelHandled;
        }
        if (control == previous_ || control == next_) {
            // ShowPage clamps the result, so a step past either end cannot leave the report.
            owner_.CURRENTPAGE += control == next_ ? 1 : -1;
            ShowPage();
            return LevelHandled;
        }
        // What is left is the zoom list and the spins.
        return ViewSettingChanged(control);
    }

    int OnNewSelection() override
    {
        if (int level = WindowController::OnNewSelection()) return level;
        // New selections in the zoom list and the spins arrive here as well as through OnAccepted.
        return ViewSettingChanged(window_.event_control());
    }

private:
    // After the placement was restored: maximised when asked.
    void BeforeOpening() override
    {
        // Runs after the saved placement is restored, so MAXIMIZE wins over a saved size.
        if (owner_.MAXIMIZE) window_.maximize(true);
    }

    void AfterOpening() override
    {
        // The canvas is placed before ShowPage draws because a fitted zoom is computed from the
        // canvas's size.
        ShowZoomChoice();
        PlaceCanvas();
        ShowPage();
    }

    int ViewSettingChanged(int control)
    {
        if (control == zoom_) {
            // Choices are 1-based; 0 or anything outside the list changes nothing.
            const int choice = static_cast<int>(window_.get(zoom_, Property::Choice).number());
            if (choice >= 1 && choice <= static_cast<int>(std::size(kZoomChoices))) {
                owner_.ZOOM = kZoomChoices[choice - 1].zoom;
                Draw();
            }
            return LevelGoOn;
        }
        // ShowPage also clamps a value typed into a spin.
        if (control == page_ || control == across_ || control == down_) ShowPage();
        return LevelGoOn;
    }

    bool AskPages()
    {
        // The dialog starts with the current selection written as ranges; cancelling keeps that
        // selection and gives false.
        std::optional<std::vector<int>> chosen =
            AskPagesToPrint(page_count_, DescribePages(owner_.pages_to_print_), owner_.INIMGR);
        if (!chosen) return false;
        owner_.pages_to_print_ = std::move(*chosen);
        return true;
    }

    void ShowZoomChoice()
    {
        // A zoom found nowhere in kZoomChoices leaves choice 0, so no item appears selected.
        int choice = 0;
        for (std::size_t i = 0; i < std::size(kZoomChoices); ++i)
            if (kZoomChoices[i].zoom == owner_.ZOOM) choice = static_cast<int>(i + 1);
        window_.set(zoom_, Property::Choice, choice);
    }

    // Keeps the page and the pages across and down within the report, shows
    // them, and redraws the canvas.
    void ShowPage()
    {
        // page_count_ is at least 1 here because Display returns before any session when there are
        // no pages. Across and down are also capped by the page count: 3 pages with 4 across give
        // 3.
        owner_.CURRENTPAGE = std::clamp(owner_.CURRENTPAGE, 1, page_count_);
        owner_.PAGESACROSS = std::clamp(owner_.PAGESACROSS, 1, page_count_);
        owner_.PAGESDOWN = std::clamp(owner_.PAGESDOWN, 1, page_count_);
        // Pushes the clamped values back into the spins.
        window_.refresh(page_, page_);
        window_.refresh(across_, across_);
        window_.refresh(down_, down_);
        window_.set(previous_, Property::Enabled, page_count_ > 1 && owner_.CURRENTPAGE > 1);
        window_.set(next_, Property::Enabled, page_count_ > 1 && owner_.CURRENTPAGE < page_count_);
        Draw();
    }

    void PlaceCanvas()
    {
        // The canvas follows the window's size minus the margins; the max keeps a tiny window from
        // giving a negative size.
        const WindowState& state = window_.state();
        window_.set_control_rect(canvas_, {kCanvasMargin, kCanvasTop, std::max(0, state.width - 2 * kCanvasMargin),
                                           std::max(0, state.height - kCanvasTop - kCanvasMargin)});
    }

    // The zoom in percent for the pages shown at once.
    int ZoomPercent(int across, int down) const
    {
        // A positive ZOOM is a fixed percentage and is returned as is; otherwise one of the fit
        // modes decides.
        if (owner_.ZOOM > 0) return owner_.ZOOM;
        // The canvas's size in pixels, as the display converts its dialog units.
        const Rect at = window_.control(canvas_).at;
        const DialogUnitPixels unit = CurrentPreviewDialogUnitPixels();
        // Pixels left for the pages after the gaps. Example: with 476 dialog units at 1.5 pixels
        // each and one page across, 714 - 16 = 698, and a page 8500 wide (816 pixels) gives 698 /
        // 816 x 100 = 85.5.
        const double canvas_width = at.width * unit.x - kPageGap * (across + 1);
        const double canvas_height = at.height * unit.y - kPageGap * (down + 1);
        // The first page's size stands for every page.
        const report::Page& page = pages_.at(0);
        const double page_width = page.width * kScreenDpi / kMilPerInch;
        const double page_height = page.height * kScreenDpi / kMilPerInch;
        double zoom = canvas_width / (across * page_width) * 100.0;
        if (owner_.ZOOM == ZoomTilePages) {
            zoom = std::min(zoom, canvas_height / (down * page_height) * 100.0);
        } else if (down * page_height * zoom / 100.0 > canvas_height) {
            zoom = (canvas_width - kScrollBarRoom) / (across * page_width) * 100.0;
        }
        // Rounded down and clamped, so 83.08 gives 83.
        return std::clamp(static_cast<int>(std::floor(zoom)), kLeastFitZoom, kMostFitZoom);
    }

    // The zoom the pages are drawn at: the chosen one, kept so that the
    // whole picture stays within what an image may measure.
    int DrawingZoom() const
    {
        // Caps the zoom so that the larger of the page row's width and the page column's height,
        // scaled by the zoom, stays within kMaxImageSide / 2 pixels; never below 1.
        const int across = owner_.PAGESACROSS;
        const int down = owner_.PAGESDOWN;
        const int zoom = ZoomPercent(across, down);
        const report::Page& sample = pages_.at(0);
        const double widest =
            std::max(across * sample.width, down * sample.height) * kScreenDpi / kMilPerInch;
        return std::max(1, std::min(zoom, static_cast<int>((kMaxImageSide / 2) / widest * 100.0)));
    }

    void Draw()
    {
        // With no renderer nothing is drawn and the canvas keeps its picture.
        const PreviewPageRenderer& renderer = CurrentPreviewPageRenderer();
        if (!renderer) return;
        const int zoom = DrawingZoom();
        owner_.canvas_image_ = Compose(renderer, zoom);
        // drawn_zoom_ stays 0 when nothing could be composed, and DrawingZoom is never 0, so the
        // next resize tries again.
        drawn_zoom_ = owner_.canvas_image_ ? zoom : 0;
        ++owner_.canvas_draws_;
        ShowCanvas();
    }

    // The pages on display, each rendered once at `zoom` and laid on grey
    // with a gap around them; nullptr when none could be rendered. Each
    // page's picture is dropped as soon as it lies on the canvas.
    std::shared_ptr<Image> Compose(const PreviewPageRenderer& renderer, int zoom) const
    {
        const int first = owner_.CURRENTPAGE;
        const int across = owner_.PAGESACROSS;
        const int down = owner_.PAGESDOWN;
        std::vector<std::pair<int, Image>> drawn; // slot, picture
        int cell_width = 0;
        int cell_height = 0;
        // Slots fill row by row from CURRENTPAGE; once past the last page the remaining slots stay
        // grey. A page whose picture is missing, or whose buffer does not hold width x height x 4
        // bytes, leaves its slot grey too.
        for (int slot = 0; slot < across * down; ++slot) {
            const int number = first + slot;
            if (number > page_count_) break;
            std::optional<Image> image = renderer(pages_.at(static_cast<std::size_t>(number - 1)), zoom);
            if (!image || image->width <= 0 || image->height <= 0 ||
                image->rgba.size() != static_cast<std::size_t>(image->width) * image->height * 4)
                continue;
            // Every cell takes the largest picture's size.
            cell_width = std::max(cell_width, image->width);
            cell_height = std::max(cell_height, image->height);
            drawn.emplace_back(slot, std::move(*image));
        }
        if (drawn.empty()) return nullptr;
        auto canvas = std::make_shared<Image>();
        // Example: 2 across, 2 down with cells of 400 x 500 gives 2 x 400 + 8 x 3 = 824 by 2 x 500
        // + 24 = 1024.
        canvas->width = across * cell_width + kPageGap * (across + 1);
        canvas->height = down * cell_height + kPageGap * (down + 1);
        canvas->rgba.assign(static_cast<std::size_t>(canvas->width) * canvas->height * 4, kCanvasGrey);
        for (std::size_t i = 3; i < canvas->rgba.size(); i += 4) canvas->rgba[i] = 255;
        for (auto& [slot, image] : drawn) {
            const int column = slot % across;
            // Slot 3 in that example is column 1, row 1, placed at (8 + 408, 8 + 508) = (416,
            // 516).
            const int row = slot / across;
            Blit(*canvas, image, kPageGap + column * (cell_width + kPageGap), kPageGap + row * (cell_height + kPageGap));
            image = Image();
        }
        return canvas;
    }

    void ShowCanvas();

    ReportPreviewer& owner_;
    const std::vector<report::Page>& pages_;
    int page_count_;
    Window& window_;
    int print_, print_page_, pages_button_, exit_, zoom_, previous_, next_, page_, across_, down_, canvas_;
    int drawn_zoom_ = 0; // the zoom of the pages on display; 0 before the first picture
};

void ReportPreviewer::Session::ShowCanvas()
{
    // The accessible text covers the pages from CURRENTPAGE to the last slot that has a page,
    // separated by blank lines, and stays empty when there is no picture. Example: page 3, 2 x 2,
    // 5 pages gives last = min(5, 6) = 5, so pages 3 to 5.
    window_.set_picture(canvas_, owner_.canvas_image_);
    // What the pages on display say, for a screen reader.
    std::string text;
    const int last = std::min(page_count_, owner_.CURRENTPAGE + owner_.PAGESACROSS * owner_.PAGESDOWN - 1);
    for (int number = owner_.CURRENTPAGE; owner_.canvas_image_ && number <= last; ++number) {
        if (!text.empty()) text += "\n\n";
        text += PageText(pages_.at(static_cast<std::size_t>(number - 1)));
    }
    window_.set(canvas_, Property::Text, text);
}

// ---------------------------------------------------------------------------
// ReportPreviewer

ReportPreviewer::ReportPreviewer() = default;
ReportPreviewer::~ReportPreviewer() = default;

// A window exists only while Display runs a session.
Window* ReportPreviewer::window() const { return session_ ? &session_->window_ref() : nullptr; }

// Gives 0 for no pages without opening a window. Otherwise it resets PRINTOK, the picture and the
// draw count, selects every page for printing, and runs the session modally. first_page, across
// and down are clamped by ShowPage when the window opens. It returns 1 only when the user chose
// Print.
int ReportPreviewer::Display(const std::vector<report::Page>& pages, int zoom, int first_page, int across, int down)
{
    PRINTOK = 0;
    canvas_image_.reset();
    canvas_draws_ = 0;
    const int page_count = static_cast<int>(pages.size());
    if (page_count == 0) return 0;
    pages_to_print_ = AllPages(page_count);
    // Any other zero or negative zoom falls back to 100%.
    ZOOM = zoom > 0 || zoom == ZoomPageWidth || zoom == ZoomTilePages ? zoom : 100;
    CURRENTPAGE = first_page;
    PAGESACROSS = across;
    PAGESDOWN = down;

    Session session(*this, pages);
    // Clears session_ on every way out of this function, so window() gives nullptr once the
    // session's stack object is gone.
    struct Running {
        ReportPreviewer& previewer;
        ~Running() { previewer.session_ = nullptr; }
    } running{*this};
    session_ = &session;
    session.RunProcedure();
    return PRINTOK;
}

} // namespace rt
