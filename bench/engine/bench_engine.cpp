// One full recalculation (three tax-year columns) on typical inputs, the
// tax procedure alone, and the decimal operations a recalculation uses.

#include <benchmark/benchmark.h>

#include "common/calculator_variables.h"
#include "engine/calctax.h"
#include "engine/recalculate.h"

namespace {

using namespace quorva;

// Turns a decimal text into Money11 by way of rt::Decimal; the text must be one that
// Decimal::parse accepts.
rt::Money11 Amount(const char* text) { return rt::Money11::from_decimal(*rt::Decimal::parse(text)); }

IncomeCalcVariables Inputs(const char* periodType, std::int16_t times)
{
    IncomeCalcVariables v;
    // Sets the defaults first so that the fields assigned below override them rather than being
    // reset by them.
    SetUpCalculatorVariables(v);
    v.L_PERIODTYPE = periodType;
    v.L_PERIODCALC = times;
    v.L_AGERANGE = 2;
    v.inputs.L_DEPENDANTS = 2;
    v.inputs.L_MONTHLYSALARY = Amount("20000.00");
    v.inputs.L_OVERTIME = Amount("1250.50");
    v.inputs.L_ALLTRAVEL = Amount("1500.03");
    v.inputs.L_PROVIDEDVEHICLE = Amount("2000.00");
    v.inputs.L_CONTRPENSION = Amount("1500.00");
    v.inputs.L_CONTRMEDEMPE = Amount("850.25");
    return v;
}

// The helper is built once outside the timed loop, and the same variables are recalculated in
// place on each pass; DoNotOptimize and ClobberMemory keep the compiler from dropping a
// recalculation whose results are only stored in `v`.
void Recalculate(benchmark::State& state, const char* periodType, std::int16_t times)
{
    IncomeCalcVariables v = Inputs(periodType, times);
    const LeapYearHelper leap;
    for (auto _ : state) {
        RECALCULATE(v, leap);
        benchmark::DoNotOptimize(v.L_NETTINCOME);
        benchmark::ClobberMemory();
    }
}

// Both run one period; they differ only in the period type.
void BM_RecalculateMonthly(benchmark::State& state) { Recalculate(state, "M", 1); }
void BM_RecalculateDaily(benchmark::State& state) { Recalculate(state, "D", 1); }
// 12 / 7 periods: quotients and products with 32 significant fraction digits.
void BM_RecalculateMonthlySevenPeriods(benchmark::State& state) { Recalculate(state, "M", 7); }
// 12 / 365 periods: another quotient that does not terminate.
void BM_RecalculateMonthly365Periods(benchmark::State& state) { Recalculate(state, "M", 365); }

// The outputs come back through the five references; only `after` is fenced from optimization.
void BM_CalcTax(benchmark::State& state)
{
    double before = 0;
    double primary = 0;
    double secondary = 0;
    double tertiary = 0;
    double after = 0;
    for (auto _ : state) {
        CALCTAX(2024, 1, 252960.24, before, primary, secondary, tertiary, after);
        benchmark::DoNotOptimize(after);
    }
}

// Decimal operations on operands of a recalculation: a UIF base, the
// quotient 12 / 7, the UIF contribution rate.
const rt::Decimal kBase = *rt::Decimal::parse("22450.53");
const rt::Decimal kTwelve = rt::Decimal::from_int(12);
const rt::Decimal kSeven = rt::Decimal::from_int(7);
// Computed once at static initialization, so the benchmarks that use it time only their own
// operation.
const rt::Decimal kQuotient = kTwelve / kSeven;
const rt::Decimal kRate = *rt::Decimal::parse("0.01");

void BM_DecimalMultiplyTwoPlaces(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(kBase * kRate);
}
// The same base as above, times a quotient with a long fraction instead of two places.
void BM_DecimalMultiplyLongFraction(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(kBase * kQuotient);
}
void BM_DecimalDivideSmallDivisor(benchmark::State& state)
{
    // Divides afresh on each pass rather than reading kQuotient.
    for (auto _ : state) benchmark::DoNotOptimize(kTwelve / kSeven);
}
void BM_DecimalDivideWideDivisor(benchmark::State& state)
{
    // A divisor with many fraction digits, against the single-digit divisor above.
    for (auto _ : state) benchmark::DoNotOptimize(kBase / kQuotient);
}
void BM_DecimalToMoney(benchmark::State& state)
{
    // The timing includes the multiplication as well as the conversion.
    for (auto _ : state) benchmark::DoNotOptimize(rt::Money<18>::from_decimal(kBase * kRate));
}
void BM_DoubleToMoney(benchmark::State& state)
{
    double value = 2183.0833333333335;
    for (auto _ : state) {
        // Passing `value` through DoNotOptimize on each pass stops the compiler from folding the
        // conversion of a known constant.
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(rt::Money<18>::from_double(value));
    }
}
void BM_DecimalToDouble(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(kQuotient.to_double());
}

// Each benchmark runs five times and reports only the aggregates (mean, median, standard
// deviation) of those runs.
BENCHMARK(BM_RecalculateMonthly)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RecalculateDaily)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RecalculateMonthlySevenPeriods)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RecalculateMonthly365Periods)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CalcTax)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DecimalMultiplyTwoPlaces)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DecimalMultiplyLongFraction)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DecimalDivideSmallDivisor)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DecimalDivideWideDivisor)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DecimalToMoney)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DoubleToMoney)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DecimalToDouble)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

// Supplies main(), which parses the benchmark flags and runs every benchmark registered above.
BENCHMARK_MAIN();
