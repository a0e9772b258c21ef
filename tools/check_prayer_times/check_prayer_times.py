#!/usr/bin/env python3
"""Prayer times the slow, careful way, to check the app's calculator against.

The sun comes from the higher-accuracy method of Meeus' "Astronomical Algorithms" (chapter 25:
the abridged VSOP87 series of the Earth, the FK5 correction, nutation and aberration), the
sidereal time from chapter 12, and every event is found by bisection on the sun's altitude (or
hour angle) over time, not from a closed formula. The definitions are the app's: sunrise and
sunset at -0.833 degrees, fajr and isha at minus their angles (or isha an interval after
sunset), asr where cot h = s + tan|phi - delta|, dhuhr at the transit, the middle-of-the-night
bound at high latitudes, adjustments last and rounding to the minute (30 s up, or up for the
Singapore methods).

Run by hand, not built:
    python3 tools/check_prayer_times/check_prayer_times.py
It prints one line per case: the six local times, and "~" after any time whose unrounded value
lies within 5 s of a rounding boundary (so a careful calculator may land a minute either side).
"""

import datetime as dt
import math
import sys
from zoneinfo import ZoneInfo

# --- The Earth's heliocentric position: abridged VSOP87 (Meeus, appendix III) -------------

L0 = [(175347046, 0, 0), (3341656, 4.6692568, 6283.0758500), (34894, 4.62610, 12566.15170),
      (3497, 2.7441, 5753.3849), (3418, 2.8289, 3.5231), (3136, 3.6277, 77713.7715),
      (2676, 4.4181, 7860.4194), (2343, 6.1352, 3930.2097), (1324, 0.7425, 11506.7698),
      (1273, 2.0371, 529.6910), (1199, 1.1096, 1577.3435), (990, 5.233, 5884.927),
      (902, 2.045, 26.298), (857, 3.508, 398.149), (780, 1.179, 5223.694), (753, 2.533, 5507.553),
      (505, 4.583, 18849.228), (492, 4.205, 775.523), (357, 2.920, 0.067), (317, 5.849, 11790.629),
      (284, 1.899, 796.298), (271, 0.315, 10977.079), (243, 0.345, 5486.778), (206, 4.806, 2544.314),
      (205, 1.869, 5573.143), (202, 2.458, 6069.777), (156, 0.833, 213.299), (132, 3.411, 2942.463),
      (126, 1.083, 20.775), (115, 0.645, 0.980), (103, 0.636, 4694.003), (102, 0.976, 15720.839),
      (102, 4.267, 7.114), (99, 6.21, 2146.17), (98, 0.68, 155.42), (86, 5.98, 161000.69),
      (85, 1.30, 6275.96), (85, 3.67, 71430.70), (80, 1.81, 17260.15), (79, 3.04, 12036.46),
      (75, 1.76, 5088.63), (74, 3.50, 3154.69), (74, 4.68, 801.82), (70, 0.83, 9437.76),
      (62, 3.98, 8827.39), (61, 1.82, 7084.90), (57, 2.78, 6286.60), (56, 4.39, 14143.50),
      (56, 3.47, 6279.55), (52, 0.19, 12139.55), (52, 1.33, 1748.02), (51, 0.28, 5856.48),
      (49, 0.49, 1194.45), (41, 5.37, 8429.24), (41, 2.40, 19651.05), (39, 6.17, 10447.39),
      (37, 6.04, 10213.29), (37, 2.57, 1059.38), (36, 1.71, 2352.87), (36, 1.78, 6812.77),
      (33, 0.59, 17789.85), (30, 0.44, 83996.85), (30, 2.74, 1349.87), (25, 3.16, 4690.48)]
L1 = [(628331966747, 0, 0), (206059, 2.678235, 6283.075850), (4303, 2.6351, 12566.1517),
      (425, 1.590, 3.523), (119, 5.796, 26.298), (109, 2.966, 1577.344), (93, 2.59, 18849.23),
      (72, 1.14, 529.69), (68, 1.87, 398.15), (67, 4.41, 5507.55), (59, 2.89, 5223.69),
      (56, 2.17, 155.42), (45, 0.40, 796.30), (36, 0.47, 775.52), (29, 2.65, 7.11), (21, 5.34, 0.98),
      (19, 1.85, 5486.78), (19, 4.97, 213.30), (17, 2.99, 6275.96), (16, 0.03, 2544.31),
      (16, 1.43, 2146.17), (15, 1.21, 10977.08), (12, 2.83, 1748.02), (12, 3.26, 5088.63),
      (12, 5.27, 1194.45), (12, 2.08, 4694.00), (11, 0.77, 553.57), (10, 1.30, 6286.60),
      (10, 4.24, 1349.87), (9, 2.70, 242.73), (9, 5.64, 951.72), (8, 5.30, 2352.87),
      (6, 2.65, 9437.76), (6, 4.67, 4690.48)]
