/*
 * Turns a report layout into pages: the constructor checks every band and resolves its automatic
 * sizes once, and then a run (open, print_band as often as needed, close) places those prepared
 * bands on pages that flush_preview can hand to the current print target. The prepared bands hold
 * pointers into layout_, so they are built only after the layout has been moved into the report.
 * Field values are read while a band is placed, and never during preparation.
 */
#include "platform/report_engine/report.h"

#include <stdexcept>
#include <utility>

#include "platform/report_engine/font_metrics.h"
#include "platform/report_engine/print_target.h"

namespace rt::report {
namespace {

// Throws with the report's name in front of the reason, so a layout named "Payroll" gives "report
// Payroll: field X is not bound to a variable".
[[noreturn]] void Refuse(const ReportLayout& layout, const std::string& what)
{
    throw std::invalid_argument("report " + layout.name + ": " + what);
}

// Text and Field controls both become text items; only boxes and lines keep their own kind.
DrawKind DrawKindOf(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Box: return DrawKind::Box;
    case ControlKind::Line: return DrawKind::Line;
    case ControlKind::Text:
    case ControlKind::Field: break;
    }
    return DrawKind::Text;
}

} // namespace

ReportControl TextControl(std::string name, Rect position, std::string text, Alignment alignment)
{
    ReportControl c;
    c.name = std::move(name);
    c.kind = ControlKind::Text;
    c.position = position;
    c.text = std::move(text);
    c.alignment = alignment;
    return c;
}

ReportControl FieldControl(std::string name, Rect position, std::string picture, FieldSource source,
                           Alignment alignment)
{
    ReportControl c;
    c.name = std::move(name);
    c.kind = ControlKind::Field;
    c.position = position;
    c.picture = std::move(picture);
    c.source = std::move(source);
    c.alignment = alignment;
    return c;
}

ReportControl BoxControl(std::string name, Rect position, std::optional<Color> fill, Color border, int line_width)
{
    ReportControl c;
    c.name = std::move(name);
    c.kind = ControlKind::Box;
    c.position = position;
    c.fill = fill;
    c.border = border;
    c.line_width = line_width;
    return c;
}

ReportControl LineControl(std::string name, Rect position, Color colour, int line_width)
{
    ReportControl c;
    c.name = std::move(name);
    c.kind = ControlKind::Line;
    c.position = position;
    c.border = colour;
    c.line_width = line_width;
    return c;
}

Report::Report(ReportLayout layout)
    : layout_(std::move(layout))
{
    // Header, details and footer are prepared in the constructor, so a bad picture or a missing
    // binding throws here, before any page is made.
    if (layout_.page_header) header_ = prepare(*layout_.page_header);
    for (const Band& band : layout_.details) {
        // Each new detail band is compared with every band already prepared, so any repeated name
        // is refused and print_band never has to choose between two bands.
        for (const PreparedBand& earlier : details_)
            if (earlier.band->name == band.name) Refuse(layout_, "two detail bands are named " + band.name);
        details_.push_back(prepare(band));
    }
    if (layout_.page_footer) footer_ = prepare(*layout_.page_footer);
}

Report::PreparedBand Report::prepare(const Band& band) const
{
    PreparedBand prepared;
    prepared.band = &band;
    for (const ReportControl& control : band.controls) {
        // A control without its own font takes the layout's default, and that font is used both to
        // measure the control and to draw it.
        PreparedControl p{&control, control.position, control.font.value_or(layout_.default_font), std::nullopt};
        bool shows_text = control.kind == ControlKind::Text || control.kind == ControlKind::Field;
        if (control.kind == ControlKind::Field) {
            if (!control.source) Refuse(layout_, "field " + control.name + " is not bound to a variable");
            // A field with an empty picture keeps no Picture and shows its value's text as it is.
            if (!control.picture.empty()) {
                p.picture = Picture::parse(control.picture);
                if (!p.picture)
                    Refuse(layout_, "field " + control.name + " has the unreadable picture \"" + control.picture + "\"");
            }
        }
        // For automatic widths, a text is measured by its text, a field by its picture, and
        // everything else (a field with no picture, a box, a line) gets width 0.
        if (p.rect.width == kAutoSize) {
            p.rect.width = 0;
            if (control.kind == ControlKind::Text) p.rect.width = TextWidthMil(p.font, control.text);
            if (control.kind == ControlKind::Field && p.picture) p.rect.width = PictureWidthMil(*p.picture, p.font);
        }
        // An automatic height is one line of the control's font for texts and fields, and 0 for
        // boxes and lines.
        if (p.rect.height == kAutoSize) p.rect.height = shows_text ? LineHeightMil(p.font) : 0;
        prepared.controls.push_back(std::move(p));
    }
    return prepared;
}

