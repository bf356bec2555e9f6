#pragma once
// Binding report fields to variables. A binding keeps a pointer (or a getter)
// and reads the variable only when the field's band prints, so a band shows
// the values of that moment. Numbers travel as plain decimal text, texts as
// they are; the field's picture formats them.
//
//   control.source = BindField(&record.SALARY);   // a money amount
//   control.source = BindField(&G_HEADER1);       // a FixedString<255>
//   control.source = BindTextGetter([&] { return table.buffer().AGE.str(); });

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/base/fixed_string.h"
#include "platform/report_engine/report_types.h"

namespace rt::report {

FieldSource BindField(const std::int16_t* variable);
FieldSource BindField(const std::uint8_t* variable);
FieldSource BindField(const std::int32_t* variable);
// The shortest decimal text that reads back as the same double ("0.1");
// infinities and NaN are not decimal text and show as the picture's '#'s.
FieldSource BindField(const double* variable);

template <std::size_t N>
FieldSource BindField(const FixedString<N>* variable)
{
    return [variable] { return FieldValue::string(variable->str()); };
}

// Any fixed-point decimal with to_plain_string(): rt::Money11, rt::Money13,
// rt::Decimal. An overflowed amount gives a text that is not a number, which
// the picture shows as '#'s.
template <class Decimal>
    requires requires(const Decimal& d) {
        { d.to_plain_string() } -> std::convertible_to<std::string>;
    }
FieldSource BindField(const Decimal* variable)
{
    return [variable] { return FieldValue::number(variable->to_plain_string()); };
}

// A getter that yields a text (a record buffer field, a computed text).
FieldSource BindTextGetter(std::function<std::string()> getter);
// A getter that yields a number as plain decimal text ("-1234.5").
FieldSource BindNumberGetter(std::function<std::string()> getter);

} // namespace rt::report
