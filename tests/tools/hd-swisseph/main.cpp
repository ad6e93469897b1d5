// velmo-hd-swisseph: reference Human Design activations from Swiss Ephemeris.
//
// For a fixed, reproducible set of births spread over 1920-2035 (local date,
// time and UTC offset), writes as JSON the ecliptic longitudes of the
// thirteen points and their gate and line, at the birth instant
// (Personality) and at the instant when the Sun stood 88 degrees earlier
// (Design). The conventions are those of the page engine:
//
// - the birth instant is the local time minus the offset; its UTC calendar
//   fields are taken as dynamical time (no Delta T);
// - planets: apparent geocentric ecliptic longitude of date (light time,
//   aberration, deflection, nutation), Swiss Ephemeris in its built-in
//   Moshier mode (no data files);
// - Earth = Sun + 180; north node = the mean node (mean equinox of date,
//   no nutation), south node = north node + 180;
// - the Design instant is solved exactly (Newton on the Sun's longitude with
//   its true speed) rather than with the engine's fixed six steps;
// - gate wheel: 64 gates of 5.625 degrees from 302 degrees, six lines each.
//
// Usage: velmo-hd-swisseph [OUTPUT]   (standard output without OUTPUT)
#include <swephexp.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kBirths = 200;
constexpr double kUnixEpochJd = 2440587.5;
constexpr double kDesignArc = 88.0;

constexpr std::array<int, 64> kWheel = {
    41, 19, 13, 49, 30, 55, 37, 63, 22, 36, 25, 17, 21, 51, 42, 3,  27, 24, 2,  23, 8,  20,
    16, 35, 45, 12, 15, 52, 39, 53, 62, 56, 31, 33, 7,  4,  29, 59, 40, 64, 47, 6,  46, 18,
    48, 57, 32, 50, 28, 44, 1,  43, 14, 34, 9,  5,  26, 11, 10, 58, 38, 54, 61, 60,
};

// Offsets used in turn, fractional and zero ones included.
constexpr std::array<double, 16> kOffsets = {3, 0, 5.5, 5.75, -5, 1, 2, 4, 8, 9.5, -3.5, 12, -10, 14, -12, 6};

// The thirteen points in display order; bodies read from the ephemeris.
constexpr std::array<const char*, 13> kPoints = {"sun",     "earth",   "moon", "northnode", "southnode",
                                                 "mercury", "venus",   "mars", "jupiter",   "saturn",
                                                 "uranus",  "neptune", "pluto"};
constexpr std::array<int, 13> kBodies = {SE_SUN,  -1,         SE_MOON,   SE_MEAN_NODE, -1,         SE_MERCURY, SE_VENUS,
                                         SE_MARS, SE_JUPITER, SE_SATURN, SE_URANUS,    SE_NEPTUNE, SE_PLUTO};

double norm360(double x) {
  double r = std::fmod(x, 360.0);
  return r < 0 ? r + 360.0 : r;
}

struct Body {
  double lon;
  double speed;
};

Body calc(double jd, int body, int extra = 0) {
  double xx[6];
  char err[AS_MAXCH] = {0};
  const int flags = SEFLG_MOSEPH | SEFLG_SPEED | extra;
  const int rc = swe_calc(jd, body, flags, xx, err);
  if (rc < 0 || (rc & SEFLG_MOSEPH) == 0) throw std::runtime_error(std::string("swe_calc: ") + err);
  return {xx[0], xx[3]};
}

std::array<double, 13> positions(double jd) {
  std::array<double, 13> out{};
  for (std::size_t i = 0; i < kPoints.size(); ++i) {
    if (kBodies[i] < 0) continue;
    out[i] = calc(jd, kBodies[i], kBodies[i] == SE_MEAN_NODE ? SEFLG_NONUT : 0).lon;
  }
  out[1] = norm360(out[0] + 180.0);
  out[4] = norm360(out[3] + 180.0);
  return out;
}

// Julian day of the instant where the Sun stood kDesignArc degrees before
// `sun`, searched backwards from `birth`.
double designJd(double birth, double sun) {
  const double target = norm360(sun - kDesignArc);
  double jd = birth - 88.3;
  for (int i = 0; i < 50; ++i) {
    const Body s = calc(jd, SE_SUN);
    const double diff = std::fmod(target - s.lon + 540.0, 360.0) - 180.0;
    const double step = diff / s.speed;
    jd += step;
    if (std::fabs(step) < 1e-8) return jd;  // under a millisecond
  }
  throw std::runtime_error("Design instant search did not converge");
}

std::string activation(double lon) {
  const double x = norm360(lon - 302.0);
  int i = static_cast<int>(std::floor(x / 5.625));
  if (i > 63) i = 63;
  int line = static_cast<int>(std::floor((x - 5.625 * i) / 0.9375)) + 1;
  if (line > 6) line = 6;
  return std::to_string(kWheel[i]) + "." + std::to_string(line);
}

