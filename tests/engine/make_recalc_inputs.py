#!/usr/bin/env python3
"""Writes recalc_inputs.jsonl: recalculation requests for the recalc tool,
drawn with a fixed seed so the file is the same on every run.

The requests mix every period type, small and large "Times" (terminating and
non-terminating periods-per-year quotients), every age band, dependants from
0 to 255, and amounts of every size and sign: zero, cents, half cents of a
UIF base, round figures, amounts near the UIF ceiling and the bracket bounds,
and amounts up to 999,999,999.99 (half the requests keep every amount at or
below 1,000,000.00).

recalc_expected.jsonl holds the recalc tool's answers to these requests; the
engine's results must never change, so a test compares every byte.

Usage: make_recalc_inputs.py > recalc_inputs.jsonl
"""

import json
import random

COUNT = 2000
AMOUNT_KEYS = ["salary", "commission", "overtime", "fringe", "bonus", "travel",
               "vehicle", "pension", "retirement", "medical"]


def cents_text(cents):
    sign = "-" if cents < 0 else ""
    cents = abs(cents)
    return "%s%d.%02d" % (sign, cents // 100, cents % 100)


def amount(rng, realistic):
    kind = rng.random()
    if realistic and kind >= 0.85:
        kind = rng.random() * 0.85
    if kind < 0.45:
        return None  # left out: 0.00
    if kind < 0.55:
        cents = rng.randint(0, 99)
    elif kind < 0.75:
        cents = rng.randint(0, 5_000_000)
    elif kind < 0.85:
        cents = rng.randint(0, 100_000_000)
    elif kind < 0.90:
        cents = rng.choice([1_000_050, 2_000_000, 1_771_200, 1_975_837, 21_254_400, 50, 100_003, 10_001])
    elif kind < 0.95:
        cents = rng.randint(0, 99_999_999_999)
    else:
        cents = rng.choice([99_999_999_999, 99_999_999_950, 10_000_000_000, 181_700_100])
    if rng.random() < 0.08:
        cents = -cents
    return cents_text(cents)


def times(rng):
    kind = rng.random()
    if kind < 0.35:
        return 1
    if kind < 0.55:
        return rng.choice([2, 3, 4, 5, 6, 7, 9, 11, 12, 13, 24, 52, 365, 366])
    if kind < 0.85:
        return rng.randint(1, 400)
    return rng.randint(1, 32767)


def dependants(rng):
    kind = rng.random()
    if kind < 0.4:
        return 0
    if kind < 0.85:
        return rng.randint(1, 5)
    return rng.randint(0, 255)


def main():
    rng = random.Random(20261212)
    for index in range(COUNT):
        request = {"name": "random %d" % (index + 1)}
        realistic = rng.random() < 0.5  # no amount above 1,000,000.00
        for key in AMOUNT_KEYS:
            text = amount(rng, realistic)
            if text is not None:
                request[key] = text
        request["period"] = rng.choice("DWMA")
        request["times"] = times(rng)
        request["age"] = rng.randint(1, 3)
        request["dependants"] = dependants(rng)
        print(json.dumps(request, separators=(",", ":")))


if __name__ == "__main__":
    main()
