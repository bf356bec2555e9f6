#pragma once
// ProcedureFrame: what every window procedure does the same way, so that a
// procedure states only what is its own. A frame is the procedure's window
// controller (on WindowController, or on a controller built on it such as
// ReportController) and owns for one run of the procedure its keyboard
// navigator and its window:
//
//   - the navigator is made first and ended last (RAII), and is offered
//     every event before the controller's dispatch; an event it takes ends
//     at level 5;
//   - the window is built from its description with each control bound to
//     the variable its row names;
//   - Setup: enters the procedure's name with the error reporter; the base
//     Setup (a nonzero level is returned at once); FIRSTFIELD and ERRORS;
//     the registered buttons; the placement restored (when it is restored
//     before opening); BeforeOpening(); OpenWindow; AfterOpening(); the
//     placement restored (when it is restored after opening) and the
//     resizer, if one was set, placing the controls for it;
//     RegisterAlertKeys; the navigator's preparation; 0.
//   - every event the navigator does not take goes to the controller's
//     dispatch and is then followed by AfterDispatch(), whatever level the
//     dispatch gave (the closing event included);
//   - Shutdown: the base Shutdown (a nonzero level is returned at once);
//     BeforeLeaving(); the placement saved when the window was opened; the
//     procedure's name left; 0.
//
//     class AskNameWindow : public rt::ProcedureFrame<rt::WindowController> {
//     public:
//         explicit AskNameWindow(rt::FixedString<20>& name)
//             : ProcedureFrame({.first_field = "?NAME", .buttons = {{"?OK", 1}, {"?CANCEL", 2}}},
//                              kAskName, rt::VariableTable({{"NAME", rt::Bind(&name)}})) {}
//     };
//     int response = AskNameWindow(name).RunProcedure();
//
// Controls are named, never numbered: a name the window lacks throws
// std::logic_error when the frame is made.

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/error_reporter.h"
#include "platform/base/placement.h"
#include "platform/ini/ini_settings.h"
#include "platform/runtime/controller.h"
#include "platform/runtime/window.h"

namespace rt {

// The navigator of a procedure that has none.
struct NoNavigator {
    void PrepareControls() {}
    bool HandleKey() { return false; }
};

// Accepting the button `control` closes the window with `response`.
struct FrameButton {
    std::string_view control;
    std::uint8_t response = 0;
};

enum class PlacementRestore { BeforeOpening, AfterOpening };

// What a procedure states about itself. The names are the program's own
// constants and must outlive the frame.
struct ProcedureSettings {
    std::string_view procedure{};     // tracked with `errors` ("FILTERREPORT"); "" none
    ErrorReporter* errors = nullptr;  // also the controller's ERRORS
    std::string_view first_field{};   // the control focused on opening; "" none
    std::vector<FrameButton> buttons{};
    IniSettings* settings = nullptr;  // where the placement is kept; nullptr nowhere
    std::string_view placement_section{};
    PlacementRestore restore = PlacementRestore::AfterOpening;
};

// Controller: WindowController or a class derived from it. Navigator: made
// and ended with the frame; PrepareControls() ends the set-up and
// HandleKey() (true: taken) sees every event first.
template <class Controller, class Navigator = NoNavigator>
class ProcedureFrame : public Controller {
public:
    ProcedureFrame(ProcedureSettings settings, const WindowDescription& description, const VariableTable& variables)
        : settings_(std::move(settings)), window_(description, variables)
    {
        if (!settings_.first_field.empty()) first_field_ = window_.required_control(settings_.first_field);
        for (const FrameButton& button : settings_.buttons)
            buttons_.push_back({window_.required_control(button.control), button.response});
    }

    int Setup() final
    {
        if (tracked()) settings_.errors->track_procedure(settings_.procedure, Track::Enter);
        if (int level = Controller::Setup()) return level;
        this->FIRSTFIELD = first_field_;
        this->ERRORS = settings_.errors;
        for (const RegisteredButton& button : buttons_)
            this->WindowControllerRegisterButton(button.control, button.response);
        if (settings_.restore == PlacementRestore::BeforeOpening) RestorePlacement();
        BeforeOpening();
        this->OpenWindow(window_);
        AfterOpening();
        if (settings_.restore == PlacementRestore::AfterOpening) {
            RestorePlacement();
            if (this->RESIZE) this->RESIZE->LayoutResizerResizeNow();
        }
        this->RegisterAlertKeys();
        navigator_.PrepareControls();
        return LevelGoOn;
    }

    int Shutdown() final
    {
        if (int level = Controller::Shutdown()) return level;
        BeforeLeaving();
        if (this->OPENED && settings_.settings)
            settings_.settings->save_window(settings_.placement_section, window_.placement());
        if (tracked()) settings_.errors->track_procedure(settings_.procedure, Track::Leave);
        return LevelGoOn;
    }

    int OnEvent() override
    {
        if (navigator_.HandleKey()) return LevelHandled;
        const int level = Controller::OnEvent();
        AfterDispatch();
        return level;
    }

    // The procedure's window (built, whether or not open).
    Window& procedure_window() { return window_; }
    const Window& procedure_window() const { return window_; }
    Navigator& navigator() { return navigator_; }
    // The number of a control of the window, by name.
    int control(std::string_view name) const { return window_.required_control(name); }

protected:
    // The procedure's own steps of the set-up, before and after the window
    // opens, and of the shutdown.
    virtual void BeforeOpening() {}
    virtual void AfterOpening() {}
    virtual void BeforeLeaving() {}
    // The procedure's own step after the dispatch of an event.
    virtual void AfterDispatch() {}

private:
    bool tracked() const { return settings_.errors && !settings_.procedure.empty(); }

    void RestorePlacement()
    {
        WindowPlacement placement;
        if (settings_.settings && settings_.settings->restore_window(settings_.placement_section, placement))
            window_.restore_placement(placement);
    }

    ProcedureSettings settings_;
    Navigator navigator_; // before the window: made first, ended last
    Window window_;
    int first_field_ = 0;
    std::vector<RegisteredButton> buttons_;
};

} // namespace rt
