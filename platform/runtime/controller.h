#pragma once
// The window controller: the object that runs one window procedure. A
// procedure derives from WindowController, overrides the operations it needs
// and calls RunProcedure:
//
//     class AskNameWindow : public rt::WindowController {
//     public:
//         explicit AskNameWindow(rt::Window& w) : window_(w) {}
//         int Setup() override {
//             if (int level = WindowController::Setup()) return level;
//             FIRSTFIELD = window_.required_control("?NAME");
//             WindowControllerRegisterButton(window_.required_control("?OK"), 1);     // completes
//             WindowControllerRegisterButton(window_.required_control("?CANCEL"), 2); // cancels
//             OpenWindow(window_);
//             return rt::LevelGoOn;
//         }
//     private:
//         rt::Window& window_;
//     };
//
//     rt::Window window(kAskName, rt::VariableTable({{"NAME", rt::Bind(&name)}}));
//     AskNameWindow controller(window);
//     int response = controller.RunProcedure(); // 1 completed, 2 cancelled
//
// A window procedure of the program is built on ProcedureFrame
// (procedure_frame.h), which does these steps and the rest that every
// procedure shares.
//
// Levels returned by the operations: 0 go on, 5 the event is handled and
// goes no further, 3 stop.
//
// The event loop (AcceptLoop) hands every event to OnEvent, whose base
// version dispatches: a window event to OnWindowEvent; Accepted, Rejected,
// Selected and NewSelection to their operations; a control event then to
// OnControlEvent. An event left at level 0 gets the runtime's own handling:
// EVENT_CloseWindow and EVENT_CloseDown close the window, which ends the loop.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/error_reporter.h"
#include "platform/base/queue.h"
#include "platform/runtime/window.h"

namespace rt {

inline constexpr int LevelGoOn = 0;
inline constexpr int LevelStop = 3;
inline constexpr int LevelHandled = 5;

// Arranges a window's controls when its size changes.
//   Strategy 0 (ScaleAll): every control's position and size scale with the
//     ratio of the window's size to its design size.
//   Strategy 2 (KeepLayout): buttons, check boxes and radio buttons keep
//     their size and their distance to the nearer window edge in each
//     direction; entries, spins, combos, drop lists, prompts, strings,
//     progress bars, lines and boxes keep their height and their distance to
//     the top and scale horizontally; lists, text boxes, panels, images,
//     groups, option boxes and regions keep their distance to the left and
//     top and stretch so that their right and bottom margins stay as
//     designed. They stretch in a direction only where that does not take
//     them over a control that stays in place: a panel framing a row of
//     fields above other fields keeps its height, and the fields below it
//     stay clear of its border.
// The minimum-size flag keeps the window from getting smaller than its
// design size; the maximum-size flag from getting larger.
class LayoutResizer {
public:
    static constexpr int ScaleAll = 0;
    static constexpr int KeepLayout = 2;

    virtual ~LayoutResizer() = default;

    // Binds the resizer to the active window and notes its design size.
    virtual void LayoutResizerSetup(int strategy, bool minimum_size, bool maximum_size);
    // Notes every control's design position and how it follows the window.
    virtual void LayoutResizerApplyControlDefaults();
    // Places the controls for the window's current size.
    virtual void LayoutResizerResizeNow();
    // Ends the resizer: it then does nothing.
    virtual void LayoutResizerKill();

