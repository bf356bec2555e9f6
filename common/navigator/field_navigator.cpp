/*
 * Construction makes the two rule queues. Preparation walks each control number of the active
 * window from first to last, placing alert keys by kind and for the explicit Tab pairs. Key
 * handling then turns those alert-key events into queued Tab or Shift+Tab keystrokes, or into
 * direct focus moves. Because both preparation and handling consult the queues, records must be
 * appended after construction and before preparation.
 */
#include "common/navigator/field_navigator.h"

#include "platform/runtime/description.h"
#include "platform/runtime/keys.h"
#include "platform/runtime/runtime.h"

namespace quorva {

namespace {

// The Alrt property with a slot index stores the key in that alert slot of the control.
void Alert(int control, int slot, int key) { rt::PropertySet(control, rt::Property::Alrt, slot, key); }

} // namespace

void FieldNavigator::FieldNavigatorConstruct()
{
    EXCLUDEDCONTROL = std::make_unique<rt::Queue<ExcludedControlRecord>>();
    NEXTTABSTOPCONTROLQ = std::make_unique<rt::Queue<NextTabStopRecord>>();
}

void FieldNavigator::FieldNavigatorDestruct()
{
    // Each queue is checked first, so a second destruct, or one without a construct, does nothing.
    if (EXCLUDEDCONTROL) {
        EXCLUDEDCONTROL->delete_all();
        EXCLUDEDCONTROL->release();
        EXCLUDEDCONTROL.reset();
    }
    if (NEXTTABSTOPCONTROLQ) {
        NEXTTABSTOPCONTROLQ->delete_all();
        NEXTTABSTOPCONTROLQ->release();
        NEXTTABSTOPCONTROLQ.reset();
    }
}

bool FieldNavigator::excluded(int control)
{
    if (!EXCLUDEDCONTROL) return false;
    // The lookup key goes into the record buffer, and get_by_field matches records on CT. Only the
    // low 16 bits are compared, so control 65537 matches a record for control 1.
    EXCLUDEDCONTROL->buffer.CT = static_cast<std::uint16_t>(control);
    return EXCLUDEDCONTROL->get_by_field(&ExcludedControlRecord::CT);
}

void FieldNavigator::FieldNavigatorPrepareControls(std::uint8_t flag)
{
    const int first = rt::FirstControlNumber();
    const int last = rt::LastControlNumber();
    // Excluded controls get no keys by kind but still take part in the Tab pairs below.
    for (int n = first; n <= last; ++n) {
        if (!excluded(n)) {
            const auto kind =
                static_cast<rt::ControlKind>(static_cast<int>(rt::PropertyGet(n, rt::Property::Type).number()));
            switch (kind) {
            case rt::ControlKind::Entry:
                Alert(n, 253, rt::DownKey);
                Alert(n, 254, rt::EnterKey);
                Alert(n, 255, rt::UpKey);
                break;
            case rt::ControlKind::Spin:
                Alert(n, 254, rt::EnterKey);
                break;
            case rt::ControlKind::Text:
            case rt::ControlKind::RichText: {
                const bool single = rt::PropertyGet(n, rt::Property::Single).truth();
                if (single) Alert(n, 253, rt::DownKey);
                Alert(n, 254, rt::EnterKey);
                if (single) Alert(n, 255, rt::UpKey);
                break;
            }
            case rt::ControlKind::List:
            case rt::ControlKind::DropList:
                Alert(n, 253, rt::EnterKey);
                // With flag 0, Right and Left also leave a list; with any other flag they are not
                // alerted and stay with the list.
                if (flag == 0) {
                    Alert(n, 254, rt::RightKey);
                    Alert(n, 255, rt::LeftKey);
                }
                break;
            case rt::ControlKind::Combo:
            case rt::ControlKind::DropCombo:
                Alert(n, 255, rt::EnterKey);
                break;
            case rt::ControlKind::Button:
                Alert(n, 252, rt::UpKey);
                Alert(n, 253, rt::DownKey);
                Alert(n, 254, rt::RightKey);
                Alert(n, 255, rt::LeftKey);
                break;
            case rt::ControlKind::Radio:
                Alert(n, 251, rt::EnterKey);
                break;
            case rt::ControlKind::Check:
                Alert(n, 251, rt::EnterKey);
                Alert(n, 252, rt::UpKey);
                Alert(n, 253, rt::DownKey);
                Alert(n, 254, rt::RightKey);
                Alert(n, 255, rt::LeftKey);
                break;
            default:
                break;
            }
        }
        if (NEXTTABSTOPCONTROLQ) {
            NEXTTABSTOPCONTROLQ->buffer.CT = n;
            if (NEXTTABSTOPCONTROLQ->get_by_field(&NextTabStopRecord::CT)) {
                Alert(n, 249, rt::TabKey);
                // Shift+Tab is alerted on the pair's target, whose handler finds the pair by
                // NEXTCT and goes back to n.
                Alert(NEXTTABSTOPCONTROLQ->buffer.NEXTCT, 250, rt::ShiftTab);
            }
        }
    }
    INITED = 1;
}

std::uint8_t FieldNavigator::FieldNavigatorHandleKey()
{
    if (INITED == 0) return 0;
    const int control = rt::EventControl();
    if (control == 0) return 0;
    if (rt::CurrentEvent() != rt::EVENT_AlertKey) return 0;
    // An excluded control keeps whatever its own alert keys do.
    if (excluded(control)) return 0;

    switch (rt::CurrentKeyCode()) {
    case rt::EnterKey: {
        const auto kind =
            static_cast<rt::ControlKind>(static_cast<int>(rt::PropertyGet(control, rt::Property::Type).number()));
        // For a single-line text box, Tab is queued ahead of Shift+Enter and Shift. Multi-line
        // text and rich text send only those two keys, while every other kind sends Tab alone.
        if (kind == rt::ControlKind::Text) {
            if (rt::PropertyGet(control, rt::Property::Single).truth()) FieldNavigatorSendKey(rt::TabKey);
            FieldNavigatorSendKey(rt::ShiftEnter);
            FieldNavigatorSendKey(rt::ShiftShift);
        } else if (kind == rt::ControlKind::RichText) {
            FieldNavigatorSendKey(rt::ShiftEnter);
            FieldNavigatorSendKey(rt::ShiftShift);
        } else {
            FieldNavigatorSendKey(rt::TabKey);
        }
        return 1;
    }
    case rt::DownKey:
    case rt::RightKey:
        FieldNavigatorSendKey(rt::TabKey);
        return 1;
    case rt::UpKey:
    case rt::LeftKey:
        FieldNavigatorSendKey(rt::ShiftTab);
        return 1;
    case rt::TabKey: {
        int target = 0;
        if (NEXTTABSTOPCONTROLQ) {
            NEXTTABSTOPCONTROLQ->buffer.CT = control;
            if (NEXTTABSTOPCONTROLQ->get_by_field(&NextTabStopRecord::CT)) target = NEXTTABSTOPCONTROLQ->buffer.NEXTCT;
        }
        // Without a pair, the window itself (control 0) is asked for the next tab stop.
        if (target == 0) target = static_cast<int>(rt::PropertyGet(0, rt::Property::NextTabStop, 0).number());
        rt::ControlFocus(target, 0, 0);
        return 1;
    }
    case rt::ShiftTab: {
        int target = 0;
        if (NEXTTABSTOPCONTROLQ) {
            // Shift+Tab reads the pairs backwards: the record whose NEXTCT is the focused control
            // names in CT the control to return to.
            NEXTTABSTOPCONTROLQ->buffer.NEXTCT = control;
            if (NEXTTABSTOPCONTROLQ->get_by_field(&NextTabStopRecord::NEXTCT)) target = NEXTTABSTOPCONTROLQ->buffer.CT;
        }
        if (target == 0) target = static_cast<int>(rt::PropertyGet(0, rt::Property::PrevTabStop, 0).number());
        rt::ControlFocus(target, 0, 0);
        return 1;
    }
    default:
        return 0;
    }
}

void FieldNavigator::FieldNavigatorSendKey(std::int32_t key_code)
{
    if (key_code == rt::ShiftTab) {
        // Only the low byte of the Shift+Tab code is sent as the key, wrapped in Shift down and
        // Shift up so that the target receives a shifted Tab.
        const auto tab = static_cast<std::uint8_t>(key_code & 0xFF);
        rt::keybd_event(rt::ShiftKey, 0, 0, 0);
        rt::keybd_event(tab, 0, 0, 0);
        rt::keybd_event(tab, 0, rt::KEYEVENTF_KEYUP, 0);
        rt::keybd_event(rt::ShiftKey, 0, rt::KEYEVENTF_KEYUP, 0);
        return;
    }
    rt::QueueKeystroke(key_code);
}

} // namespace quorva
