/*
 * Turns a request for a page file into a FileAnswer that holds status, headers and an open
 * descriptor, but none of the file's bytes. StaticFiles::Answer takes the steps in a fixed order:
 * the method, the text of the path, the real place on disk after links, the choice of a
 * precompressed sibling, then the conditional and range headers. The text is checked before the
 * disk is touched, and the place on disk before anything is opened. ETag, dates and length come
 * from the descriptor that was opened, so they describe the very bytes OpenFile::Read delivers
 * later.
 */
#include "server/StaticFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include "server/Exchange.h"
#include "server/HttpFields.h"

namespace rummy::rank {
namespace {

namespace fs = std::filesystem;

// Leaves `file` null, so ContentLength() counts the JSON body. The no-cache header makes a browser
// ask again, so a file added later is not hidden by a stored 404.
FileAnswer Refused(int status, std::string_view message) {
  FileAnswer answer;
  answer.status = status;
  answer.headers = {{"Content-Type", "application/json"}, {"Cache-Control", "no-cache"}, {"X-Content-Type-Options", "nosniff"}};
  if (status == 405) answer.headers.emplace_back("Allow", "GET, HEAD");
  answer.body = ErrorJson(message);
  return answer;
}

enum class Path { Plain, Escaping, Hidden };

// The decoded path's segments. Escaping: a segment that could step out of the folder or is not
// a plain name ("..", ".", a backslash or a NUL anywhere, a broken escape); Hidden: a dotfile or
// a hidden folder on the way.
Path Segments(std::string_view path, std::vector<std::string>& out) {
  out.clear();
  std::string decoded;
  // Decoding comes before splitting, so "%2e%2e" is seen as ".." and an encoded slash separates
  // segments like a plain one.
  if (!PercentDecode(path, decoded)) return Path::Escaping;
  if (decoded.empty() || decoded.front() != '/') return Path::Escaping;
  if (decoded.find('\0') != std::string::npos || decoded.find('\\') != std::string::npos) return Path::Escaping;
  bool hidden = false;
  size_t start = 1;
  // The bound includes size() so that "/" runs once with an empty segment and yields no segments,
  // meaning the root folder. Empty segments are dropped: "/a//b" gives "a" and "b".
  while (start <= decoded.size()) {
    size_t end = decoded.find('/', start);
    if (end == std::string::npos) end = decoded.size();
    std::string segment = decoded.substr(start, end - start);
    if (segment == ".." || segment == ".") return Path::Escaping;
    // Only remembered, not returned at once, because a later ".." must still win: "/.git/../x" is
    // Escaping, not Hidden.
    if (segment.starts_with('.')) hidden = true;
    if (!segment.empty()) out.push_back(std::move(segment));
    start = end + 1;
  }
  return hidden ? Path::Hidden : Path::Plain;
}

// Compares whole path components, not characters: with the root "/srv/web", the file "/srv/web2/x"
// differs at "web2" and is outside, though the strings share a prefix. Both paths must be
// canonical, or ".." and links would defeat the comparison.
bool Inside(const fs::path& root, const fs::path& file) {
  const auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  return rootEnd == root.end();
}

// A link inside the folder may lead to a dotfile inside it too.
bool HiddenBelow(const fs::path& root, const fs::path& file) {
  // Relative to the root, so a dotted folder above the root does not hide the whole site. Call it
  // after Inside: for a path outside, the relative form starts with "..", which counts as hidden.
  for (const fs::path& part : file.lexically_relative(root))
    if (part.string().starts_with('.')) return true;
  return false;
}

struct Opened {
  int fd = -1;
  struct stat status{};
};

// Opens a regular file; fd -1 when it is none.
Opened OpenRegular(const fs::path& file) {
  Opened opened;
  opened.fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (opened.fd < 0) return opened;
  // fstat asks about the open descriptor, not the name, so the status stays right even if the name
  // is given to another file meanwhile.
  if (fstat(opened.fd, &opened.status) != 0 || !S_ISREG(opened.status.st_mode)) {
    ::close(opened.fd);
    opened.fd = -1;
  }
  return opened;
}

// The precompressed sibling "X.br" or "X.gz" of a file, inside the folder and regular, or none.
fs::path Sibling(const fs::path& root, const fs::path& file, const char* suffix) {
  std::error_code error;
  fs::path sibling = file;
  // += extends the file name ("app.js" becomes "app.js.br"), where /= would add a path component.
  // A missing sibling makes canonical() fail, which gives the empty path for "none".
  sibling += suffix;
  const fs::path real = fs::canonical(sibling, error);
  if (error || !Inside(root, real) || HiddenBelow(root, real) || !fs::is_regular_file(real, error)) return {};
  return real;
}

// Builds the tag from size and modification time in hex, plus the coding, so the plain and
// compressed forms never share one. 4096 bytes changed at second 1 and sent as br give
// "1000-3b9aca00-br", quotes included; the closing quote is added last for that reason.
std::string EntityTag(const struct stat& status, std::string_view coding) {
  char text[64];
  const auto nanoseconds = static_cast<unsigned long long>(status.st_mtim.tv_sec) * 1000000000ull +
                           static_cast<unsigned long long>(status.st_mtim.tv_nsec);
  std::snprintf(text, sizeof text, "\"%llx-%llx", static_cast<unsigned long long>(status.st_size), nanoseconds);
  std::string tag(text);
  if (!coding.empty()) tag.append("-").append(coding);
  return tag + "\"";
}

}  // namespace

OpenFile::~OpenFile() { ::close(fd_); }

// Loops because pread may return fewer bytes than asked. It takes its own offset and moves no
// shared file position, so several answers can read through one OpenFile. On failure `out` keeps
// the bytes that did arrive.
bool OpenFile::Read(uint64_t offset, size_t size, std::string& out) const {
  const size_t start = out.size();
  out.resize(start + size);
  size_t got = 0;
  while (got < size) {
    const ssize_t read = ::pread(fd_, out.data() + start + got, size - got, static_cast<off_t>(offset + got));
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) {
      out.resize(start + got);
      return false;
    }
    got += static_cast<size_t>(read);
  }
  return true;
}

