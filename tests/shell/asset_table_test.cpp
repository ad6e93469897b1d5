#include "asset_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

#include "fixture_table.h"

namespace velmo {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> served_tree() {
  std::map<std::string, std::string> files;
  for (const auto& ent : fs::recursive_directory_iterator(VELMO_WEB_OUT)) {
    if (!ent.is_regular_file()) continue;
    std::ifstream in(ent.path(), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    files["/" + fs::relative(ent.path(), VELMO_WEB_OUT).generic_string()] = ss.str();
  }
  return files;
}

TEST(EmbeddedTable, EveryFileOfTheTreeDecodesToItsExactBytes) {
  const auto files = served_tree();
  const AssetTable& t = AssetTable::embedded();
  ASSERT_FALSE(files.empty());
  EXPECT_EQ(t.entries().size(), files.size());
  for (const auto& [key, bytes] : files) {
    const StoredEntry* e = t.find(key);
    ASSERT_NE(e, nullptr) << key;
    auto got = t.contents(*e);
    ASSERT_TRUE(got) << key;
    EXPECT_TRUE(*got == bytes) << key << ": " << got->size() << " bytes, file has " << bytes.size();
  }
  for (const char* key : {"/index.html", "/app.css", "/app.js", "/icon.png", "/licenses.txt"})
    EXPECT_NE(t.find(key), nullptr) << key;
}

TEST(EmbeddedTable, IdenticalFilesShareOneBodyAndOnlyThey) {
  const auto files = served_tree();
  const AssetTable& t = AssetTable::embedded();
  std::map<std::string, uint32_t> body_of_content;
  std::map<uint32_t, std::string> content_of_body;
  for (const auto& [key, bytes] : files) {
    const StoredEntry* e = t.find(key);
    ASSERT_NE(e, nullptr);
    auto [it, fresh] = body_of_content.emplace(bytes, e->body);
    EXPECT_EQ(it->second, e->body) << key << " repeats a file but has its own body";
    auto [jt, fresh2] = content_of_body.emplace(e->body, bytes);
    EXPECT_TRUE(jt->second == bytes) << key << " shares a body with a different file";
  }
  EXPECT_EQ(t.bodies().size(), body_of_content.size());
}

TEST(EmbeddedTable, TheBaziEngineIsStoredOnceUnderTwoKeys) {
  const AssetTable& t = AssetTable::embedded();
  const StoredEntry* lib = t.find("/lib/bazi.bundle.js");
  const StoredEntry* eng = t.find("/engines/bazi.bundle.js");
  ASSERT_TRUE(lib && eng);
  EXPECT_EQ(lib->body, eng->body);
}

TEST(EmbeddedTable, KeysAreSortedUniqueAndWellFormed) {
  const AssetTable& t = AssetTable::embedded();
  std::string_view prev;
  for (const auto& e : t.entries()) {
    std::string_view key(e.key, e.key_size);
    EXPECT_EQ(key.front(), '/') << key;
    EXPECT_EQ(key.find('\\'), std::string_view::npos) << key;
    EXPECT_LT(prev, key);
    prev = key;
  }
}

TEST(AssetTable, MislabelledOrTruncatedBodiesAreRefusedACorruptOneNeverReadsAsTheOriginal) {
  const std::string good = testing::brotli("hello, world");
  std::string corrupt = good;
  corrupt[corrupt.size() / 2] ^= 0x5A;
  const StoredBody bodies[] = {
      {reinterpret_cast<const unsigned char*>(good.data()), good.size(), 12},
      {reinterpret_cast<const unsigned char*>(good.data()), good.size(), 11},  // stated size too small
      {reinterpret_cast<const unsigned char*>(good.data()), good.size(), 13},  // stated size too large
      {reinterpret_cast<const unsigned char*>(corrupt.data()), corrupt.size(), 12},
      {reinterpret_cast<const unsigned char*>(good.data()), good.size() - 3, 12},  // truncated
  };
  const StoredEntry entries[] = {{"/a", 2, 0}, {"/b", 2, 1}, {"/c", 2, 2}, {"/d", 2, 3}, {"/e", 2, 4}, {"/f", 2, 9}};
  AssetTable t(entries, bodies);
  EXPECT_EQ(t.contents(*t.find("/a")).value_or("?"), "hello, world");
  for (const char* key : {"/b", "/c", "/e", "/f"}) EXPECT_FALSE(t.contents(*t.find(key))) << key;
  // Brotli carries no checksum: a flipped byte inside the stream may still
  // decode, to other text; all the table can promise is not the original.
  auto d = t.contents(*t.find("/d"));
  EXPECT_TRUE(!d || *d != "hello, world");
}

TEST(AssetTable, ConcurrentFirstRequestsDecodeOnceAndAgree) {
  testing::FixtureTable f(std::map<std::string, std::string>{{"/big.js", std::string(1 << 20, 'x') + "end"}});
  const AssetTable& t = f.table();
  std::vector<const char*> seen(8);
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) threads.emplace_back([&, i] { seen[i] = t.contents(*t.find("/big.js"))->data(); });
  for (auto& th : threads) th.join();
  for (const char* p : seen) EXPECT_EQ(p, seen[0]);  // one cached copy
}

}  // namespace
}  // namespace velmo
