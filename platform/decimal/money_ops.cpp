#include "platform/decimal/money_ops.h"

namespace rt {

namespace {

__extension__ typedef __int128 Int128; // a GCC built-in type

constexpr long long kBeyondEveryMoney = 1000000000000000000LL; // 10^18: beyond the largest Money

} // namespace

long long PercentOfUnitsRoundHalfAway(long long units, long long percent)
{
    // |units x percent| < 2^63 x 1000 < 2^73: no wrap in 128 bits.
    const Int128 product = static_cast<Int128>(units) * percent;
    const Int128 magnitude = product < 0 ? -product : product;
    Int128 rounded = 0;
    if (magnitude >> 64 == 0) {
        // The common size: 64-bit division by a constant, without a library call.
        const auto narrow = static_cast<unsigned long long>(magnitude);
        rounded = narrow / 100 + (narrow % 100 >= 50 ? 1 : 0);
    } else {
        rounded = magnitude / 100;
        if (magnitude % 100 >= 50) ++rounded;
    }
    if (rounded > kBeyondEveryMoney) rounded = kBeyondEveryMoney;
    const auto result = static_cast<long long>(rounded);
    return product < 0 ? -result : result;
}

const Decimal& PerCent()
{
    static const Decimal value = *Decimal::parse("0.01");
    return value;
}

} // namespace rt