L2 = [(52919, 0, 0), (8720, 1.0721, 6283.0758), (309, 0.867, 12566.152), (27, 0.05, 3.52),
      (16, 5.19, 26.30), (16, 3.68, 155.42), (10, 0.76, 18849.23), (9, 2.06, 77713.77),
      (7, 0.83, 775.52), (5, 4.66, 1577.34), (4, 1.03, 7.11), (4, 3.44, 5573.14), (3, 5.14, 796.30),
      (3, 6.05, 5507.55), (3, 1.19, 242.73), (3, 6.12, 529.69), (3, 0.31, 398.15), (3, 2.28, 553.57),
      (2, 4.38, 5223.69), (2, 3.75, 0.98)]
L3 = [(289, 5.844, 6283.076), (35, 0, 0), (17, 5.49, 12566.15), (3, 5.20, 155.42), (1, 4.72, 3.52),
      (1, 5.30, 18849.23), (1, 5.97, 242.73)]
L4 = [(114, 3.142, 0), (8, 4.13, 6283.08), (1, 3.84, 12566.15)]
L5 = [(1, 3.14, 0)]
B0 = [(280, 3.199, 84334.662), (102, 5.422, 5507.553), (80, 3.88, 5223.69), (44, 3.70, 2352.87),
      (32, 4.00, 1577.34)]
B1 = [(9, 3.90, 5507.55), (6, 1.73, 5223.69)]
R0 = [(100013989, 0, 0), (1670700, 3.0984635, 6283.0758500), (13956, 3.05525, 12566.15170),
      (3084, 5.1985, 77713.7715), (1628, 1.1739, 5753.3849), (1576, 2.8469, 7860.4194),
      (925, 5.453, 11506.770), (542, 4.564, 3930.210), (472, 3.661, 5884.927), (346, 0.964, 5507.553),
      (329, 5.900, 5223.694), (307, 0.299, 5573.143), (243, 4.273, 11790.629), (212, 5.847, 1577.344),
      (186, 5.022, 10977.079), (175, 3.012, 18849.228), (110, 5.055, 5486.778), (98, 0.89, 6069.78),
      (86, 5.69, 15720.84), (86, 1.27, 161000.69), (65, 0.27, 17260.15), (63, 0.92, 529.69),
      (57, 2.01, 83996.85), (56, 5.24, 71430.70), (49, 3.25, 2544.31), (47, 2.58, 775.52),
      (45, 5.54, 9437.76), (43, 6.01, 6275.96), (39, 5.36, 4694.00), (38, 2.39, 8827.39),
      (37, 0.83, 19651.05), (37, 4.90, 12139.55), (36, 1.67, 12036.46), (35, 1.84, 2942.46),
      (33, 0.24, 7084.90), (32, 0.18, 5088.63), (32, 1.78, 398.15), (28, 1.21, 6286.60),
      (28, 1.90, 6279.55), (26, 4.59, 10447.39)]
R1 = [(103019, 1.107490, 6283.075850), (1721, 1.0644, 12566.1517), (702, 3.142, 0),
      (32, 1.02, 18849.23), (31, 2.84, 5507.55), (25, 1.32, 5223.69), (18, 1.42, 1577.34),
      (10, 5.91, 10977.08), (9, 1.42, 6275.96), (9, 0.27, 5486.78)]
R2 = [(4359, 5.7846, 6283.0758), (124, 5.579, 12566.152), (12, 3.14, 0), (9, 3.63, 77713.77),
      (6, 1.87, 5573.14), (3, 5.47, 18849.23)]
R3 = [(145, 4.273, 6283.076), (7, 3.92, 12566.15)]
R4 = [(4, 2.56, 6283.08)]


def series(tables, tau):
    total = 0.0
    for power, table in enumerate(tables):
        total += sum(a * math.cos(b + c * tau) for a, b, c in table) * tau ** power
    return total / 1e8


