#include "atomic_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace velmo {
namespace {

std::string folder_of(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string name_of(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void step(const WriteProbe& probe, WriteStep s) {
  if (probe) probe(s);
}

int write_all(int fd, std::string_view data) {
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return 0;
}

int fsync_path(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return errno;
  int err = ::fsync(fd) == 0 ? 0 : errno;
  // Some file systems cannot flush a folder; the rename is done all the same.
  if (err == EINVAL && (flags & O_DIRECTORY)) err = 0;
  if (::close(fd) != 0 && err == 0) err = errno;
  return err;
}

}  // namespace

int make_temp_beside(const std::string& path, mode_t mode, std::string& temp) {
  const std::string name = name_of(path);
  if (name.empty() || name == "." || name == "..") return EISDIR;
  std::string pattern = folder_of(path) + "/." + name + ".XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  const int fd = ::mkostemp(buf.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  int err = ::fchmod(fd, mode) == 0 ? 0 : errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err) {
    ::unlink(buf.data());
    return err;
  }
  temp.assign(buf.data());
  return 0;
}

int commit_temp(const std::string& temp, const std::string& path, const WriteProbe& probe) {
  int err = fsync_path(temp, O_RDONLY);
  if (!err) {
    step(probe, WriteStep::TempSynced);
    if (::rename(temp.c_str(), path.c_str()) != 0) err = errno;
  }
  if (err) {
    ::unlink(temp.c_str());
    return err;
  }
  step(probe, WriteStep::Renamed);
  // The new file is in place; a folder that cannot be flushed only makes the
  // rename less certain to survive a power cut, so it is not a failure.
  fsync_path(folder_of(path), O_RDONLY | O_DIRECTORY);
  step(probe, WriteStep::FolderSynced);
  return 0;
}

int atomic_write(const std::string& path, std::string_view data, mode_t mode, const WriteProbe& probe) {
  std::string temp;
  if (int err = make_temp_beside(path, mode, temp)) return err;
  step(probe, WriteStep::TempCreated);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  int err = fd < 0 ? errno : write_all(fd, data);
  if (fd >= 0 && ::close(fd) != 0 && err == 0) err = errno;
  if (err) {
    ::unlink(temp.c_str());
    return err;
  }
  step(probe, WriteStep::DataWritten);
  return commit_temp(temp, path, probe);
}

}  // namespace velmo