void Report::open()
{
    // Pages from an earlier run are dropped and no page is being filled, so the first band starts
    // a fresh page.
    pages_.clear();
    current_.reset();
    body_used_ = 0;
    open_ = true;
}

bool Report::print_band(std::string_view band_name)
{
    if (!open_) return false;
    const PreparedBand* band = nullptr;
    // Band names are unique after the constructor's check, so at most one candidate matches.
    for (const PreparedBand& candidate : details_)
        if (candidate.band->name == band_name) band = &candidate;
    if (!band) return false;

    // Only the band's height counts; its x and y are ignored, because detail bands stack inside
    // the body area.
    int height = band->band->position.height;
    // A band that does not fit goes to a new page, unless the page is still
    // empty: then no page would ever hold it.
    if (current_ && body_used_ > 0 && body_used_ + height > layout_.body.height) end_page();
    if (!current_) start_page();
    // Example: with body.height 9000, body_used_ 8500 and a band 600 high, 9100 > 9000, so the
    // page was ended above and this band goes to the top of a new page.
    place(*band, layout_.body.x, layout_.body.y + body_used_);
    body_used_ += height;
    return true;
}

void Report::start_page()
{
    // Each new page takes the layout's paper size, so every page of a run has the same size.
    current_.emplace();
    current_->width = layout_.paper_width;
    current_->height = layout_.paper_height;
    body_used_ = 0;
    // The header is placed at its own page position and does not use any of body_used_.
    if (header_) place(*header_, header_->band->position.x, header_->band->position.y);
}

void Report::end_page()
{
    if (!current_) return;
    // The footer's fields are read now, when the page is completed, and so they show the values
    // that hold after the page's last band.
    if (footer_) place(*footer_, footer_->band->position.x, footer_->band->position.y);
    pages_.push_back(std::move(*current_));
    current_.reset();
    body_used_ = 0;
}

void Report::close()
{
    if (!open_) return;
    // end_page does nothing when no band was printed, so a run that printed no band ends with no
    // pages.
    end_page();
    open_ = false;
}

void Report::place(const PreparedBand& band, int x, int y)
{
    for (const PreparedControl& p : band.controls) {
        const ReportControl& control = *p.control;
        DrawItem item;
        item.kind = DrawKindOf(control.kind);
        item.name = control.name;
        // The band's offset is added to the control's position within the band, which gives a
        // position on the page.
        item.rect = Rect{x + p.rect.x, y + p.rect.y, p.rect.width, p.rect.height};
        item.font = p.font;
        item.alignment = control.alignment;
        switch (control.kind) {
        case ControlKind::Text:
            item.text = control.text;
            break;
        case ControlKind::Field: {
            // The bound variable is read each time its band is placed, so every copy of the band
            // shows the value it had at that moment.
            FieldValue value = control.source();
            if (!p.picture)
                item.text = std::move(value.text);
            else if (p.picture->is_number())
                item.text = FormatNumber(*p.picture, value.text);
            else
                item.text = FormatString(*p.picture, value.text);
            break;
        }
        case ControlKind::Box:
            item.fill = control.fill;
            item.border = control.border;
            item.line_width = control.line_width;
            break;
        case ControlKind::Line:
            item.border = control.border;
            item.line_width = control.line_width;
            break;
        }
        current_->items.push_back(std::move(item));
    }
}

bool Report::flush_preview(std::string& error) const
{
    // With no pages this succeeds without looking for a print target, so an empty preview never
    // fails for lack of a target.
    if (pages_.empty()) return true;
    return PrintOnCurrentTarget(pages_, PageRange::all(pages_), error);
}

bool ReportPrintBand(Report& report, std::string_view band_name)
{
    return report.print_band(band_name);
}

} // namespace rt::report
