// A small asset table built in memory, for resolution tests.
#pragma once

#include <brotli/encode.h>

#include <map>
#include <string>
#include <vector>

#include "asset_table.h"

namespace velmo::testing {

inline std::string brotli(const std::string& raw) {
  std::string out(BrotliEncoderMaxCompressedSize(raw.size()) + 16, '\0');
  size_t size = out.size();
  BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, raw.size(),
                        reinterpret_cast<const uint8_t*>(raw.data()), &size, reinterpret_cast<uint8_t*>(out.data()));
  out.resize(size);
  return out;
}

// key -> contents; identical contents share one body, as the packer does.
class FixtureTable {
 public:
  explicit FixtureTable(const std::map<std::string, std::string>& files) {
    std::map<std::string, uint32_t> seen;
    for (const auto& [key, raw] : files) {
      auto [it, fresh] = seen.emplace(raw, static_cast<uint32_t>(compressed_.size()));
      if (fresh) {
        compressed_.push_back(brotli(raw));
        raw_sizes_.push_back(raw.size());
      }
      keys_.push_back(key);
      index_.push_back(it->second);
    }
    for (size_t i = 0; i < compressed_.size(); ++i)
      bodies_.push_back(
          {reinterpret_cast<const unsigned char*>(compressed_[i].data()), compressed_[i].size(), raw_sizes_[i]});
    for (size_t i = 0; i < keys_.size(); ++i) entries_.push_back({keys_[i].c_str(), keys_[i].size(), index_[i]});
    table_ = std::make_unique<AssetTable>(entries_, bodies_);
  }
  const AssetTable& table() const { return *table_; }

 private:
  std::vector<std::string> keys_, compressed_;
  std::vector<size_t> raw_sizes_;
  std::vector<uint32_t> index_;
  std::vector<StoredBody> bodies_;
  std::vector<StoredEntry> entries_;
  std::unique_ptr<AssetTable> table_;
};

}  // namespace velmo::testing