def sun_apparent(jde):
    """Apparent right ascension and declination (degrees) and the true obliquity, at a JDE."""
    tau = (jde - 2451545.0) / 365250.0
    t = tau * 10
    big_l = series([L0, L1, L2, L3, L4, L5], tau)
    big_b = series([B0, B1], tau)
    big_r = series([R0, R1, R2, R3, R4], tau)
    lam = math.degrees(big_l) + 180.0
    beta = -math.degrees(big_b)
    # FK5.
    lam_p = math.radians(lam - 1.397 * t - 0.00031 * t * t)
    lam += -0.09033 / 3600
    beta += 0.03916 / 3600 * (math.cos(lam_p) - math.sin(lam_p))
    # Nutation (chapter 22, to 0.5" in longitude) and the mean obliquity.
    omega = math.radians(125.04452 - 1934.136261 * t)
    l_sun = math.radians(280.4665 + 36000.7698 * t)
    l_moon = math.radians(218.3165 + 481267.8813 * t)
    dpsi = (-17.20 * math.sin(omega) - 1.32 * math.sin(2 * l_sun) - 0.23 * math.sin(2 * l_moon)
            + 0.21 * math.sin(2 * omega)) / 3600
    deps = (9.20 * math.cos(omega) + 0.57 * math.cos(2 * l_sun) + 0.10 * math.cos(2 * l_moon)
            - 0.09 * math.cos(2 * omega)) / 3600
    u = t / 100
    eps0 = 23 + 26 / 60 + 21.448 / 3600 + (-4680.93 * u - 1.55 * u ** 2 + 1999.25 * u ** 3 - 51.38 * u ** 4
                                            - 249.67 * u ** 5 - 39.05 * u ** 6 + 7.12 * u ** 7
                                            + 27.87 * u ** 8 + 5.79 * u ** 9 + 2.45 * u ** 10) / 3600
    eps = math.radians(eps0 + deps)
    # Aberration.
    lam += dpsi - 20.4898 / 3600 / big_r
    lr, br = math.radians(lam), math.radians(beta)
    alpha = math.degrees(math.atan2(math.sin(lr) * math.cos(eps) - math.tan(br) * math.sin(eps), math.cos(lr)))
    delta = math.degrees(math.asin(math.sin(br) * math.cos(eps) + math.cos(br) * math.sin(eps) * math.sin(lr)))
    return alpha % 360, delta, dpsi, math.degrees(eps)


DELTA_T = 69.2  # seconds, TT - UT about 2024


def julian_day(unix_seconds):
    return unix_seconds / 86400.0 + 2440587.5


def sidereal(jd, dpsi, eps):
    """Greenwich apparent sidereal time in degrees at a JD (UT)."""
    t = (jd - 2451545.0) / 36525
    mean = 280.46061837 + 360.98564736629 * (jd - 2451545.0) + 0.000387933 * t * t - t ** 3 / 38710000
    return (mean + dpsi * math.cos(math.radians(eps))) % 360


def sun_at(unix_seconds, lat, lng):
    """(altitude, local hour angle in -180..180, declination), degrees."""
    jd = julian_day(unix_seconds)
    alpha, delta, dpsi, eps = sun_apparent(jd + DELTA_T / 86400)
    hour = (sidereal(jd, dpsi, eps) + lng - alpha + 180) % 360 - 180
    phi, d, h = math.radians(lat), math.radians(delta), math.radians(hour)
    alt = math.degrees(math.asin(math.sin(phi) * math.sin(d) + math.cos(phi) * math.cos(d) * math.cos(h)))
    return alt, hour, delta


def bisect(f, a, b):
    """A root of f between a and b (f(a) and f(b) of opposite signs), to a millisecond."""
    fa = f(a)
    if fa == 0:
        return a
    if (fa > 0) == (f(b) > 0):
        return None
    while b - a > 0.001:
        m = (a + b) / 2
        fm = f(m)
        if (fm > 0) == (fa > 0):
            a, fa = m, fm
        else:
            b = m
    return (a + b) / 2


def transit(day_utc_midnight, lat, lng):
    guess = day_utc_midnight + (12 - lng / 15) * 3600
    return bisect(lambda s: sun_at(s, lat, lng)[1], guess - 3 * 3600, guess + 3 * 3600)


def crossing(noon, lat, lng, altitude, morning):
    """The instant the sun is at that altitude before (morning) or after the transit."""
    f = lambda s: sun_at(s, lat, lng)[0] - altitude
    if morning:
        return bisect(f, noon - 12 * 3600, noon)
    return bisect(f, noon, noon + 12 * 3600)


def asr_instant(noon, lat, lng, shadow):
    def f(s):
        alt, _, delta = sun_at(s, lat, lng)
        target = math.degrees(math.atan(1 / (shadow + math.tan(math.radians(abs(lat - delta))))))
        return alt - target
    return bisect(f, noon, noon + 12 * 3600)


# --- The methods, as the app's table gives them -------------------------------------------

def method(fajr, isha=None, interval=None, adjust=None, up=False):
    return {"fajr": fajr, "isha": isha, "interval": interval, "adjust": adjust or {}, "up": up}


METHODS = {
    "muslim_world_league": method(18, 17, adjust={"dhuhr": 1}),
    "egyptian": method(19.5, 17.5, adjust={"dhuhr": 1}),
    "karachi": method(18, 18, adjust={"dhuhr": 1}),
    "north_america": method(15, 15, adjust={"dhuhr": 1}),
    "umm_al_qura": method(18.5, interval=90),
    "gulf": method(19.5, interval=90),
    "jordan": method(18, 18, adjust={"maghrib": 5}),
    "kemenag": method(20, 18, adjust={"dhuhr": 1}, up=True),
}