const std::string* FileAnswer::Header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (key == name) return &value;
  return nullptr;
}

std::string_view ContentTypeOf(std::string_view fileName) {
  static const std::pair<std::string_view, std::string_view> types[] = {
      {".html", "text/html; charset=utf-8"}, {".js", "text/javascript; charset=utf-8"},
      {".wasm", "application/wasm"},          {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},          {".data", "application/octet-stream"},
      {".png", "image/png"},                  {".jpg", "image/jpeg"},
      {".svg", "image/svg+xml"},              {".ico", "image/x-icon"},
      {".txt", "text/plain; charset=utf-8"},  {".webmanifest", "application/manifest+json"},
  };
  const size_t dot = fileName.rfind('.');
  // A slash after the last dot means the dot belongs to a folder, as in "v1.2/readme", so there is
  // no extension.
  if (dot != std::string_view::npos && fileName.find('/', dot) == std::string_view::npos) {
    std::string extension(fileName.substr(dot));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [ending, type] : types)
      if (extension == ending) return type;
  }
  return "application/octet-stream";
}

bool HasContentHash(std::string_view fileName) {
  const size_t last = fileName.rfind('.');
  // The test for 0 also protects `last - 1` below from wrapping around. In "rummy.3fa9c2d1.wasm"
  // the dots are at 5 and 14, which leaves 8 hex digits; "app.min.js" fails on length.
  if (last == std::string_view::npos || last == 0) return false;
  const size_t before = fileName.rfind('.', last - 1);
  if (before == std::string_view::npos || before == 0) return false;
  const std::string_view hash = fileName.substr(before + 1, last - before - 1);
  return hash.size() >= 8 && hash.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

StaticFiles::StaticFiles(const std::string& root) {
  std::error_code error;
  root_ = fs::canonical(root, error);
  if (error || !fs::is_directory(root_, error))
    throw std::invalid_argument("--web needs a folder of the page's files, not " + root);
}

FileAnswer StaticFiles::Answer(const FileRequest& request) const {
  if (request.method != "GET" && request.method != "HEAD") return Refused(405, "only GET and HEAD are allowed");
  const std::string_view target = request.target;
  // The query is cut off before decoding, so an encoded "%3F" remains part of the file name.
  const std::string_view path = target.substr(0, target.find_first_of("?#"));
  std::vector<std::string> segments;
  const Path kind = Segments(path, segments);
  if (kind == Path::Escaping) return Refused(403, "not a file of the page");
  if (kind == Path::Hidden) return Refused(404, "not found");

  fs::path file = root_;
  // No segment is empty or holds a slash, which matters because appending an absolute path with /=
  // would replace the root.
  for (const std::string& segment : segments) file /= segment;
  std::error_code error;
  if (fs::is_directory(file, error)) file /= "index.html";
  // Symbolic links are followed, but what they lead to must lie inside the folder too.
  const fs::path real = fs::canonical(file, error);
  if (error) return Refused(404, "not found");
  if (!Inside(root_, real)) return Refused(403, "not a file of the page");
  if (HiddenBelow(root_, real)) return Refused(404, "not found");

  // The representation: a precompressed sibling when the client takes its coding.
  const fs::path brotli = Sibling(root_, real, ".br"), gzip = Sibling(root_, real, ".gz");
  // Brotli is tried first and wins when the client takes both. `coding` and `chosen` must change
  // together, since the ETag and Content-Encoding follow `coding`.
  std::string coding;
  fs::path chosen = real;
  if (!brotli.empty() && AcceptsCoding(request.acceptEncoding, "br")) {
    chosen = brotli, coding = "br";
  } else if (!gzip.empty() && AcceptsCoding(request.acceptEncoding, "gzip")) {
    chosen = gzip, coding = "gzip";
  }
  Opened opened = OpenRegular(chosen);
  if (opened.fd < 0 && !coding.empty()) {  // the sibling went away: the file itself then
    coding.clear();
    opened = OpenRegular(chosen = real);
  }
  if (opened.fd < 0) return Refused(404, "not found");
  // From here OpenFile owns the descriptor, so the early returns for 304 and 416 close it too.
  auto open = std::make_shared<OpenFile>(opened.fd);
  const auto size = static_cast<uint64_t>(opened.status.st_size);

  FileAnswer answer;
  const std::string etag = EntityTag(opened.status, coding);
  const std::string lastModified = HttpDate(opened.status.st_mtim.tv_sec);
  // The cache's part: kept for good when the name changes with the content, else revalidated.
  answer.headers = {{"Content-Type", std::string(ContentTypeOf(real.filename().string()))},
                    {"Cache-Control", HasContentHash(real.filename().string()) ? "public, max-age=31536000, immutable"
                                                                               : "no-cache"},
                    {"ETag", etag},
                    {"Last-Modified", lastModified},
                    {"X-Content-Type-Options", "nosniff"}};
  // Sent even when the plain file is chosen, since a shared cache must not give this answer to a
  // client that accepts other codings.
  if (!brotli.empty() || !gzip.empty()) answer.headers.emplace_back("Vary", "Accept-Encoding");

  // The browser's copy is still good: If-None-Match decides where given, else If-Modified-Since.
  int64_t since = 0;
  // HTTP dates carry whole seconds, so the nanoseconds are left out: a file changed at 100.7 s is
  // announced as 100 and must still match 100. A date that does not parse means the file is sent.
  const bool unchanged = !request.ifNoneMatch.empty()
                             ? EntityTagListMatches(request.ifNoneMatch, etag)
                             : ParseHttpDate(request.ifModifiedSince, since) && opened.status.st_mtim.tv_sec <= since;
  if (unchanged) {
    answer.status = 304;
    // Relies on Content-Type being the first entry of the list above.
    answer.headers.erase(answer.headers.begin());  // no body, so no type
    return answer;
  }

  if (!coding.empty()) answer.headers.emplace_back("Content-Encoding", coding);
  answer.headers.emplace_back("Accept-Ranges", "bytes");
  answer.file = std::move(open);
  answer.length = size;
  // A range counts only for the version the client has (If-Range), else the whole file goes.
  const bool rangeValid = request.ifRange.empty() || request.ifRange == etag || request.ifRange == lastModified;
  if (request.range.empty() || !rangeValid) return answer;
  // Positions count in the chosen representation, so for a compressed sibling they are compressed
  // bytes. The first 500 of 1000 bytes become "bytes 0-499/1000". A kind other than Part or
  // Unsatisfiable falls through to the whole file with 200.
  const ByteRange range = ParseRange(request.range, size);
  if (range.kind == ByteRange::Kind::Part) {
    answer.status = 206;
    answer.offset = range.first;
    answer.length = range.length;
    answer.headers.emplace_back("Content-Range", "bytes " + std::to_string(range.first) + "-" +
                                                     std::to_string(range.first + range.length - 1) + "/" +
                                                     std::to_string(size));
  } else if (range.kind == ByteRange::Kind::Unsatisfiable) {
    // A fresh answer, so the file's ETag, type and coding do not go out with the error text.
    FileAnswer refused = Refused(416, "the range lies beyond the end of the file");
    refused.headers.emplace_back("Content-Range", "bytes */" + std::to_string(size));
    return refused;
  }
  return answer;
}

}  // namespace rummy::rank
