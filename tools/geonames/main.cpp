// velmo-places: writes the place table of the birth-place picker from the
// gazetteer of Debian's libgeonames (GeoNames data, CC BY 4.0) and the
// Russian names of its gettext catalogue.
//
// The library holds every place as a tuple (GeoNames id, name, admin1 code,
// region, country code, country, IANA zone, population, latitude,
// longitude); its catalogue translates a place by its id, a region by
// "<country code>.<admin1 code>" and a country by its code.
//
// The table is UTF-8 text in four sections separated by an empty line:
//   zones      one IANA zone a line
//   countries  one country name a line (Russian where the catalogue has it)
//   regions    <country index> TAB <region name>
//   places     <Russian name> TAB <Latin name> TAB <region index> TAB
//              <zone index> TAB <latitude> TAB <longitude>
// Places come in order of population, largest first, so that the order of
// the lines is the ranking; a second entry of one name in one region within
// 20 km of the first (the gazetteer has a few) is left out; coordinates have two decimals; a place without a
// Russian name leaves that column empty. Indexes count lines of their
// section from 0.
//
// Usage: velmo-places [OUTPUT [CATALOGUE]]
//   OUTPUT     the table (standard output without it or with "-")
//   CATALOGUE  the Russian catalogue (default: the Debian package's)
#include <geonames/geonames.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace {

constexpr const char* kDefaultCatalogue = "/usr/share/locale/ru/LC_MESSAGES/geonames.mo";

// ------------------------------------------------------------------ catalogue

// A compiled gettext catalogue: a header (magic, revision, string count,
// offsets of the original and translated string tables), then for each
// string its length and offset. The magic tells the byte order.
std::unordered_map<std::string, std::string> read_catalogue(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (data.size() < 28) throw std::runtime_error(path + ": too short for a catalogue");

  auto raw32 = [&](std::size_t at, bool swap) {
    if (at + 4 > data.size()) throw std::runtime_error(path + ": offset out of range");
    const auto* b = reinterpret_cast<const unsigned char*>(data.data() + at);
    return swap ? (std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3])
                : (std::uint32_t(b[3]) << 24 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[1]) << 8 | b[0]);
  };
  bool swap = false;
  if (raw32(0, false) != 0x950412deu) {
    swap = true;
    if (raw32(0, true) != 0x950412deu) throw std::runtime_error(path + ": not a gettext catalogue");
  }
  const std::uint32_t count = raw32(8, swap);
  const std::uint32_t originals = raw32(12, swap);
  const std::uint32_t translations = raw32(16, swap);
  auto string_at = [&](std::uint32_t table, std::uint32_t i) {
    const std::uint32_t len = raw32(table + 8 * std::size_t(i), swap);
    const std::uint32_t off = raw32(table + 8 * std::size_t(i) + 4, swap);
    if (std::size_t(off) + len > data.size()) throw std::runtime_error(path + ": string out of range");
    return data.substr(off, len);
  };
  std::unordered_map<std::string, std::string> out;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string id = string_at(originals, i);
    if (id.empty()) continue;  // the header entry
    // Plural entries keep their forms NUL-separated: the first is the name.
    std::string text = string_at(translations, i);
    text = text.substr(0, text.find('\0'));
    if (!text.empty()) out.emplace(std::move(id), std::move(text));
  }
  return out;
}

// ------------------------------------------------------------------ places

struct Place {
  std::string id, name, admin1, region, cc, country, zone;
  std::uint32_t population = 0;
  double lat = 0, lon = 0;
};

std::vector<Place> read_places() {
  const int n = geonames_get_n_cities();
  if (n <= 0) throw std::runtime_error("the gazetteer holds no places");
  std::vector<Place> out;
  out.reserve(std::size_t(n));
  for (int i = 0; i < n; ++i) {
    GeonamesCity* city = geonames_get_city(i);
    if (!city) throw std::runtime_error("no place at index " + std::to_string(i));
    // The public getters give no GeoNames id, which the catalogue is keyed
    // by: read the record itself, after checking its layout.
    if (!g_variant_is_of_type(city, G_VARIANT_TYPE("(sssssssudd)"))) {
      const std::string type = g_variant_get_type_string(city);
      geonames_city_free(city);
      throw std::runtime_error("unexpected place record " + type);
    }
    const char *id, *name, *admin1, *region, *cc, *country, *zone;
    Place p;
    g_variant_get(city, "(&s&s&s&s&s&s&sudd)", &id, &name, &admin1, &region, &cc, &country, &zone, &p.population,
                  &p.lat, &p.lon);
    p.id = id;
    p.name = name;
    p.admin1 = admin1;
    p.region = region;
    p.cc = cc;
    p.country = country;
    p.zone = zone;
    geonames_city_free(city);
    out.push_back(std::move(p));
  }
  return out;
}

