/*
 * Reads a property's text as a number: leading blanks, one optional sign, then decimal digits up
 * to the first non-digit; digits stop being taken once the value passes 922337203685477580.
 */
#include "platform/runtime/property.h"

#include <cctype>

namespace rt {

long long PropertyValue::number() const
{
    std::size_t i = 0;
    while (i < text_.size() && text_[i] == ' ') ++i;
    bool negative = false;
    if (i < text_.size() && (text_[i] == '-' || text_[i] == '+')) negative = text_[i++] == '-';
    long long value = 0;
    for (; i < text_.size() && std::isdigit(static_cast<unsigned char>(text_[i])); ++i) {
        if (value > 922337203685477580LL) break; // stays within range
        value = value * 10 + (text_[i] - '0');
    }
    return negative ? -value : value;
}

} // namespace rt
