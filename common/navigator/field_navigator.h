#pragma once
// FieldNavigator: moves the focus between the fields of a window with Enter
// and the arrow keys, as Tab and Shift+Tab do.
//
// It works through alert keys. Once the window is open,
// FieldNavigatorPrepareControls places navigation keys in alert slots 251 to
// 255 of each control according to the control's kind (table below);
// afterwards the window's controller offers it every event first
// (FieldNavigatorHandleKey), and it takes over the alert-key events of those
// keys: Enter, Down and Right send Tab, Up and Left send Shift+Tab.
//
//   kind (code)               slot 251  252  253    254              255
//   entry (8)                                Down   Enter            Up
//   spin (16)                                       Enter
//   text box (17), kind 40                   Down*  Enter            Up*
//   list (14), drop list (33)                Enter  Right (flag 0)   Left (flag 0)
//   combo (15), drop combo (34)                                      Enter
//   button (9)                          Up   Down   Right            Left
//   radio button (21)         Enter
//   check box (12)            Enter     Up   Down   Right            Left
//   (* single-line text boxes only)
//
// So spins keep Up and Down for stepping and lists for moving their
// selection; buttons keep Enter. Two lists refine the rules: controls to
// leave alone (EXCLUDEDCONTROL) and explicit Tab pairs (NEXTTABSTOPCONTROLQ:
// Tab on CT focuses NEXTCT, Shift+Tab on NEXTCT focuses CT). An owner that
// wants them appends records before preparing; nothing in this program does.
//
// Use, in every window procedure:
//     FieldNavigator navigator;
//     navigator.FieldNavigatorConstruct();
//     ... the controller's Setup ends with RegisterAlertKeys() and
//         navigator.FieldNavigatorPrepareControls(0);
//     ... its OnEvent starts with
//         if (navigator.FieldNavigatorHandleKey()) return rt::LevelHandled;
//     ... after RunProcedure and disposing the window:
//     navigator.FieldNavigatorDestruct();
// ProcedureNavigator below does exactly this for a procedure built on
// rt::ProcedureFrame (platform/runtime/procedure_frame.h).
//
// It uses only the runtime's procedural interface (runtime.h) and acts on
// the active window.

#include <cstdint>
#include <memory>

#include "platform/base/queue.h"

namespace quorva {

struct ExcludedControlRecord {
    std::uint16_t CT = 0; // control number, low 16 bits
};

struct NextTabStopRecord {
    std::int32_t CT = 0;
    std::int32_t NEXTCT = 0;
};

class FieldNavigator {
public:
    FieldNavigator() = default;
    virtual ~FieldNavigator() = default;
    FieldNavigator(const FieldNavigator&) = delete;
    FieldNavigator& operator=(const FieldNavigator&) = delete;

    std::unique_ptr<rt::Queue<ExcludedControlRecord>> EXCLUDEDCONTROL;
    std::unique_ptr<rt::Queue<NextTabStopRecord>> NEXTTABSTOPCONTROLQ;
    std::uint8_t INITED = 0; // 1 once the keys are in place; never reset

    // Places the navigation keys in the controls of the active window and
    // sets INITED. flag nonzero: lists and drop lists get Enter only.
    virtual void FieldNavigatorPrepareControls(std::uint8_t flag);
    // 1 when it took the current event over (the caller then ends the event
    // with level 5), else 0.
    virtual std::uint8_t FieldNavigatorHandleKey();

    // Creates both queues, empty.
    void FieldNavigatorConstruct();
    // Empties and destroys both queues.
    void FieldNavigatorDestruct();
    // Sends one keystroke to the focused window: Shift+Tab as four key
    // transitions (Shift down, Tab down, Tab up, Shift up), any other key
    // through the keystroke queue.
    void FieldNavigatorSendKey(std::int32_t key_code);

private:
    bool excluded(int control);
};

// The navigator of one window procedure, made and ended with it: the
// constructor constructs the FieldNavigator, the destructor destructs it.
// The frame prepares the controls with flag 0 at the end of its set-up and
// offers it every event first.
class ProcedureNavigator {
public:
    ProcedureNavigator() { navigator.FieldNavigatorConstruct(); }
    ~ProcedureNavigator() { navigator.FieldNavigatorDestruct(); }
    ProcedureNavigator(const ProcedureNavigator&) = delete;
    ProcedureNavigator& operator=(const ProcedureNavigator&) = delete;

    void PrepareControls() { navigator.FieldNavigatorPrepareControls(0); }
    bool HandleKey() { return navigator.FieldNavigatorHandleKey() != 0; }

    FieldNavigator navigator;
};

} // namespace quorva
