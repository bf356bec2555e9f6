/*
 * Gives each event a printable name for logs and tools: the enumerator's name without its EVENT_
 * prefix.
 */
#include "platform/runtime/events.h"

namespace rt {

const char* EventName(Event event)
{
    switch (event) {
    case EVENT_None: return "None";
    case EVENT_Accepted: return "Accepted";
    case EVENT_NewSelection: return "NewSelection";
    case EVENT_Selected: return "Selected";
    case EVENT_Rejected: return "Rejected";
    case EVENT_AlertKey: return "AlertKey";
    case EVENT_MouseIn: return "MouseIn";
    case EVENT_MouseOut: return "MouseOut";
    case EVENT_MouseUp: return "MouseUp";
    case EVENT_OpenWindow: return "OpenWindow";
    case EVENT_CloseWindow: return "CloseWindow";
    case EVENT_CloseDown: return "CloseDown";
    case EVENT_GainFocus: return "GainFocus";
    case EVENT_Sized: return "Sized";
    case EVENT_Timer: return "Timer";
    case EVENT_DoResize: return "DoResize";
    }
    // The enum is int-based, so it can hold a value with no enumerator; such a value falls out of
    // the switch and reads "Unknown".
    return "Unknown";
}

} // namespace rt