    int strategy() const { return strategy_; }
    Window* window() const { return window_; }

private:
    enum class Rule { Scale, Anchor, HorizontalScale, Stretch };
    struct ControlRule {
        Rect design;
        Rule rule = Rule::Scale;
        bool anchor_right = false;
        bool anchor_bottom = false;
        bool stretch_right = true; // Stretch: grows with the window's width
        bool stretch_down = true;  // and height
    };
    // Stops each stretching control from growing over a control that stays
    // where it was designed (to its right, or below it).
    void keep_stretching_clear();
    Window* window_ = nullptr;
    int strategy_ = ScaleAll;
    int design_width_ = 0;
    int design_height_ = 0;
    std::vector<ControlRule> rules_; // control n at index n - 1
};

// The controller's toolbar object: a list of toolbar targets. This program
// never registers a target, so it forwards nothing.
class ToolbarTargetList {
public:
    virtual ~ToolbarTargetList() = default;
    int target_count() const { return 0; }
    virtual void ToolbarTargetListKill() { killed_ = true; }
    bool killed() const { return killed_; }

private:
    bool killed_ = false;
};

struct RegisteredButton {
    std::int32_t control = 0;
    std::uint8_t response = 0;
};

class WindowController {
public:
    WindowController() = default;
    virtual ~WindowController() = default;
    WindowController(const WindowController&) = delete;
    WindowController& operator=(const WindowController&) = delete;

    // --- Members
    std::uint8_t RESPONSE = 0;       // 1 completed, 2 cancelled
    std::int32_t FIRSTFIELD = 0;     // control focused when the window opens
    std::uint8_t FILESOPENED = 0;
    std::uint8_t OPENED = 0;         // set by OpenWindow
    ErrorReporter* ERRORS = nullptr;
    std::unique_ptr<Queue<RegisteredButton>> BUTTONS; // created by Setup, freed by Shutdown
    std::uint8_t DEAD = 0;           // set by Shutdown
    LayoutResizer* RESIZE = nullptr;
    ToolbarTargetList* TOOLBAR = nullptr;

    // The window opened by OpenWindow (nullptr before).
    Window* window() const { return window_; }

    // --- Operations, in the order of the operation table
    // Runs the window's event loop until the window closes or OnEvent gives
    // level 3 (the window is then closed too).
    virtual void AcceptLoop();
    // Creates the button list; 0.
    virtual int Setup();
    // 5 and nothing else when already shut down or never set up; else ends the
    // toolbar object and the resizer, frees the button list, sets DEAD; 0.
    virtual int Shutdown();
    // RefreshWindow, then the window counts as initialised.
    virtual void OnOpened();
    // Opens `window` (owner: none in this program) and sets OPENED.
    virtual void OpenWindow(Window& window, Window* owner = nullptr);
    // Unless the window's AcceptAll is on (and force is 0), redisplays every
    // control from its variable.
    virtual void RefreshWindow(int force = 0);
    // Setup; AcceptLoop only when Setup gave 0; Shutdown always. Returns
    // RESPONSE, or 2 when it is 0.
    virtual int RunProcedure();
    // Alerts no keys here.
    virtual void RegisterAlertKeys();
    // Sets RESPONSE and posts EVENT_CloseWindow to the window.
    virtual void CloseWithResponse(std::uint8_t response);
    // A registered button: CloseWithResponse with its response, level 5; else 0.
    virtual int OnAccepted();
    // 0: the close goes ahead.
    virtual int OnCloseRequest();
    // The dispatcher described above.
    virtual int OnEvent();
    virtual int OnControlEvent();
    virtual int OnNewSelection();
    // Beeps (the simple beep), redisplays the rejected control from its
    // variable, gives it the focus and flashes it (ControlFlash); 0.
    virtual int OnRejected();
    virtual int OnSelected();
    // EVENT_OpenWindow: OnOpened the first time, then the focus to FIRSTFIELD
    // (whole text selected); EVENT_GainFocus: RefreshWindow;
    // EVENT_CloseWindow, EVENT_CloseDown: OnCloseRequest's level; else 0.
    virtual int OnWindowEvent();
    // No components: does nothing.
    virtual void UpdateComponents();

    // --- Not virtual
    void WindowControllerSetResizer(LayoutResizer& resizer);
    void WindowControllerSetToolbar(ToolbarTargetList& toolbar);
    // Accepting `control` closes the window with `response`.
    void WindowControllerRegisterButton(int control, std::uint8_t response);

private:
    Window* window_ = nullptr;
    bool setup_ran_ = false;
    bool initialised_ = false;
};

} // namespace rt
