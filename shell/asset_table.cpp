#include "asset_table.h"

#include <brotli/decode.h>

#include <algorithm>

namespace velmo {

AssetTable::AssetTable(std::span<const StoredEntry> entries, std::span<const StoredBody> bodies)
    : entries_(entries), bodies_(bodies), cache_(std::make_unique<Slot[]>(bodies.size())) {}

AssetTable::~AssetTable() = default;

const StoredEntry* AssetTable::find(std::string_view key) const {
  auto less = [](const StoredEntry& e, std::string_view k) { return std::string_view(e.key, e.key_size) < k; };
  auto it = std::lower_bound(entries_.begin(), entries_.end(), key, less);
  if (it == entries_.end() || std::string_view(it->key, it->key_size) != key) return nullptr;
  return &*it;
}

std::optional<std::string_view> AssetTable::contents(const StoredEntry& entry) const {
  if (entry.body >= bodies_.size()) return std::nullopt;
  Slot& slot = cache_[entry.body];
  std::call_once(slot.once, [&] {
    const StoredBody& b = bodies_[entry.body];
    if (auto bytes = brotli_decode(b.data, b.size, b.raw_size)) {
      slot.bytes = std::move(*bytes);
      slot.ok = true;
    }
  });
  if (!slot.ok) return std::nullopt;
  return std::string_view(slot.bytes);
}

std::optional<std::string> brotli_decode(const unsigned char* data, std::size_t size, std::size_t raw_size) {
  // One spare byte lets the decoder prove the stream is not longer than stated.
  std::string out(raw_size + 1, '\0');
  std::size_t decoded = out.size();
  auto rc = BrotliDecoderDecompress(size, data, &decoded, reinterpret_cast<uint8_t*>(out.data()));
  if (rc != BROTLI_DECODER_RESULT_SUCCESS || decoded != raw_size) return std::nullopt;
  out.resize(raw_size);
  return out;
}

}  // namespace velmo
