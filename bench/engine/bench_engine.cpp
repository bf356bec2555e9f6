// One full recalculation (three tax-year columns) on typical inputs.

#include <benchmark/benchmark.h>

#include "common/calculator_variables.h"
#include "common/globals.h"
#include "engine/calctax.h"
#include "engine/recalculate.h"

namespace {

using namespace quorva;

rt::Money11 Amount(const char* text) { return rt::Money11::from_decimal(*rt::Decimal::parse(text)); }

IncomeCalcVariables Inputs(const char* periodType, std::int16_t times)
{
    G_TAXYEAR = "2024";
    IncomeCalcVariables v;
    v.L_PERIODTYPE = periodType;
    v.L_PERIODCALC = times;
    v.L_AGERANGE = 2;
    v.L_TAXYEARS = {2024, 2023, 2022};
    v.inputs.L_DEPENDANTS = 2;
    v.inputs.L_MONTHLYSALARY = Amount("20000.00");
    v.inputs.L_OVERTIME = Amount("1250.50");
    v.inputs.L_ALLTRAVEL = Amount("1500.03");
    v.inputs.L_PROVIDEDVEHICLE = Amount("2000.00");
    v.inputs.L_CONTRPENSION = Amount("1500.00");
    v.inputs.L_CONTRMEDEMPE = Amount("850.25");
    return v;
}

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

void BM_RecalculateMonthly(benchmark::State& state) { Recalculate(state, "M", 1); }
void BM_RecalculateDaily(benchmark::State& state) { Recalculate(state, "D", 1); }
// 12 / 7 periods: quotients and products with 32 significant fraction digits.
void BM_RecalculateMonthlySevenPeriods(benchmark::State& state) { Recalculate(state, "M", 7); }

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

BENCHMARK(BM_RecalculateMonthly)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RecalculateDaily)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RecalculateMonthlySevenPeriods)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CalcTax)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
