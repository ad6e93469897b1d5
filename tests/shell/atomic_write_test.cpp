#include "atomic_write.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "temp_dir.h"

namespace velmo {
namespace {

class AtomicWrite : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir_.empty()); }

  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void put(const std::string& path, const std::string& data) { std::ofstream(path, std::ios::binary) << data; }
  // Names in the folder other than the target: temporary files left behind.
  std::vector<std::string> others() const {
    std::vector<std::string> out;
    DIR* d = ::opendir(dir_.c_str());
    while (dirent* e = ::readdir(d)) {
      const std::string n = e->d_name;
      if (n != "." && n != ".." && dir_ + "/" + n != path_) out.push_back(n);
    }
    ::closedir(d);
    return out;
  }

  TempDir temp_{"atomic"};
  const std::string dir_ = temp_.path();
  const std::string path_ = dir_ + "/копия.json";
};

// Big enough that the write takes a while, with distinct first and last bytes.
std::string payload(char fill, std::size_t size) {
  std::string s(size, fill);
  s.front() = '{';
  s.back() = '}';
  return s;
}

TEST_F(AtomicWrite, ReplacesTheFileWholeWithTheGivenModeAndLeavesNoTemporaryFile) {
  put(path_, "old");
  ASSERT_EQ(atomic_write(path_, "new contents", 0600), 0);
  EXPECT_EQ(read(path_), "new contents");
  struct stat st {};
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_TRUE(others().empty());
  // A file that did not exist is created.
  const std::string fresh = dir_ + "/report.pdf";
  ASSERT_EQ(atomic_write(fresh, std::string("%PDF\0x", 6), 0644), 0);
  EXPECT_EQ(read(fresh), std::string("%PDF\0x", 6));
}

// A process that dies between any two steps leaves the old file before the
// rename and the whole new one after it, never anything else.
TEST_F(AtomicWrite, AProcessKilledBetweenStepsLeavesTheOldOrTheNewFile) {
  const std::string before = payload('a', 1 << 20), after = payload('b', 1 << 20);
  const struct {
    WriteStep at;
    bool renamed;
  } cases[] = {
      {WriteStep::TempCreated, false}, {WriteStep::DataWritten, false}, {WriteStep::TempSynced, false},
      {WriteStep::Renamed, true},      {WriteStep::FolderSynced, true},
  };
  for (const auto& c : cases) {
    put(path_, before);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      atomic_write(path_, after, 0600, [&](WriteStep s) {
        if (s == c.at) ::_exit(0);
      });
      ::_exit(1);  // the probe never fired
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "step " << static_cast<int>(c.at);
    EXPECT_EQ(read(path_) == after, c.renamed) << "step " << static_cast<int>(c.at);
    EXPECT_TRUE(read(path_) == before || read(path_) == after) << "step " << static_cast<int>(c.at);
    for (const auto& n : others()) ::unlink((dir_ + "/" + n).c_str());
  }
}

// SIGKILL at arbitrary moments of a 4 MB write: whatever the moment, the
// name holds one of the two files whole.
TEST_F(AtomicWrite, SigkillAtRandomMomentsLeavesTheOldOrTheNewFile) {
  const std::string before = payload('a', 4 << 20), after = payload('b', 4 << 20);
  std::mt19937 rng(20260701);
  int saw_old = 0, saw_new = 0;
  for (int i = 0; i < 24; ++i) {
    put(path_, i % 2 ? after : before);
    const std::string& target = i % 2 ? before : after;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::_exit(atomic_write(path_, target, 0600) == 0 ? 0 : 1);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 40000));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    const std::string now = read(path_);
    ASSERT_TRUE(now == before || now == after) << "run " << i << ": " << now.size() << " bytes";
    (now == target ? saw_new : saw_old) += 1;
    for (const auto& n : others()) ::unlink((dir_ + "/" + n).c_str());
  }
  std::printf("killed writes: %d left the old file, %d the new one\n", saw_old, saw_new);
}

// A write that fails half way (the file size limit of the process stands
// for a full disk) keeps the old file and removes its temporary file.
TEST_F(AtomicWrite, AFailedWriteKeepsTheOldFileAndCleansUp) {
  put(path_, "old");
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit lim{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &lim);
    ::_exit(atomic_write(path_, payload('b', 1 << 20), 0600) == EFBIG ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write reported no EFBIG";
  EXPECT_EQ(read(path_), "old");
  EXPECT_TRUE(others().empty());
}

TEST_F(AtomicWrite, ImpossibleTargetsAreErrorsThatLeaveNothingBehind) {
  EXPECT_EQ(atomic_write(dir_ + "/missing/file.json", "x", 0600), ENOENT);
  ASSERT_EQ(::mkdir((dir_ + "/sub").c_str(), 0700), 0);
  EXPECT_EQ(atomic_write(dir_ + "/sub", "x", 0600), EISDIR);
  EXPECT_EQ(atomic_write(dir_ + "/", "x", 0600), EISDIR);
  std::vector<std::string> left = others();
  EXPECT_EQ(left, std::vector<std::string>{"sub"});
}

}  // namespace
}  // namespace velmo
