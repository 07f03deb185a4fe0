// The Sun and the Moon as the calendar needs them: their apparent geocentric
// ecliptic longitudes of date from ERFA's models (the open edition of IAU
// SOFA), ΔT, and the instants of new moons and of solar terms.
//
// Two ways to each instant. The fast one uses short series and is good to
// about a minute (new moons) or a quarter of an hour (terms); the full one
// iterates on ERFA's models and is what the calendar relies on wherever an
// instant lies near midnight. The fast bounds below are checked against the
// full models over the whole range by the tests.
//
// Julian dates carry their time scale in their names: Tt for Terrestrial
// Time, Ut for UT1. Internal to engine/, its tests, tools and benchmarks.
#pragma once

namespace DateCn::astro {

inline constexpr double kSecondsPerDay = 86400.0;

// ---- ΔT = TT − UT1 ----------------------------------------------------------

// Decimal Gregorian year of a Julian date (any scale): 2000.0 is 2000-01-01 00:00.
double DecimalYearOf(double jd);

// ΔT in seconds at a decimal year. Observed from 1500 to 2025 (the spline of
// Morrison, Stephenson, Hohenkerk and Zawilski, then IERS values), then the
// extrapolation of Espenak and Meeus, joined to the last observation.
double DeltaTSeconds(double year);

// One standard error of DeltaTSeconds, in seconds.
double DeltaTSigmaSeconds(double year);

double UtOfTt(double jdTt);
double TtOfUt(double jdUt);

// ---- Longitudes -------------------------------------------------------------

// Apparent geocentric ecliptic longitude of the Sun, true equinox and
// ecliptic of date, radians in [0, 2π): eraEpv00 with light-time and
// aberration, IAU 2006 precession (eraEcm06), IAU 2000A nutation.
double SunApparentLongitudeRad(double jdTt);

// The Moon's, in the same frame: eraMoon98 with light-time.
double MoonApparentLongitudeRad(double jdTt);

// ---- Instants -----------------------------------------------------------------

// The term's instant in TT for term 1..24 of Gregorian year `year`.
double SolarTermFastTt(int year, int term);
double SolarTermTt(int year, int term);

// New moons numbered by lunation: 0 is the new moon of 2000-01-06, as Meeus
// numbers them; negative before.
double NewMoonFastTt(int lunation);
double NewMoonTt(int lunation);

// The lunation whose new moon comes first on or after the Julian date.
int LunationOnOrAfter(double jdTt);

// Largest differences between the fast and the full instants over the years
// 1597-2402, with room to spare (measured: 30 s and 891 s; the tests hold the
// fast series to these bounds).
inline constexpr double kNewMoonFastErrorSeconds = 45.0;
inline constexpr double kSolarTermFastErrorSeconds = 1200.0;

// How far the full models may stray from the true sky, as seconds of the
// instant. New moons: eraMoon98's worst direction error against ELP/MPP02
// over 1950-2100 (18.3″, its documentation) at the Moon's elongation rate of
// 0.5″/s; against an ELP/MPP02-based reference our new moons lie within 20 s
// over all of 1600-2400. Terms: eraEpv00 is good to a few kilometres, a
// fraction of a second; against a VSOP87-based reference they lie within 4 s.
inline constexpr double kNewMoonModelErrorSeconds = 36.0;
inline constexpr double kSolarTermModelErrorSeconds = 5.0;

// The uncertainty of an instant in year `year`: two standard errors of ΔT
// and the model's own error. A day within it of midnight may be the other day.
double UncertaintySeconds(double year, double modelErrorSeconds);

}  // namespace DateCn::astro
