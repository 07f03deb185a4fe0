#include "engine/Astronomy.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>
#include <iterator>

#include "engine/Civil.h"

namespace DateCn::astro {

namespace {

constexpr double kPi = 3.141592653589793238462643;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kDaysPerJulianCentury = 36525.0;
constexpr double kDaysPerGregorianYear = 365.2425;
constexpr double kJd2000Jan1 = 2451544.5;  // 2000-01-01 00:00
constexpr double kJ2000Tt = 2451545.0;     // 2000-01-01 12:00 TT
// The speed of light in au per day (ERFA's ERFA_DC).
constexpr double kLightAuPerDay = ERFA_DAYSEC / ERFA_AULT;

double Wrap2Pi(double a) {
    a = std::fmod(a, kTwoPi);
    return a < 0 ? a + kTwoPi : a;
}

// Into (-π, π]: the signed distance of an angle from zero.
double WrapPi(double a) {
    a = Wrap2Pi(a);
    return a > kPi ? a - kTwoPi : a;
}

// ---- ΔT -------------------------------------------------------------------

// Cubic segments in t = (year - from) / (to - from): ΔT = a0 + a1 t + a2 t² + a3 t³.
struct DeltaTSegment {
    double from, to;
    double a0, a1, a2, a3;
};

// Morrison, L.V., Stephenson, F.R., Hohenkerk, C.Y. and Zawilski, M., 2021,
// "Addendum 2020 to 'Measurement of the Earth's rotation: 720 BC to AD 2015'",
// Proc. R. Soc. A 477: 20200776; HM Nautical Almanac Office, Table S15.2020,
// the segments from 1500 (seconds). The 2016 paper is Stephenson, Morrison
// and Hohenkerk, Proc. R. Soc. A 472: 20160404.
// clang-format off
constexpr DeltaTSegment kObservedDeltaT[] = {
    {1500, 1600, 292.343, -192.841, -6.572, 16.197},
    {1600, 1650, 109.127, -78.697, 10.505, 3.018},
    {1650, 1720, 43.952, -68.089, 38.333, -2.127},
    {1720, 1800, 12.068, 2.507, 41.731, -37.939},
    {1800, 1810, 18.367, -3.481, -1.126, 1.918},
    {1810, 1820, 15.678, 0.021, 4.629, -3.812},
    {1820, 1830, 16.516, -2.157, -6.806, 3.250},
    {1830, 1840, 10.804, -6.018, 2.944, -0.096},
    {1840, 1850, 7.634, -0.416, 2.658, -0.539},
    {1850, 1855, 9.338, 1.642, 0.261, -0.883},
    {1855, 1860, 10.357, -0.486, -2.389, 1.558},
    {1860, 1865, 9.040, -0.591, 2.284, -2.477},
    {1865, 1870, 8.255, -3.456, -5.148, 2.720},
    {1870, 1875, 2.371, -5.593, 3.011, -0.914},
    {1875, 1880, -1.126, -2.314, 0.269, -0.039},
    {1880, 1885, -3.210, -1.893, 0.152, 0.563},
    {1885, 1890, -4.388, 0.101, 1.842, -1.438},
    {1890, 1895, -3.884, -0.531, -2.474, 1.871},
    {1895, 1900, -5.017, 0.134, 3.138, -0.232},
    {1900, 1905, -1.977, 5.715, 2.443, -1.257},
    {1905, 1910, 4.923, 6.828, -1.329, 0.720},
    {1910, 1915, 11.142, 6.330, 0.831, -0.825},
    {1915, 1920, 17.479, 5.518, -1.643, 0.262},
    {1920, 1925, 21.617, 3.020, -0.856, 0.008},
    {1925, 1930, 23.789, 1.333, -0.831, 0.127},
    {1930, 1935, 24.418, 0.052, -0.449, 0.142},
    {1935, 1940, 24.164, -0.419, -0.022, 0.702},
    {1940, 1945, 24.426, 1.645, 2.086, -1.106},
    {1945, 1950, 27.050, 2.499, -1.232, 0.614},
    {1950, 1953, 28.932, 1.127, 0.220, -0.277},
    {1953, 1956, 30.002, 0.737, -0.610, 0.631},
    {1956, 1959, 30.760, 1.409, 1.282, -0.799},
    {1959, 1962, 32.652, 1.577, -1.115, 0.507},
    {1962, 1965, 33.621, 0.868, 0.406, 0.199},
    {1965, 1968, 35.093, 2.275, 1.002, -0.414},
    {1968, 1971, 37.956, 3.035, -0.242, 0.202},
    {1971, 1974, 40.951, 3.157, 0.364, -0.229},
    {1974, 1977, 44.244, 3.199, -0.323, 0.172},
    {1977, 1980, 47.291, 3.069, 0.193, -0.192},
    {1980, 1983, 50.361, 2.878, -0.384, 0.081},
    {1983, 1986, 52.936, 2.354, -0.140, -0.165},
    {1986, 1989, 54.984, 1.577, -0.637, 0.448},
    {1989, 1992, 56.373, 1.648, 0.708, -0.276},
    {1992, 1995, 58.453, 2.235, -0.121, 0.110},
    {1995, 1998, 60.678, 2.324, 0.210, -0.313},
    {1998, 2001, 62.898, 1.804, -0.729, 0.109},
    {2001, 2004, 64.083, 0.674, -0.402, 0.199},
    {2004, 2007, 64.553, 0.466, 0.194, -0.017},
    {2007, 2010, 65.197, 0.804, 0.144, -0.084},
    {2010, 2013, 66.061, 0.839, -0.109, 0.128},
    {2013, 2016, 66.920, 1.007, 0.277, -0.095},
    {2016, 2019, 68.109, 1.277, -0.007, -0.139},
};
// clang-format on

// ΔT = 32.184 s + (TAI − UTC) − (UT1 − UTC) on 1 January, from the IERS's
// Earth orientation data, to 0.1 s; the spline above ends on 2019.0 at 69.24 s.
struct YearValue {
    double year, value;
};

// Linear between the points, for a year within their span.
template <std::size_t N>
double Linear(const YearValue (&points)[N], double year) {
    std::size_t i = 1;
    while (i < N - 1 && year >= points[i].year) ++i;
    const YearValue& a = points[i - 1];
    const YearValue& b = points[i];
    return a.value + (b.value - a.value) * (year - a.year) / (b.year - a.year);
}

constexpr YearValue kRecentDeltaT[] = {
    {2019, 69.24}, {2020, 69.4}, {2021, 69.4}, {2022, 69.3},
    {2023, 69.2},  {2024, 69.2}, {2025, 69.1},
};
constexpr double kLastObservedYear = 2025.0;

// Espenak, F. and Meeus, J., Five Millennium Canon of Solar Eclipses: -1999
// to +3000, NASA/TP-2006-214141, section 2.6 ("Polynomial expressions for
// Delta T"): the expressions beyond 2005.
double EspenakMeeusDeltaTSeconds(double y) {
    if (y < 2050) {
        const double t = y - 2000;
        return 62.92 + 0.32217 * t + 0.005589 * t * t;
    }
    const double u = (y - 1820) / 100;
    if (y < 2150) return -20 + 32 * u * u - 0.5628 * (2150 - y);
    return -20 + 32 * u * u;
}

}  // namespace

double DecimalYearOf(double jd) {
    return 2000.0 + (jd - kJd2000Jan1) / kDaysPerGregorianYear;
}

double DeltaTSeconds(double year) {
    if (year < kObservedDeltaT[0].from) year = kObservedDeltaT[0].from;
    for (const DeltaTSegment& s : kObservedDeltaT) {
        if (year < s.to) {
            const double t = (year - s.from) / (s.to - s.from);
            return ((s.a3 * t + s.a2) * t + s.a1) * t + s.a0;
        }
    }
    if (year < kLastObservedYear) return Linear(kRecentDeltaT, year);
    // The extrapolation stood 5.4 s above the observations by 2025; that gap
    // closes linearly by 2050, where Espenak and Meeus join their own
    // expressions the same way.
    constexpr double kJoinYear = 2050.0;
    if (year < kJoinYear) {
        const double gap =
            std::end(kRecentDeltaT)[-1].value - EspenakMeeusDeltaTSeconds(kLastObservedYear);
        return EspenakMeeusDeltaTSeconds(year) +
               gap * (kJoinYear - year) / (kJoinYear - kLastObservedYear);
    }
    return EspenakMeeusDeltaTSeconds(year);
}

double DeltaTSigmaSeconds(double year) {
    // Telescopic era: Stephenson and Houlden (1986), as quoted in the canon
    // above: 20 s for 1600 (decade fluctuations, 1300-1600), 5 s for 1700,
    // 1 s for 1800, 0.1 s for 1900 and after; linear between.
    constexpr YearValue kTelescopic[] = {{1600, 20.0}, {1700, 5.0}, {1800, 1.0}, {1900, 0.1}};
    if (year <= 1600) return 20.0;
    if (year < 1900) return Linear(kTelescopic, year);
    if (year <= kLastObservedYear) return 0.1;
    // Beyond the last observation: the length of day wanders by about 1 ms
    // over decades, sustained for years at a time (0.4 s of ΔT a year), and
    // the secular lengthening of 1.78 ms per century is known to 0.56 ms per
    // century (Huber 2000, as quoted in the canon): ½ × 0.56 ms × 36525 days,
    // about 10 s per century squared.
    const double years = year - kLastObservedYear;
    const double centuries = years / 100.0;
    return 0.1 + 0.4 * years + 10.2 * centuries * centuries;
}

double UncertaintySeconds(double year, double modelErrorSeconds) {
    return 2.0 * DeltaTSigmaSeconds(year) + modelErrorSeconds;
}

double UtOfTt(double jdTt) {
    return jdTt - DeltaTSeconds(DecimalYearOf(jdTt)) / kSecondsPerDay;
}

double TtOfUt(double jdUt) {
    // ΔT changes by well under a second a day: one step is exact enough.
    return jdUt + DeltaTSeconds(DecimalYearOf(jdUt)) / kSecondsPerDay;
}

// ---- Full models ----------------------------------------------------------------

namespace {

struct EclipticOfDate {
    double rm[3][3];  // GCRS to mean ecliptic and equinox of date (eraEcm06)
};

EclipticOfDate EclipticAt(double jdTt) {
    EclipticOfDate e;
    eraEcm06(kJ2000Tt, jdTt - kJ2000Tt, e.rm);
    return e;
}

// Longitude in the ecliptic of date and its rate, from a GCRS position and
// velocity; the frame's own slow turn (precession, 50″ a year) is left out of
// the rate, which only steers the iteration.
double LongitudeRad(EclipticOfDate& e, double p[3], double v[3], double& rateRadPerDay) {
    double pe[3], ve[3];
    eraRxp(e.rm, p, pe);
    eraRxp(e.rm, v, ve);
    const double r2 = pe[0] * pe[0] + pe[1] * pe[1];
    rateRadPerDay = (pe[0] * ve[1] - pe[1] * ve[0]) / r2;
    return std::atan2(pe[1], pe[0]);
}

// The Sun as seen from the geocentre, its direction in the GCRS after
// light-time and aberration, and its geometric velocity relative to the Earth.
void SunApparentGcrs(double jdTt, double direction[3], double velocityAuPerDay[3]) {
    // eraEpv00 wants TDB; TDB − TT stays within 2 ms, a thousandth of an
    // arcsecond of the Sun's motion.
    double pvh[2][3], pvb[2][3];
    eraEpv00(kJ2000Tt, jdTt - kJ2000Tt, pvh, pvb);
    double p[3];
    for (int i = 0; i < 3; ++i) {
        p[i] = -pvh[0][i];
        velocityAuPerDay[i] = -pvh[1][i];
    }
    // Light left the Sun τ earlier; the Sun moves about the barycentre at
    // pvb − pvh in the meantime.
    const double tauDays = eraPm(p) / kLightAuPerDay;
    for (int i = 0; i < 3; ++i) p[i] -= (pvb[1][i] - pvh[1][i]) * tauDays;
    double distanceAu, natural[3];
    eraPn(p, &distanceAu, natural);
    // Aberration from the Earth's barycentric velocity, in units of c.
    double v[3];
    for (int i = 0; i < 3; ++i) v[i] = pvb[1][i] / kLightAuPerDay;
    const double bm1 = std::sqrt(1.0 - eraPm(v) * eraPm(v));
    eraAb(natural, v, distanceAu, bm1, direction);
}

// The Moon from the geocentre after light-time (1.3 s): to first order the
// Earth's own motion cancels between light-time and aberration, as both bodies
// share it.
void MoonApparentGcrs(double jdTt, double p[3], double v[3]) {
    double pv[2][3];
    eraMoon98(kJ2000Tt, jdTt - kJ2000Tt, pv);
    const double tauDays = eraPm(pv[0]) / kLightAuPerDay;
    for (int i = 0; i < 3; ++i) {
        p[i] = pv[0][i] - pv[1][i] * tauDays;
        v[i] = pv[1][i];
    }
}

double NutationInLongitudeRad(double jdTt) {
    double dpsi, deps;
    eraNut06a(kJ2000Tt, jdTt - kJ2000Tt, &dpsi, &deps);
    return dpsi;
}

// Sun's apparent longitude of date without nutation (the mean equinox), and its rate.
double SunLongitudeMeanEquinoxRad(double jdTt, EclipticOfDate& e, double& rateRadPerDay) {
    double direction[3], velocity[3];
    SunApparentGcrs(jdTt, direction, velocity);
    return LongitudeRad(e, direction, velocity, rateRadPerDay);
}

}  // namespace

double SunApparentLongitudeRad(double jdTt) {
    double rate;
    EclipticOfDate e = EclipticAt(jdTt);
    return Wrap2Pi(SunLongitudeMeanEquinoxRad(jdTt, e, rate) + NutationInLongitudeRad(jdTt));
}

double MoonApparentLongitudeRad(double jdTt) {
    double p[3], v[3], rate;
    MoonApparentGcrs(jdTt, p, v);
    EclipticOfDate e = EclipticAt(jdTt);
    return Wrap2Pi(LongitudeRad(e, p, v, rate) + NutationInLongitudeRad(jdTt));
}

// ---- Fast series ------------------------------------------------------------------

namespace {

// The Sun's apparent longitude, Meeus, J., Astronomical Algorithms, 2nd ed.
// (1998), chapter 25, the "low accuracy" method (0.01°), in radians.
double SunFastLongitudeRad(double jdTt) {
    const double t = (jdTt - kJ2000Tt) / kDaysPerJulianCentury;
    const double l0Deg = 280.46646 + 36000.76983 * t + 0.0003032 * t * t;
    const double mRad = (357.52911 + 35999.05029 * t - 0.0001537 * t * t) * kDegToRad;
    const double cDeg = (1.914602 - 0.004817 * t - 0.000014 * t * t) * std::sin(mRad) +
                        (0.019993 - 0.000101 * t) * std::sin(2 * mRad) +
                        0.000289 * std::sin(3 * mRad);
    const double omegaRad = (125.04 - 1934.136 * t) * kDegToRad;
    return (l0Deg + cDeg - 0.00569 - 0.00478 * std::sin(omegaRad)) * kDegToRad;
}

constexpr double kSunMeanRateRadPerDay = kTwoPi / 365.2422;
constexpr double kSynodicMonthDays = 29.530588861;

// A term's instant near `guessTt` by the fast series: Newton steps with the
// Sun's mean rate (the true rate differs by 3 %, so each step gains two digits).
double SolveSunFast(double targetRad, double guessTt) {
    double t = guessTt;
    for (int i = 0; i < 6; ++i) {
        const double step = WrapPi(targetRad - SunFastLongitudeRad(t)) / kSunMeanRateRadPerDay;
        t += step;
        if (std::fabs(step) < 1e-7) break;
    }
    return t;
}

// A first guess for term `term` of `year`: 小寒 falls about 5.5 January.
double SolarTermGuessTt(int year, int term) {
    const double jan1 = civil::DaysFromCivil(year, 1, 1) + civil::kJdOfDayZero;
    return jan1 + 4.5 + (term - 1) * (365.2422 / 24.0);
}

// Target longitude of term 1 (小寒, 285°) to 24 (冬至, 270°), radians.
double SolarTermLongitudeRad(int term) {
    return Wrap2Pi((285.0 + 15.0 * (term - 1)) * kDegToRad);
}

}  // namespace

double SolarTermFastTt(int year, int term) {
    return SolveSunFast(SolarTermLongitudeRad(term), SolarTermGuessTt(year, term));
}

double SolarTermTt(int year, int term) {
    const double target = SolarTermLongitudeRad(term);
    double t = SolarTermFastTt(year, term);
    // Nutation in longitude moves by 0.02″ a day: once, at the first guess, is enough.
    const double nutation = NutationInLongitudeRad(t);
    for (int i = 0; i < 4; ++i) {
        double rate;
        EclipticOfDate e = EclipticAt(t);
        const double lon = SunLongitudeMeanEquinoxRad(t, e, rate) + nutation;
        const double step = WrapPi(target - lon) / rate;
        t += step;
        // The rate leaves out precession, a part in 7000: a step under a
        // second leaves a few microseconds to go.
        if (std::fabs(step) < 1e-5) break;
    }
    return t;
}

// The true new moon, Meeus (1998), chapter 49: mean phase, the periodic terms
// of the new moon and the fourteen planetary arguments; TT.
double NewMoonFastTt(int lunation) {
    const double k = lunation;
    const double t = k / 1236.85;
    const double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
    double jde = 2451550.09766 + kSynodicMonthDays * k + 0.00015437 * t2 - 0.000000150 * t3 +
                 0.00000000073 * t4;
    const double e = 1 - 0.002516 * t - 0.0000074 * t2;
    const double m = (2.5534 + 29.10535670 * k - 0.0000014 * t2 - 0.00000011 * t3) * kDegToRad;
    const double mp =
        (201.5643 + 385.81693528 * k + 0.0107582 * t2 + 0.00001238 * t3 - 0.000000058 * t4) *
        kDegToRad;
    const double f =
        (160.7108 + 390.67050284 * k - 0.0016118 * t2 - 0.00000227 * t3 + 0.000000011 * t4) *
        kDegToRad;
    const double om = (124.7746 - 1.56375588 * k + 0.0020672 * t2 + 0.00000215 * t3) * kDegToRad;
    using std::sin;
    jde += -0.40720 * sin(mp) + 0.17241 * e * sin(m) + 0.01608 * sin(2 * mp) +
           0.01039 * sin(2 * f) + 0.00739 * e * sin(mp - m) - 0.00514 * e * sin(mp + m) +
           0.00208 * e * e * sin(2 * m) - 0.00111 * sin(mp - 2 * f) - 0.00057 * sin(mp + 2 * f) +
           0.00056 * e * sin(2 * mp + m) - 0.00042 * sin(3 * mp) + 0.00042 * e * sin(m + 2 * f) +
           0.00038 * e * sin(m - 2 * f) - 0.00024 * e * sin(2 * mp - m) - 0.00017 * sin(om) -
           0.00007 * sin(mp + 2 * m) + 0.00004 * sin(2 * mp - 2 * f) + 0.00004 * sin(3 * m) +
           0.00003 * sin(mp + m - 2 * f) + 0.00003 * sin(2 * mp + 2 * f) -
           0.00003 * sin(mp + m + 2 * f) + 0.00003 * sin(mp - m + 2 * f) -
           0.00002 * sin(mp - m - 2 * f) - 0.00002 * sin(3 * mp + m) + 0.00002 * sin(4 * mp);
    struct Planetary {
        double a0Deg, rateDeg, t2Deg, amplitudeDays;
    };
    constexpr Planetary kPlanetary[] = {
        {299.77, 0.107408, -0.009173, 0.000325}, {251.88, 0.016321, 0, 0.000165},
        {251.83, 26.651886, 0, 0.000164},        {349.42, 36.412478, 0, 0.000126},
        {84.66, 18.206239, 0, 0.000110},         {141.74, 53.303771, 0, 0.000062},
        {207.14, 2.453732, 0, 0.000060},         {154.84, 7.306860, 0, 0.000056},
        {34.52, 27.261239, 0, 0.000047},         {207.19, 0.121824, 0, 0.000042},
        {291.34, 1.844379, 0, 0.000040},         {161.72, 24.198154, 0, 0.000037},
        {239.56, 25.513099, 0, 0.000035},        {331.55, 3.592518, 0, 0.000023},
    };
    for (const Planetary& p : kPlanetary) {
        jde += p.amplitudeDays * sin((p.a0Deg + p.rateDeg * k + p.t2Deg * t2) * kDegToRad);
    }
    return jde;
}

double NewMoonTt(int lunation) {
    // Nutation moves both bodies alike, so the elongation needs none.
    double t = NewMoonFastTt(lunation);
    for (int i = 0; i < 4; ++i) {
        EclipticOfDate e = EclipticAt(t);
        double sunRate, moonRate, p[3], v[3];
        const double sun = SunLongitudeMeanEquinoxRad(t, e, sunRate);
        MoonApparentGcrs(t, p, v);
        const double moon = LongitudeRad(e, p, v, moonRate);
        const double step = -WrapPi(moon - sun) / (moonRate - sunRate);
        t += step;
        if (std::fabs(step) < 1e-6) break;  // a tenth of a second: the next would be microseconds
    }
    return t;
}

int LunationOnOrAfter(double jdTt) {
    int k = static_cast<int>(std::floor((jdTt - 2451550.09766) / kSynodicMonthDays));
    // The true new moon strays up to 14 hours from the mean one.
    while (NewMoonFastTt(k) < jdTt) ++k;
    while (NewMoonFastTt(k - 1) >= jdTt) --k;
    return k;
}

}  // namespace DateCn::astro
