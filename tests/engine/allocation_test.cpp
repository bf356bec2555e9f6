// A recalculation allocates nothing: this binary replaces the global
// operator new with one that counts, and runs recalculations of every kind
// (each period type, quotients that do not terminate, large and overflowing
// amounts) while counting.

#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "common/calculator_variables.h"
#include "engine/recalculate.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

} // namespace

void* operator new(std::size_t size)
{
    if (counting.load()) ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace quorva;

rt::Money11 Amount(const char* text) { return rt::Money11::from_decimal(*rt::Decimal::parse(text)); }

struct Situation {
    const char* name;
    const char* periodType;
    std::int16_t times;
    const char* salary;
    const char* travel;
    std::uint8_t dependants;
};

TEST(RecalculateAllocations, NoneInAnyRecalculation)
{
    const Situation situations[] = {
        {"monthly", "M", 1, "20000.00", "1500.03", 2},
        {"daily over leap and common years", "D", 1, "1000.00", "0.00", 1},
        {"weekly for three weeks", "W", 3, "1000.50", "100.01", 0},
        {"monthly for seven months", "M", 7, "22450.53", "0.00", 3},
        {"monthly for 365 months", "M", 365, "999999999.99", "999999999.99", 255},
        {"annual, negative", "A", 2, "-5000.00", "0.00", 1},
    };
    const LeapYearHelper leap;
    for (const Situation& s : situations) {
        IncomeCalcVariables v;
        SetUpCalculatorVariables(v);
        v.L_PERIODTYPE = s.periodType;
        v.L_PERIODCALC = s.times;
        v.L_AGERANGE = 2;
        v.inputs.L_DEPENDANTS = s.dependants;
        v.inputs.L_MONTHLYSALARY = Amount(s.salary);
        v.inputs.L_ALLTRAVEL = Amount(s.travel);
        v.inputs.L_CONTRPENSION = Amount("300.00");
        RECALCULATE(v, leap); // the first run sets up the constants it reads

        allocations = 0;
        counting = true;
        for (int run = 0; run < 10; ++run) RECALCULATE(v, leap);
        counting = false;
        EXPECT_EQ(allocations.load(), 0) << s.name;
    }
}

} // namespace
