#include "keep_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace velmo {
namespace {

constexpr std::size_t kNameMaxBytes = 120;

// Length of the UTF-8 sequence starting with byte `c`, 0 for a byte that
// cannot start one.
std::size_t sequence_length(unsigned char c) {
  if (c < 0x80) return 1;
  if (c >= 0xc2 && c <= 0xdf) return 2;
  if (c >= 0xe0 && c <= 0xef) return 3;
  if (c >= 0xf0 && c <= 0xf4) return 4;
  return 0;
}

bool ends_with_ci(std::string_view s, std::string_view tail) {
  if (s.size() < tail.size()) return false;
  for (std::size_t i = 0; i < tail.size(); ++i) {
    char a = s[s.size() - tail.size() + i], b = tail[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

}  // namespace

std::string safe_file_name(std::string_view suggested, std::string_view ext, std::string_view fallback) {
  std::string out;
  for (std::size_t i = 0; i < suggested.size();) {
    const auto c = static_cast<unsigned char>(suggested[i]);
    std::size_t n = sequence_length(c);
    bool whole = n > 0 && i + n <= suggested.size();
    for (std::size_t k = 1; whole && k < n; ++k) whole = (static_cast<unsigned char>(suggested[i + k]) & 0xc0) == 0x80;
    if (!whole) {  // a broken sequence: dropped byte by byte
      ++i;
      continue;
    }
    if (n == 1) {
      if (c < 0x20 || c == 0x7f)
        out += ' ';
      else if (std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos)
        out += '-';
      else
        out += static_cast<char>(c);
    } else {
      out.append(suggested.substr(i, n));
    }
    i += n;
  }
  // A suggestion that already ends in the extension keeps it once.
  if (ends_with_ci(out, ext)) out.resize(out.size() - ext.size());
  auto trim = [&]() {
    const auto first = out.find_first_not_of(" .");
    if (first == std::string::npos) return out.clear();
    out.erase(0, first);
    out.erase(out.find_last_not_of(" .") + 1);
  };
  trim();
  const std::size_t room = kNameMaxBytes > ext.size() ? kNameMaxBytes - ext.size() : 0;
  if (out.size() > room) {
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xc0) == 0x80) --cut;
    out.resize(cut);
    trim();
  }
  if (out.empty()) out = std::string(fallback);
  return out + std::string(ext);
}

std::string file_error_text(int err, bool reading) {
  switch (err) {
    case EACCES:
    case EPERM:
    case EROFS: return reading ? "нет прав на чтение этого файла" : "нет прав на запись в эту папку, выберите другую";
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return "на диске не хватает места";
    case ENOENT:
    case ENOTDIR: return "такой папки или файла нет";
    case EISDIR: return "на этом месте папка, а не файл";
    case EINVAL: return "это не обычный файл";
    case ENAMETOOLONG: return "слишком длинное имя файла";
    default: return "ошибка файловой системы (код " + std::to_string(err) + ")";
  }
}

LimitedRead read_limited(const std::string& path, std::size_t limit) {
  LimitedRead r;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    r.err = errno;
    return r;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0)
    r.err = errno;
  else if (S_ISDIR(st.st_mode))
    r.err = EISDIR;
  else if (!S_ISREG(st.st_mode))
    r.err = EINVAL;  // a device or a pipe is no saved file
  if (r.err) {
    ::close(fd);
    return r;
  }
  if (static_cast<unsigned long long>(st.st_size) > limit) {
    ::close(fd);
    r.status = LimitedRead::TooBig;
    return r;
  }
  // The file may grow while it is read: at most limit + 1 bytes are taken.
  std::string data;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      r.err = errno;
      ::close(fd);
      return r;
    }
    if (n == 0) break;
    data.append(buf, static_cast<std::size_t>(n));
    if (data.size() > limit) {
      ::close(fd);
      r.status = LimitedRead::TooBig;
      return r;
    }
  }
  ::close(fd);
  r.status = LimitedRead::Ok;
  r.data = std::move(data);
  return r;
}

}  // namespace velmo
