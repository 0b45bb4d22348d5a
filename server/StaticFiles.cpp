#include "server/StaticFiles.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "server/Exchange.h"

namespace rummy::rank {
namespace {

namespace fs = std::filesystem;

// The page's largest file (the wasm module) is a few megabytes; this bounds what one request
// can make the server read into memory.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

FileAnswer Refused(int status, std::string_view message) {
  return FileAnswer{status, "application/json", ErrorJson(message)};
}

// The decoded path's segments, or none when a segment could step out of the folder or is not a
// plain name: "..", ".", a backslash or a NUL anywhere.
bool Segments(std::string_view path, std::vector<std::string>& out) {
  out.clear();
  std::string decoded;
  if (!PercentDecode(path, decoded)) return false;
  if (decoded.empty() || decoded.front() != '/') return false;
  if (decoded.find('\0') != std::string::npos || decoded.find('\\') != std::string::npos) return false;
  size_t start = 1;
  while (start <= decoded.size()) {
    size_t end = decoded.find('/', start);
    if (end == std::string::npos) end = decoded.size();
    const std::string segment = decoded.substr(start, end - start);
    if (segment == ".." || segment == ".") return false;
    if (!segment.empty()) out.push_back(segment);
    start = end + 1;
  }
  return true;
}

bool Inside(const fs::path& root, const fs::path& file) {
  const auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  return rootEnd == root.end();
}

}  // namespace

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
  if (dot != std::string_view::npos && fileName.find('/', dot) == std::string_view::npos) {
    std::string extension(fileName.substr(dot));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [ending, type] : types)
      if (extension == ending) return type;
  }
  return "application/octet-stream";
}

StaticFiles::StaticFiles(const std::string& root) {
  std::error_code error;
  root_ = fs::canonical(root, error);
  if (error || !fs::is_directory(root_, error))
    throw std::invalid_argument("--web needs a folder of the page's files, not " + root);
}

FileAnswer StaticFiles::Answer(std::string_view method, std::string_view target) const {
  if (method != "GET" && method != "HEAD") return Refused(405, "only GET and HEAD are allowed");
  const std::string_view path = target.substr(0, target.find_first_of("?#"));
  std::vector<std::string> segments;
  if (!Segments(path, segments)) return Refused(403, "not a file of the page");

  fs::path file = root_;
  for (const std::string& segment : segments) file /= segment;
  std::error_code error;
  if (fs::is_directory(file, error)) file /= "index.html";
  // Symbolic links are followed, but what they lead to must lie inside the folder too.
  const fs::path real = fs::canonical(file, error);
  if (error) return Refused(404, "not found");
  if (!Inside(root_, real)) return Refused(403, "not a file of the page");
  if (!fs::is_regular_file(real, error)) return Refused(404, "not found");
  const std::uintmax_t size = fs::file_size(real, error);
  if (error || size > kMaxFileBytes) return Refused(404, "not found");

  std::ifstream in(real, std::ios::binary);
  std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) return Refused(404, "not found");
  return FileAnswer{200, std::string(ContentTypeOf(real.filename().string())), std::move(body)};
}

}  // namespace rummy::rank
