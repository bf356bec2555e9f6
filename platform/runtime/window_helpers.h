#pragma once
// Inside the runtime: helpers the window's source files share (window.cpp,
// window_values.cpp, window_input.cpp, window_properties.cpp).

#include <optional>
#include <string_view>

#include "platform/decimal/decimal.h"
#include "platform/runtime/description.h"

namespace rt::detail {

std::optional<Decimal> ParseLoose(std::string_view text);
int ToInt(const std::optional<Decimal>& value, int fallback);
bool IsListKind(ControlKind kind);

} // namespace rt::detail
