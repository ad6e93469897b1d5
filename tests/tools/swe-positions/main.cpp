// Reference positions from Swiss Ephemeris (Moshier mode: no data files) for
// the accuracy checks of the astrology engines.
//
// Reads lines "jd_ut latitude longitude" from standard input and writes one
// JSON object per line: apparent geocentric tropical ecliptic longitudes of
// the Sun, Moon and planets, the mean lunar node, the Ascendant and
// Midheaven, and the Lahiri ayanamsa, all in degrees.
#include <swephexp.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

namespace {

struct Body {
  const char* name;
  int id;
};

constexpr Body kBodies[] = {
    {"sun", SE_SUN},         {"moon", SE_MOON},       {"mercury", SE_MERCURY}, {"venus", SE_VENUS},
    {"mars", SE_MARS},       {"jupiter", SE_JUPITER}, {"saturn", SE_SATURN},   {"uranus", SE_URANUS},
    {"neptune", SE_NEPTUNE}, {"pluto", SE_PLUTO},     {"meanNode", SE_MEAN_NODE},
};

}  // namespace

int main() {
  swe_set_sid_mode(SE_SIDM_LAHIRI, 0, 0);
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    double jd = 0, lat = 0, lon = 0;
    if (!(in >> jd >> lat >> lon)) continue;
    std::printf("{\"jd\":%.8f", jd);
    for (const Body& b : kBodies) {
      double xx[6] = {0};
      char err[AS_MAXCH] = {0};
      if (swe_calc_ut(jd, b.id, SEFLG_MOSEPH, xx, err) < 0) {
        std::printf(",\"%s\":null", b.name);
      } else {
        std::printf(",\"%s\":%.8f", b.name, xx[0]);
      }
    }
    double cusps[13] = {0}, ascmc[10] = {0};
    swe_houses(jd, lat, lon, 'W', cusps, ascmc);
    std::printf(",\"ascendant\":%.8f,\"midheaven\":%.8f", ascmc[0], ascmc[1]);
    std::printf(",\"lahiri\":%.8f}\n", swe_get_ayanamsa_ut(jd));
  }
  swe_close();
  return 0;
}