// Tabs and line breaks would break the table; GeoNames names have none, but
// a stray one must not shift a column.
std::string clean(std::string s) {
  for (char& c : s) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return s;
}

std::string coord(double v) {
  char buf[32];
  double r = std::round(v * 100.0) / 100.0;
  if (r == 0) r = 0;  // no "-0.00"
  std::snprintf(buf, sizeof buf, "%.2f", r);
  std::string s(buf);
  // "55.40" → "55.4", "37.00" → "37": the reader takes numbers.
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

// Index of `key` in `order`, adding it when new.
template <typename Key>
std::size_t index_of(std::map<Key, std::size_t>& index, std::vector<Key>& order, const Key& key) {
  auto it = index.find(key);
  if (it != index.end()) return it->second;
  index.emplace(key, order.size());
  order.push_back(key);
  return order.size() - 1;
}

double distance_km(const Place& a, const Place& b) {
  constexpr double kRad = 3.14159265358979323846 / 180.0;
  const double dlat = (b.lat - a.lat) * kRad;
  const double dlon = (b.lon - a.lon) * kRad;
  const double h = std::sin(dlat / 2) * std::sin(dlat / 2) +
                   std::cos(a.lat * kRad) * std::cos(b.lat * kRad) * std::sin(dlon / 2) * std::sin(dlon / 2);
  return 2 * 6371.0088 * std::asin(std::min(1.0, std::sqrt(h)));
}

// How close two entries of one name in one region must be to be one place.
constexpr double kSamePlaceKm = 20;

std::string table(std::vector<Place> places, const std::unordered_map<std::string, std::string>& ru) {
  std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
    if (a.population != b.population) return a.population > b.population;
    return std::tie(a.name, a.id) < std::tie(b.name, b.id);
  });
  auto russian = [&](const std::string& key, const std::string& otherwise) {
    auto it = ru.find(key);
    return clean(it != ru.end() ? it->second : otherwise);
  };

  // The gazetteer lists some towns twice (the town and its district, under
  // one name): of entries with the same shown name in the same region close
  // together, the larger stays.
  {
    std::map<std::string, std::vector<std::size_t>> kept;  // name + region -> indexes
    std::vector<Place> unique;
    unique.reserve(places.size());
    for (Place& p : places) {
      const std::string key = russian(p.id, p.name) + '\t' + p.cc + '.' + p.admin1;
      auto& same = kept[key];
      const bool twice = std::any_of(same.begin(), same.end(),
                                     [&](std::size_t i) { return distance_km(unique[i], p) <= kSamePlaceKm; });
      if (twice) continue;
      same.push_back(unique.size());
      unique.push_back(std::move(p));
    }
    places = std::move(unique);
  }

  // Zones, countries and regions in order of first use by the ranked places.
  std::map<std::string, std::size_t> zone_index, country_index;
  std::vector<std::string> zones, countries;
  std::map<std::pair<std::string, std::string>, std::size_t> region_index;
  std::vector<std::pair<std::string, std::string>> regions;
  std::vector<std::string> region_lines;
  std::ostringstream rows;
  for (const Place& p : places) {
    const std::size_t zone = index_of(zone_index, zones, p.zone);
    const std::size_t before = regions.size();
    const std::size_t region = index_of(region_index, regions, {p.cc, p.admin1});
    if (regions.size() != before) {
      const std::size_t country = index_of(country_index, countries, p.cc);
      const std::string name = p.region.empty() && p.admin1.empty() ? "" : russian(p.cc + "." + p.admin1, p.region);
      region_lines.push_back(std::to_string(country) + "\t" + name);
    }
    const std::string ru_name = russian(p.id, "");
    rows << ru_name << '\t' << clean(p.name) << '\t' << region << '\t' << zone << '\t' << coord(p.lat) << '\t'
         << coord(p.lon) << '\n';
  }

  // Country names from the first place of each country.
  std::map<std::string, std::string> country_names;
  for (const Place& p : places) country_names.emplace(p.cc, russian(p.cc, p.country));

  std::ostringstream out;
  for (const auto& z : zones) out << clean(z) << '\n';
  out << '\n';
  for (const auto& c : countries) out << country_names[c] << '\n';
  out << '\n';
  for (const auto& r : region_lines) out << r << '\n';
  out << '\n' << rows.str();
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  // The library translates names by the process locale: read them untranslated.
  std::setlocale(LC_ALL, "C");
  try {
    const std::string output = argc > 1 ? argv[1] : "-";
    const std::string catalogue = argc > 2 ? argv[2] : kDefaultCatalogue;
    const std::string text = table(read_places(), read_catalogue(catalogue));
    if (output == "-") {
      std::cout << text;
    } else {
      std::ofstream out(output, std::ios::binary);
      out << text;
      if (!out.flush()) throw std::runtime_error("cannot write " + output);
    }
  } catch (const std::exception& e) {
    std::cerr << "velmo-places: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
