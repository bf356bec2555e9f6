#include "common/navigator/field_navigator.h"

#include "platform/runtime/runtime.h"

namespace quorva {

namespace {

// Control kinds as the Type property reports them.
constexpr int kEntry = 8;
constexpr int kButton = 9;
constexpr int kCheck = 12;
constexpr int kList = 14;
constexpr int kCombo = 15;
constexpr int kSpin = 16;
constexpr int kTextBox = 17;
constexpr int kRadio = 21;
constexpr int kDropList = 33;
constexpr int kDropCombo = 34;
constexpr int kTextLike = 40;

// Key codes.
constexpr int kTab = 9;
constexpr int kEnter = 13;
constexpr int kLeft = 37;
constexpr int kUp = 38;
constexpr int kRight = 39;
constexpr int kDown = 40;
constexpr int kShiftTab = 265;
constexpr int kShiftEnter = 269;
constexpr int kShiftKeyWithShift = 272;

constexpr std::uint8_t kShiftVirtualKey = 0x10;

void Alert(int control, int slot, int key) { rt::PropertySet(control, rt::Property::Alrt, slot, key); }

} // namespace

void FieldNavigator::FieldNavigatorConstruct()
{
    EXCLUDEDCONTROL = std::make_unique<rt::Queue<ExcludedControlRecord>>();
    NEXTTABSTOPCONTROLQ = std::make_unique<rt::Queue<NextTabStopRecord>>();
}

void FieldNavigator::FieldNavigatorDestruct()
{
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
    EXCLUDEDCONTROL->buffer.CT = static_cast<std::uint16_t>(control);
    return EXCLUDEDCONTROL->get_by_field(&ExcludedControlRecord::CT);
}

void FieldNavigator::FieldNavigatorPrepareControls(std::uint8_t flag)
{
    const int first = rt::FirstControlNumber();
    const int last = rt::LastControlNumber();
    for (int n = first; n <= last; ++n) {
        if (!excluded(n)) {
            const int kind = static_cast<int>(rt::PropertyGet(n, rt::Property::Type).number());
            switch (kind) {
            case kEntry:
                Alert(n, 253, kDown);
                Alert(n, 254, kEnter);
                Alert(n, 255, kUp);
                break;
            case kSpin:
                Alert(n, 254, kEnter);
                break;
            case kTextBox:
            case kTextLike: {
                const bool single = rt::PropertyGet(n, rt::Property::Single).truth();
                if (single) Alert(n, 253, kDown);
                Alert(n, 254, kEnter);
                if (single) Alert(n, 255, kUp);
                break;
            }
            case kList:
            case kDropList:
                Alert(n, 253, kEnter);
                if (flag == 0) {
                    Alert(n, 254, kRight);
                    Alert(n, 255, kLeft);
                }
                break;
            case kCombo:
            case kDropCombo:
                Alert(n, 255, kEnter);
                break;
            case kButton:
                Alert(n, 252, kUp);
                Alert(n, 253, kDown);
                Alert(n, 254, kRight);
                Alert(n, 255, kLeft);
                break;
            case kRadio:
                Alert(n, 251, kEnter);
                break;
            case kCheck:
                Alert(n, 251, kEnter);
                Alert(n, 252, kUp);
                Alert(n, 253, kDown);
                Alert(n, 254, kRight);
                Alert(n, 255, kLeft);
                break;
            default:
                break;
            }
        }
        if (NEXTTABSTOPCONTROLQ) {
            NEXTTABSTOPCONTROLQ->buffer.CT = n;
            if (NEXTTABSTOPCONTROLQ->get_by_field(&NextTabStopRecord::CT)) {
                Alert(n, 249, kTab);
                Alert(NEXTTABSTOPCONTROLQ->buffer.NEXTCT, 250, kShiftTab);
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
    if (excluded(control)) return 0;

    switch (rt::CurrentKeyCode()) {
    case kEnter: {
        const int kind = static_cast<int>(rt::PropertyGet(control, rt::Property::Type).number());
        if (kind == kTextBox) {
            if (rt::PropertyGet(control, rt::Property::Single).truth()) FieldNavigatorSendKey(kTab);
            FieldNavigatorSendKey(kShiftEnter);
            FieldNavigatorSendKey(kShiftKeyWithShift);
        } else if (kind == kTextLike) {
            FieldNavigatorSendKey(kShiftEnter);
            FieldNavigatorSendKey(kShiftKeyWithShift);
        } else {
            FieldNavigatorSendKey(kTab);
        }
        return 1;
    }
    case kDown:
    case kRight:
        FieldNavigatorSendKey(kTab);
        return 1;
    case kUp:
    case kLeft:
        FieldNavigatorSendKey(kShiftTab);
        return 1;
    case kTab: {
        int target = 0;
        if (NEXTTABSTOPCONTROLQ) {
            NEXTTABSTOPCONTROLQ->buffer.CT = control;
            if (NEXTTABSTOPCONTROLQ->get_by_field(&NextTabStopRecord::CT)) target = NEXTTABSTOPCONTROLQ->buffer.NEXTCT;
        }
        if (target == 0) target = static_cast<int>(rt::PropertyGet(0, rt::Property::NextTabStop, 0).number());
        rt::ControlFocus(target, 0, 0);
        return 1;
    }
    case kShiftTab: {
        int target = 0;
        if (NEXTTABSTOPCONTROLQ) {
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
    if (key_code == kShiftTab) {
        const auto tab = static_cast<std::uint8_t>(key_code & 0xFF);
        rt::keybd_event(kShiftVirtualKey, 0, 0, 0);
        rt::keybd_event(tab, 0, 0, 0);
        rt::keybd_event(tab, 0, rt::KEYEVENTF_KEYUP, 0);
        rt::keybd_event(kShiftVirtualKey, 0, rt::KEYEVENTF_KEYUP, 0);
        return;
    }
    rt::QueueKeystroke(key_code);
}

} // namespace quorva