NAMES = ["fajr", "sunrise", "dhuhr", "asr", "maghrib", "isha"]


def prayer_times(lat, lng, day, zone, method_id, hanafi=False, middle_of_night=False):
    m = METHODS[method_id]
    midnight = dt.datetime(day.year, day.month, day.day, tzinfo=dt.timezone.utc).timestamp()
    noon = transit(midnight, lat, lng)
    sunrise = crossing(noon, lat, lng, -0.833, True)
    sunset = crossing(noon, lat, lng, -0.833, False)
    fajr = crossing(noon, lat, lng, -m["fajr"], True)
    isha = sunset + m["interval"] * 60 if m["interval"] else crossing(noon, lat, lng, -m["isha"], False)
    if middle_of_night:
        next_noon = transit(midnight + 86400, lat, lng)
        night = crossing(next_noon, lat, lng, -0.833, True) - sunset
        if fajr is None or fajr < sunrise - night / 2:
            fajr = sunrise - night / 2
        if not m["interval"] and (isha is None or isha > sunset + night / 2):
            isha = sunset + night / 2
    asr = asr_instant(noon, lat, lng, 2 if hanafi else 1)
    raw = dict(zip(NAMES, [fajr, sunrise, noon, asr, sunset, isha]))
    out = []
    for name in NAMES:
        s = raw[name]
        if s is None:
            out.append("--:--")
            continue
        seconds = s % 60
        if m["up"]:
            rounded = math.ceil(s / 60) * 60
            close = seconds < 5 or seconds > 55
        else:
            rounded = math.floor((s + 30) / 60) * 60
            close = abs(seconds - 30) < 5
        rounded += m["adjust"].get(name, 0) * 60
        local = dt.datetime.fromtimestamp(rounded, ZoneInfo(zone))
        out.append(local.strftime("%H:%M") + ("~" if close else ""))
    return out


CASES = [
    # name, lat, lng, date, zone, method, hanafi, middle of the night
    ("Tripoli", 32.9022, 13.18, "2024-03-20", "Africa/Tripoli", "muslim_world_league", False, False),
    ("Tripoli", 32.9022, 13.18, "2024-06-21", "Africa/Tripoli", "muslim_world_league", False, False),
    ("Cairo", 30.0444, 31.2357, "2024-12-21", "Africa/Cairo", "egyptian", False, False),
    ("Mecca", 21.3891, 39.8579, "2024-06-21", "Asia/Riyadh", "umm_al_qura", False, False),
    ("Karachi", 24.8607, 67.0011, "2024-01-15", "Asia/Karachi", "karachi", True, False),
    ("Muscat", 23.588, 58.3829, "2024-09-01", "Asia/Muscat", "gulf", False, False),
    ("Amman", 31.9454, 35.9284, "2024-09-01", "Asia/Amman", "jordan", False, False),
    ("London", 51.5074, -0.1278, "2024-06-21", "Europe/London", "muslim_world_league", False, True),
    ("London", 51.5074, -0.1278, "2024-12-21", "Europe/London", "muslim_world_league", False, True),
    ("Stockholm", 59.3293, 18.0686, "2024-06-21", "Europe/Stockholm", "muslim_world_league", False, True),
    ("New York", 40.7128, -74.006, "2024-03-09", "America/New_York", "north_america", False, False),
    ("New York", 40.7128, -74.006, "2024-03-11", "America/New_York", "north_america", False, False),
    ("Sydney", -33.8688, 151.2093, "2024-06-21", "Australia/Sydney", "muslim_world_league", False, False),
    ("Jakarta", -6.2088, 106.8456, "2024-04-10", "Asia/Jakarta", "kemenag", False, False),
]


def self_check():
    # Meeus, example 25.b: 1992 October 13.0 TD, alpha 13h13m30.749s, delta -7 deg 47' 01.74".
    alpha, delta, _, _ = sun_apparent(2448908.5)
    want_alpha = (13 + 13 / 60 + 30.749 / 3600) * 15
    want_delta = -(7 + 47 / 60 + 1.74 / 3600)
    if abs(alpha - want_alpha) * 3600 > 1 or abs(delta - want_delta) * 3600 > 1:
        sys.exit("check_prayer_times: the solar position misses Meeus' example 25.b "
                 f"(alpha {alpha:.6f}, delta {delta:.6f})")


def main():
    self_check()
    for name, lat, lng, day, zone, method_id, hanafi, mon in CASES:
        times = prayer_times(lat, lng, dt.date.fromisoformat(day), zone, method_id, hanafi, mon)
        print(f"{name:10} {day} {method_id:20} " + " ".join(f"{t:6}" for t in times))


if __name__ == "__main__":
    main()