// "YYYY-MM-DDTHH:MM:SS.mmmZ" of a Julian day (UT calendar), to the millisecond.
std::string isoOf(double jd) {
  const double ms = std::round((jd - kUnixEpochJd) * 86400000.0);
  const auto total = static_cast<std::int64_t>(ms);
  std::int64_t days = total / 86400000;
  std::int64_t rest = total % 86400000;
  if (rest < 0) {
    rest += 86400000;
    days -= 1;
  }
  int y, m, d;
  double h;
  swe_revjul(kUnixEpochJd + static_cast<double>(days), SE_GREG_CAL, &y, &m, &d, &h);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", y, m, d, static_cast<int>(rest / 3600000),
                static_cast<int>(rest / 60000 % 60), static_cast<int>(rest / 1000 % 60), static_cast<int>(rest % 1000));
  return buf;
}

// splitmix64: the same births on every machine.
struct Random {
  std::uint64_t state;
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
};

void writeList(std::ostream& out, const char* key, const std::array<double, 13>& lons) {
  out << "\"" << key << "\":[";
  char buf[32];
  for (std::size_t i = 0; i < lons.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%.7f", lons[i]);
    out << (i ? "," : "") << buf;
  }
  out << "]";
}

void writeActs(std::ostream& out, const char* key, const std::array<double, 13>& lons) {
  out << "\"" << key << "\":[";
  for (std::size_t i = 0; i < lons.size(); ++i) out << (i ? "," : "") << "\"" << activation(lons[i]) << "\"";
  out << "]";
}

std::string generate() {
  std::ostringstream out;
  char version[AS_MAXCH] = {0};
  swe_version(version);
  out << "{\"source\":\"Swiss Ephemeris " << version
      << ", Moshier mode, no Delta T, mean node without nutation\",\n\"points\":[";
  for (std::size_t i = 0; i < kPoints.size(); ++i) out << (i ? "," : "") << "\"" << kPoints[i] << "\"";
  out << "],\n\"births\":[\n";

  const double first = swe_julday(1920, 1, 1, 0.0, SE_GREG_CAL);
  const double last = swe_julday(2035, 12, 31, 0.0, SE_GREG_CAL);
  const int span = static_cast<int>(last - first) + 1;
  Random rnd{20260315};
  for (int i = 0; i < kBirths; ++i) {
    // Stratified: birth i falls in the i-th of 200 equal stretches; the
    // first and the last birth sit on the ends of the range.
    int dayIndex = static_cast<int>(static_cast<std::int64_t>(span) * i / kBirths) + rnd.below(span / kBirths);
    int minute = rnd.below(1440);
    if (i == 0) {
      dayIndex = 0;
      minute = 0;
    }
    if (i == kBirths - 1) {
      dayIndex = span - 1;
      minute = 1439;
    }
    const double tz = kOffsets[static_cast<std::size_t>(i) % kOffsets.size()];
    int y, m, d;
    double h;
    swe_revjul(first + dayIndex, SE_GREG_CAL, &y, &m, &d, &h);
    const std::int64_t localSec =
        static_cast<std::int64_t>(std::llround((first + dayIndex - kUnixEpochJd) * 86400.0)) + minute * 60;
    const std::int64_t utcSec = localSec - static_cast<std::int64_t>(std::llround(tz * 3600.0));
    const double birth = kUnixEpochJd + static_cast<double>(utcSec) / 86400.0;
    const auto pers = positions(birth);
    const double design = designJd(birth, pers[0]);
    const auto des = positions(design);

    char head[160];
    std::snprintf(head, sizeof head, "{\"date\":\"%04d-%02d-%02d\",\"time\":\"%02d:%02d\",\"tz\":%g,", y, m, d,
                  minute / 60, minute % 60, tz);
    out << head << "\"birth\":\"" << isoOf(birth) << "\",\"design\":\"" << isoOf(design) << "\",";
    writeList(out, "pers", pers);
    out << ",";
    writeList(out, "des", des);
    out << ",";
    writeActs(out, "actP", pers);
    out << ",";
    writeActs(out, "actD", des);
    out << "}" << (i + 1 < kBirths ? "," : "") << "\n";
  }
  out << "]}\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  try {
    swe_set_ephe_path(nullptr);
    const std::string json = generate();
    swe_close();
    if (argc > 1) {
      std::ofstream file(argv[1], std::ios::binary);
      file << json;
      if (!file) throw std::runtime_error(std::string("cannot write ") + argv[1]);
    } else {
      std::cout << json;
    }
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "velmo-hd-swisseph: " << e.what() << "\n";
    return 1;
  }
}
