// Reference positions from Swiss Ephemeris (Moshier mode: no data files) for
// the accuracy checks of the natal chart, Jyotish and Panchang engines
// (tests/web/natal-swe.test.mjs reads the committed reference.json).
//
//   swe-positions [out.json]      (standard output without an argument)
//
// For a fixed set of births (local civil time with the UTC offset in force
// there and then, checked by hand) and for a run of days, it writes the
// apparent geocentric tropical ecliptic longitudes of the Sun, Moon and
// planets, the mean lunar node, the Ascendant and Midheaven and the Lahiri
// ayanamsa, all in degrees, with the universal time they belong to.
#include <swephexp.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace {

struct Body {
  const char* name;
  int id;
};

constexpr Body kBodies[] = {
    {"sun", SE_SUN},         {"moon", SE_MOON},       {"mercury", SE_MERCURY},    {"venus", SE_VENUS},
    {"mars", SE_MARS},       {"jupiter", SE_JUPITER}, {"saturn", SE_SATURN},      {"uranus", SE_URANUS},
    {"neptune", SE_NEPTUNE}, {"pluto", SE_PLUTO},     {"meanNode", SE_MEAN_NODE},
};

struct Birth {
  const char* name;
  int year, month, day, hour, minute;
  double offset;  // hours east of UTC in force at that date and place
  double lat, lon;
};

// Moscow in summer time, New York in winter and summer, Delhi, Sydney in
// southern summer time, Yekaterinburg at the Soviet +6 summer offset, and
// Almaty after Kazakhstan moved to +5 in 2024.
constexpr Birth kBirths[] = {
    {"Москва", 1990, 5, 15, 14, 30, 4, 55.75, 37.62},
    {"Нью-Йорк, зима", 1985, 1, 15, 8, 0, -5, 40.71, -74.01},
    {"Нью-Йорк, лето", 1985, 7, 15, 20, 0, -4, 40.71, -74.01},
    {"Дели", 2000, 3, 10, 6, 15, 5.5, 28.61, 77.21},
    {"Сидней", 1995, 11, 20, 23, 40, 11, -33.87, 151.21},
    {"Екатеринбург", 1982, 7, 1, 12, 0, 6, 56.84, 60.61},
    {"Алматы", 2026, 7, 1, 12, 0, 5, 43.24, 76.89},
};

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

// The universal time of a Julian day (UT), to the nearest second.
void utcText(double jd, char* out, size_t n) {
  const double shifted = jd + 0.5;
  double day = std::floor(shifted);
  long secs = std::lround((shifted - day) * 86400.0);
  if (secs >= 86400) {
    secs -= 86400;
    day += 1;
  }
  int y = 0, m = 0, d = 0;
  double hour = 0;
  swe_revjul(day - 0.5 + 0.5 / 86400.0, SE_GREG_CAL, &y, &m, &d, &hour);
  std::snprintf(out, n, "%04d-%02d-%02dT%02ld:%02ld:%02ldZ", y, m, d, secs / 3600, secs / 60 % 60, secs % 60);
}

void positions(FILE* f, double jd, double lat, double lon, bool houses) {
  for (const Body& b : kBodies) {
    double xx[6] = {0};
    char err[AS_MAXCH] = {0};
    if (swe_calc_ut(jd, b.id, SEFLG_MOSEPH, xx, err) < 0) {
      std::fprintf(f, ",\"%s\":null", b.name);
    } else {
      std::fprintf(f, ",\"%s\":%.6f", b.name, xx[0]);
    }
  }
  if (houses) {
    double cusps[13] = {0}, ascmc[10] = {0};
    swe_houses(jd, lat, lon, 'W', cusps, ascmc);
    std::fprintf(f, ",\"ascendant\":%.6f,\"midheaven\":%.6f", ascmc[0], ascmc[1]);
  }
  std::fprintf(f, ",\"lahiri\":%.6f", swe_get_ayanamsa_ut(jd));
}

}  // namespace

int main(int argc, char** argv) {
  File out(
      argc > 1 ? std::fopen(argv[1], "w") : stdout, argc > 1 ? std::fclose : [](FILE*) { return 0; });
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  FILE* f = out.get();
  swe_set_ephe_path(nullptr);
  swe_set_sid_mode(SE_SIDM_LAHIRI, 0, 0);
  char when[40];

  std::fprintf(f, "{\"births\":[\n");
  bool first = true;
  for (const Birth& b : kBirths) {
    const double hours = b.hour + b.minute / 60.0 - b.offset;
    const double jd = swe_julday(b.year, b.month, b.day, hours, SE_GREG_CAL);
    utcText(jd, when, sizeof when);
    std::fprintf(f,
                 "%s{\"name\":\"%s\",\"local\":\"%04d-%02d-%02d "
                 "%02d:%02d\",\"offset\":%g,\"lat\":%.2f,\"lon\":%.2f,\"utc\":\"%s\"",
                 first ? "" : ",\n", b.name, b.year, b.month, b.day, b.hour, b.minute, b.offset, b.lat, b.lon, when);
    positions(f, jd, b.lat, b.lon, true);
    std::fprintf(f, "}");
    first = false;
  }

  // Every third day of 2026 at 06:00 in Delhi (00:30 UTC).
  std::fprintf(f, "\n],\"days\":[\n");
  first = true;
  const double start = swe_julday(2026, 1, 1, 0.5, SE_GREG_CAL);
  for (int i = 0; i < 365; i += 3) {
    const double jd = start + i;
    utcText(jd, when, sizeof when);
    std::fprintf(f, "%s{\"utc\":\"%s\"", first ? "" : ",\n", when);
    positions(f, jd, 28.61, 77.21, false);
    std::fprintf(f, "}");
    first = false;
  }

  // The Lahiri ayanamsa on 1 January and 1 July, every fifth year 1900-2035.
  std::fprintf(f, "\n],\"ayanamsa\":[\n");
  first = true;
  for (int y = 1900; y <= 2035; y += 5) {
    for (int m : {1, 7}) {
      const double jd = swe_julday(y, m, 1, 12.0, SE_GREG_CAL);
      std::fprintf(f, "%s{\"date\":\"%04d-%02d-01\",\"lahiri\":%.6f}", first ? "" : ",\n", y, m,
                   swe_get_ayanamsa_ut(jd));
      first = false;
    }
  }
  std::fprintf(f, "\n]}\n");
  swe_close();
  return 0;
}
