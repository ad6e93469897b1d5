// The compiled-in table of served files: key → Brotli-compressed body.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velmo {

struct StoredBody {
  const unsigned char* data;  // Brotli stream (RFC 7932)
  std::size_t size;           // compressed size
  std::size_t raw_size;       // size once decoded
};

struct StoredEntry {
  const char* key;  // "/engines/gua.js": leading slash, forward slashes, UTF-8
  std::size_t key_size;
  std::uint32_t body;  // index into the body array; identical files share one
};

// A read-only view over a table. Entries must be sorted by key (byte order);
// the packer writes them so. Decoded bodies are cached for the life of the
// table, so a repeated request costs a lookup and no copy.
class AssetTable {
 public:
  AssetTable(std::span<const StoredEntry> entries, std::span<const StoredBody> bodies);
  ~AssetTable();
  AssetTable(const AssetTable&) = delete;
  AssetTable& operator=(const AssetTable&) = delete;

  // The table compiled into this executable.
  static const AssetTable& embedded();

  const StoredEntry* find(std::string_view key) const;

  // The decoded bytes of an entry's body; nullopt when the stored stream is
  // corrupt. The returned view stays valid as long as the table.
  std::optional<std::string_view> contents(const StoredEntry& entry) const;

  std::span<const StoredEntry> entries() const { return entries_; }
  std::span<const StoredBody> bodies() const { return bodies_; }

 private:
  struct Slot {
    std::once_flag once;
    std::string bytes;
    bool ok = false;
  };
  std::span<const StoredEntry> entries_;
  std::span<const StoredBody> bodies_;
  std::unique_ptr<Slot[]> cache_;
};

// Decodes one Brotli stream whose decoded size is known. Exposed for tests
// and benchmarks.
std::optional<std::string> brotli_decode(const unsigned char* data, std::size_t size, std::size_t raw_size);

}  // namespace velmo
