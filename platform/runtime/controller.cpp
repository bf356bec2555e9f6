/*
 * Resizes a window's controls and runs a window's procedure. LayoutResizer must be set up in
 * order: LayoutResizerSetup takes the active window and its design size,
 * LayoutResizerApplyControlDefaults builds one rule per control, and LayoutResizerResizeNow places
 * each control from its rule and the window's current size. WindowController::RunProcedure calls
 * Setup, then AcceptLoop, then Shutdown, and returns RESPONSE. AcceptLoop passes each event
 * through OnEvent. EVENT_Sized posts EVENT_DoResize, which drives the resizer. Buttons registered
 * in BUTTONS close the window with their response when accepted.
 */
#include "platform/runtime/controller.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/runtime.h"

namespace rt {

// ---------------------------------------------------------------------------
// LayoutResizer

void LayoutResizer::LayoutResizerSetup(int strategy, bool minimum_size, bool maximum_size)
{
    // The resizer binds to whichever window is active at this call; with none, every later step
    // returns early.
    window_ = ActiveWindow();
    strategy_ = strategy;
    rules_.clear();
    if (!window_) return;
    design_width_ = window_->description().width;
    design_height_ = window_->description().height;
    // Each limit is the design size when it is asked for, and 0 otherwise.
    window_->set_size_limits(minimum_size ? design_width_ : 0, minimum_size ? design_height_ : 0,
                             maximum_size ? design_width_ : 0, maximum_size ? design_height_ : 0);
}

void LayoutResizer::LayoutResizerApplyControlDefaults()
{
    rules_.clear();
    if (!window_) return;
    // rules_[i] belongs to control i+1, and LayoutResizerResizeNow relies on that mapping.
    for (int c = 1; c <= window_->control_count(); ++c) {
        ControlRule rule;
        rule.design = window_->control(c).at;
        if (strategy_ == KeepLayout) {
            switch (window_->control_description(c).kind) {
            case ControlKind::Button:
            case ControlKind::Check:
            case ControlKind::Radio:
                rule.rule = Rule::Anchor;
                // A control is anchored to the nearer edge. In a 200-wide design, a button at x
                // 150 with width 40 has a right gap of 10, which is less than 150, so it moves
                // right by the width change.
                rule.anchor_right = design_width_ - (rule.design.x + rule.design.width) < rule.design.x;
                rule.anchor_bottom = design_height_ - (rule.design.y + rule.design.height) < rule.design.y;
                break;
            case ControlKind::List:
            case ControlKind::Text:
            case ControlKind::RichText:
            case ControlKind::Panel:
            case ControlKind::Image:
            case ControlKind::Group:
            case ControlKind::Option:
            case ControlKind::Region:
                rule.rule = Rule::Stretch;
                break;
            default:
                rule.rule = Rule::HorizontalScale;
                break;
            }
        }
        rules_.push_back(rule);
    }
    // Only KeepLayout computes stretch limits; other strategies keep the rule values a ControlRule
    // starts with.
    if (strategy_ == KeepLayout) keep_stretching_clear();
}

void LayoutResizer::keep_stretching_clear()
{
    // Ranges are half-open, so two ranges that only touch do not overlap.
    auto overlap = [](int from, int length, int other_from, int other_length) {
        return from < other_from + other_length && other_from < from + length;
    };
    for (ControlRule& rule : rules_) {
        if (rule.rule != Rule::Stretch) continue;
        const Rect& a = rule.design;
        for (const ControlRule& other : rules_) {
            const Rect& b = other.design;
            if (&other == &rule) continue;
            // What keeps its distance to the bottom (right) edge moves away
            // as the window grows; everything else stays where it is.
            const bool moves_down = other.rule == Rule::Anchor && other.anchor_bottom;
            const bool moves_right = other.rule == Rule::Anchor && other.anchor_right;
            // A stretching control stops growing in a direction when a control that stays put lies
            // beyond it and shares its span. For example, a list at y 10 with height 50 above a
            // button at y 70 that is not bottom-anchored no longer stretches down.
            if (!moves_down && b.y >= a.y + a.height && overlap(a.x, a.width, b.x, b.width)) rule.stretch_down = false;
            if (!moves_right && b.x >= a.x + a.width && overlap(a.y, a.height, b.y, b.height)) rule.stretch_right = false;
        }
    }
}

void LayoutResizer::LayoutResizerResizeNow()
{
    // A zero design size would divide by zero in the ratios below.
    if (!window_ || design_width_ <= 0 || design_height_ <= 0) return;
    const int width = window_->state().width;
    const int height = window_->state().height;
    // For a 200×100 design shown at 300×150, rx is 1.5, ry is 1.5, dw is 100 and dh is 50.
    const double rx = static_cast<double>(width) / design_width_;
    const double ry = static_cast<double>(height) / design_height_;
    const int dw = width - design_width_;
    const int dh = height - design_height_;
    auto scaled = [](int value, double ratio) { return static_cast<int>(std::lround(value * ratio)); };
    for (std::size_t i = 0; i < rules_.size(); ++i) {
        const ControlRule& rule = rules_[i];
        Rect r = rule.design;
        switch (rule.rule) {
        case Rule::Scale:
            // Scale multiplies position and size by the ratios; x 10 becomes 15 with rx 1.5.
            r = {scaled(r.x, rx), scaled(r.y, ry), scaled(r.width, rx), scaled(r.height, ry)};
            break;
        case Rule::Anchor:
            if (rule.anchor_right) r.x += dw;
            if (rule.anchor_bottom) r.y += dh;
            break;
        case Rule::HorizontalScale:
            r.x = scaled(r.x, rx);
            r.width = scaled(r.width, rx);
            break;
        case Rule::Stretch:
            // A window smaller than its design can shrink a stretched control to zero, never
            // below.
            if (rule.stretch_right) r.width = std::max(0, r.width + dw);
            if (rule.stretch_down) r.height = std::max(0, r.height + dh);
            break;
        }
        window_->set_control_rect(static_cast<int>(i + 1), r);
    }
}

// After this, LayoutResizerResizeNow does nothing until LayoutResizerSetup runs again.
void LayoutResizer::LayoutResizerKill()
{
    rules_.clear();
    window_ = nullptr;
}

// ---------------------------------------------------------------------------
// WindowController

void WindowController::AcceptLoop()
{
    Window* w = window_;
    if (!w) return;
    // LevelStop ends the loop, and LevelHandled skips finish_event. The window is closed however
    // the loop ends.
    while (w->next_event()) {
        int level = OnEvent();
        if (level == LevelStop) break;
        if (level == LevelHandled) continue;
        w->finish_event();
    }
    w->close();
}

int WindowController::Setup()
{
    // Setup replaces the button queue, so buttons registered before Setup are not kept; setup_ran_
    // lets Shutdown do its work.
    BUTTONS = std::make_unique<Queue<RegisteredButton>>();
    setup_ran_ = true;
    return LevelGoOn;
}

int WindowController::Shutdown()
{
    // Shutdown runs only once, and not at all if Setup never ran.
    if (DEAD || !setup_ran_) return LevelHandled;
    if (TOOLBAR) TOOLBAR->ToolbarTargetListKill();
    if (RESIZE) RESIZE->LayoutResizerKill();
    if (BUTTONS) BUTTONS->release();
    BUTTONS.reset();
    DEAD = 1;
    return LevelGoOn;
}

void WindowController::OnOpened()
{
    RefreshWindow();
    initialised_ = true;
}

void WindowController::OpenWindow(Window& window, Window* owner)
{
    window_ = &window;
    window.open();
    OPENED = 1;
}

void WindowController::RefreshWindow(int force)
{
    if (!window_ || !window_->is_open()) return;
    // While accept_all is set, only a forced refresh repaints.
    if (!force && window_->state().accept_all) return;
    window_->refresh(0, 0);
}

int WindowController::RunProcedure()
{
    if (Setup() == LevelGoOn) AcceptLoop();
    Shutdown();
    // A procedure that never set RESPONSE returns 2.
    return RESPONSE != 0 ? RESPONSE : 2;
}

void WindowController::RegisterAlertKeys() {}

void WindowController::CloseWithResponse(std::uint8_t response)
{
    RESPONSE = response;
    // The response is stored first; the close itself waits its turn in the queue and reaches
    // OnCloseRequest.
    if (window_) window_->post(EVENT_CloseWindow);
}

int WindowController::OnAccepted()
{
    if (!window_ || !BUTTONS) return LevelGoOn;
    // The accepted control is the search key; an accepted control that is not registered gets no
    // special handling.
    BUTTONS->buffer.control = window_->event_control();
    if (!BUTTONS->get_by_field(&RegisteredButton::control)) return LevelGoOn;
    CloseWithResponse(BUTTONS->buffer.response);
    return LevelHandled;
}

int WindowController::OnCloseRequest() { return LevelGoOn; }

int WindowController::OnEvent()
{
    if (!window_) return LevelGoOn;
    // Window events go to OnWindowEvent first, and any level other than LevelGoOn ends handling
    // there. Other events go on to OnControlEvent after the switch.
    const Event event = window_->current_event();
    int level = LevelGoOn;
    if (IsWindowEvent(event)) {
        level = OnWindowEvent();
        if (level != LevelGoOn) return level;
    }
    switch (event) {
    case EVENT_Accepted: level = OnAccepted(); break;
    case EVENT_Rejected: level = OnRejected(); break;
    case EVENT_Selected: level = OnSelected(); break;
    case EVENT_NewSelection: level = OnNewSelection(); break;
    // The resize is posted rather than done now, so it runs after the events already queued.
    case EVENT_Sized: window_->post(EVENT_DoResize); break;
    case EVENT_DoResize:
        if (RESIZE) RESIZE->LayoutResizerResizeNow();
        break;
    default: break;
    }
    if (level != LevelGoOn) return level;
    if (!IsWindowEvent(event)) return OnControlEvent();
    return LevelGoOn;
}

int WindowController::OnControlEvent() { return LevelGoOn; }
int WindowController::OnNewSelection() { return LevelGoOn; }

int WindowController::OnRejected()
{
    MessageBeep(BEEP_Simple);
    if (window_) {
        int control = window_->event_control();
        // The control's shown value is refreshed from its variable, and the control gets the focus
        // back.
        window_->refresh(control, control);
        window_->focus(control, 0, 0);
        ControlFlash(control); // the value snapped back: show where
    }
    return LevelGoOn;
}

int WindowController::OnSelected() { return LevelGoOn; }

int WindowController::OnWindowEvent()
{
    if (!window_) return LevelGoOn;
    switch (window_->current_event()) {
    case EVENT_OpenWindow:
        if (!initialised_) OnOpened();
        // Every EVENT_OpenWindow puts the focus on FIRSTFIELD, while OnOpened runs only once.
        window_->focus(FIRSTFIELD, 0, 0);
        return LevelGoOn;
    case EVENT_GainFocus:
        RefreshWindow();
        return LevelGoOn;
    case EVENT_CloseWindow:
    case EVENT_CloseDown:
        // A close box and a close-down are both handled by OnCloseRequest.
        return OnCloseRequest();
    default:
        return LevelGoOn;
    }
}

void WindowController::UpdateComponents() {}

void WindowController::WindowControllerSetResizer(LayoutResizer& resizer) { RESIZE = &resizer; }
void WindowController::WindowControllerSetToolbar(ToolbarTargetList& toolbar) { TOOLBAR = &toolbar; }

void WindowController::WindowControllerRegisterButton(int control, std::uint8_t response)
{
    if (!BUTTONS) BUTTONS = std::make_unique<Queue<RegisteredButton>>();
    BUTTONS->buffer.control = control;
    BUTTONS->buffer.response = response;
    BUTTONS->append();
}

} // namespace rt
