// Asset serving throughput: resolve + decode every key of the embedded
// table, on the first request and on repeated ones, against memcpy of the
// same bytes. Prints MB/s and ratios measured side by side in one run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "asset_table.h"
#include "resolve.h"

using namespace velmo;
using Clock = std::chrono::steady_clock;

namespace {

double seconds_since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

template <class F>
double best_of(int rounds, F&& f) {
  double best = 1e9;
  for (int i = 0; i < rounds; ++i) {
    auto t0 = Clock::now();
    f();
    best = std::min(best, seconds_since(t0));
  }
  return best;
}

}  // namespace

int main() {
  const AssetTable& table = AssetTable::embedded();
  std::vector<std::string> urls;
  size_t total = 0;
  for (const auto& e : table.entries())
    urls.push_back("velmo://app" + std::string(e.key, e.key_size) + "?t=1734300000000");

  // First requests: every body decoded from Brotli (a fresh table each round).
  double first = best_of(5, [&] {
    AssetTable fresh(table.entries(), table.bodies());
    size_t n = 0;
    for (const auto& u : urls) n += fresh.contents(*resolve(fresh, u))->size();
    total = n;
  });

  // Repeated requests: the decoded bodies are cached; the web view then reads
  // the bytes out of the response stream, which is one copy.
  for (const auto& u : urls) table.contents(*resolve(table, u));
  std::vector<char> buffer(total);
  volatile size_t sink = 0;
  double repeated = best_of(50, [&] {
    char* p = buffer.data();
    for (const auto& u : urls) {
      std::string_view body = *table.contents(*resolve(table, u));
      std::memcpy(p, body.data(), body.size());
      p += body.size();
    }
    sink = sink + static_cast<unsigned char>(buffer[total / 2]);
  });

  // memcpy of the same bytes alone.
  std::vector<std::string_view> sources;
  for (const auto& u : urls) sources.push_back(*table.contents(*resolve(table, u)));
  double copy = best_of(50, [&] {
    char* p = buffer.data();
    for (auto s : sources) {
      std::memcpy(p, s.data(), s.size());
      p += s.size();
    }
    sink = sink + static_cast<unsigned char>(buffer[total / 2]);
  });

  const double mb = total / 1e6;
  std::printf("assets: %zu keys, %.2f MB decoded\n", urls.size(), mb);
  std::printf("first request (resolve + Brotli decode):              %8.1f MB/s  = %6.2fx memcpy time\n", mb / first,
              first / copy);
  std::printf("repeated request (resolve + cached body + read out): %8.1f MB/s  = %6.2fx memcpy time\n", mb / repeated,
              repeated / copy);
  std::printf("memcpy of the same bytes:                             %8.1f MB/s\n", mb / copy);
  return 0;
}
