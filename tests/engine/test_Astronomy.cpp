// The astronomy under the calendar: ΔT against observed values, the fast
// series against the full models, and the full models against an independent
// library's instants (tests/engine/fixtures/reference-instants.tsv).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Astronomy.h"

using namespace DateCn::astro;

namespace {

TEST(DeltaT, MatchesObservedValues) {
    // ΔT on 1 January (seconds): the Astronomical Almanac's historical table
    // and, from 1973, the IERS's TAI − UT1 + 32.184 s.
    struct Known {
        double year, seconds, tolerance;
    };
    const Known known[] = {
        {1700.0, 9.0, 6.0},  {1800.0, 13.7, 5.0}, {1900.0, -2.7, 1.0}, {1950.0, 29.1, 0.5},
        {1973.0, 43.4, 0.3}, {1980.0, 50.5, 0.2}, {1990.0, 56.9, 0.2}, {2000.0, 63.8, 0.2},
        {2010.0, 66.1, 0.2}, {2017.0, 68.6, 0.3}, {2022.0, 69.3, 0.2},
    };
    for (const Known& k : known) {
        EXPECT_NEAR(DeltaTSeconds(k.year), k.seconds, k.tolerance) << k.year;
    }
}

TEST(DeltaT, FollowsTheEspenakMeeusExtrapolationAfter2050) {
    // −20 + 32 u², u = (y − 1820) / 100, less 0.5628 (2150 − y) before 2150.
    EXPECT_NEAR(DeltaTSeconds(2050.0), 93.0, 0.01);
    EXPECT_NEAR(DeltaTSeconds(2100.0), 202.74, 0.01);
    EXPECT_NEAR(DeltaTSeconds(2400.0), 1056.48, 0.01);
}

// A slip in one coefficient of the spline shows as a jump at a knot, and a
// bad join between observation and extrapolation the same way.
TEST(DeltaT, IsContinuousAndItsUncertaintyOnlyGrowsAfterTheObservations) {
    for (int year = 1500; year <= 2450; ++year) {
        const double before = DeltaTSeconds(year - 1e-6);
        const double after = DeltaTSeconds(year + 1e-6);
        EXPECT_NEAR(before, after, 0.01) << year;
        EXPECT_NEAR(DeltaTSeconds(year + 0.5), DeltaTSeconds(year), 2.5) << year;
    }
    EXPECT_NEAR(DeltaTSigmaSeconds(1600), 20.0, 1e-9);
    EXPECT_NEAR(DeltaTSigmaSeconds(1950), 0.1, 1e-9);
    for (int year = 2025; year < 2400; ++year) {
        EXPECT_LT(DeltaTSigmaSeconds(year), DeltaTSigmaSeconds(year + 1));
    }
}

// The calendar trusts a fast instant's day when it lies farther from midnight
// than these bounds: they must hold for every event of the range. Every
// seventh year's terms and every fifth lunation keep this quick.
TEST(FastSeries, StayWithinTheirBoundsOfTheFullModels) {
    double worstTerm = 0, worstMoon = 0;
    for (int year = 1597; year <= 2402; year += 7) {
        for (int term = 1; term <= 24; ++term) {
            const double error =
                std::fabs(SolarTermFastTt(year, term) - SolarTermTt(year, term)) * kSecondsPerDay;
            worstTerm = std::fmax(worstTerm, error);
        }
    }
    for (int k = LunationOnOrAfter(2304500.5); k <= LunationOnOrAfter(2598500.5); k += 5) {
        worstMoon =
            std::fmax(worstMoon, std::fabs(NewMoonFastTt(k) - NewMoonTt(k)) * kSecondsPerDay);
    }
    EXPECT_LT(worstTerm, kSolarTermFastErrorSeconds);
    EXPECT_LT(worstMoon, kNewMoonFastErrorSeconds);
    // Bounds far above need more full computations than they should.
    EXPECT_GT(worstTerm, kSolarTermFastErrorSeconds / 2);
    EXPECT_GT(worstMoon, kNewMoonFastErrorSeconds / 3);
}

TEST(FullModels, TermsAndNewMoonsAreAtTheirLongitudes) {
    const double term = SolarTermTt(2024, 6);  // 春分
    EXPECT_NEAR(std::remainder(SunApparentLongitudeRad(term), 2 * M_PI), 0.0, 1e-9);
    const double moon = NewMoonTt(LunationOnOrAfter(term));
    EXPECT_NEAR(
        std::remainder(MoonApparentLongitudeRad(moon) - SunApparentLongitudeRad(moon), 2 * M_PI),
        0.0, 1e-9);
    EXPECT_GT(moon, term);
    EXPECT_LT(moon - term, 29.6);
}

// The full models against lunar-javascript's 寿星 series. In TT, where the
// ephemerides alone count, every instant lies within 30 s; in UT as well up
// to 2020, where both take ΔT from observations. Beyond, the two ΔT
// extrapolations part by up to 20 s by 2100.
TEST(FullModels, AgreeWithAnIndependentReference) {
    std::ifstream in(std::string(OMEN_ENGINE_FIXTURES) + "/reference-instants.tsv");
    std::string line;
    int compared = 0;
    double worstTt = 0, sumTt = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string kind;
        int year, number;
        double jdUt, deltaT;
        fields >> kind >> year >> number >> jdUt >> deltaT;
        const double oursTt = kind == "T" ? SolarTermTt(year, number) : NewMoonTt(number);
        const double ttSeconds = (oursTt - (jdUt + deltaT / kSecondsPerDay)) * kSecondsPerDay;
        const double utSeconds = (UtOfTt(oursTt) - jdUt) * kSecondsPerDay;
        EXPECT_LT(std::fabs(ttSeconds), 30.0) << line;
        if (year <= 2020) {
            EXPECT_LT(std::fabs(utSeconds), 30.0) << line;
        }
        worstTt = std::fmax(worstTt, std::fabs(ttSeconds));
        sumTt += std::fabs(ttSeconds);
        ++compared;
    }
    ASSERT_GT(compared, 700);
    RecordProperty("compared", compared);
    RecordProperty("mean_tt_seconds", std::to_string(sumTt / compared));
    RecordProperty("worst_tt_seconds", std::to_string(worstTt));
}

}  // namespace
