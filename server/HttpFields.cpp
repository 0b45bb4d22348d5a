/*
 * Reads and writes HTTP header values for conditional, partial and compressed answers, in
 * functions that keep no state. The list headers go through AnyItem, which cuts a value at its
 * commas and hands over trimmed items until its callback returns true. A range comes out as an
 * offset and a length already cut to the file's size. Digits reads the fixed-width numbers of
 * dates, Number the byte positions of any width.
 */
#include "server/HttpFields.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <ctime>

namespace rummy::rank {
namespace {

// Indexed by tm_wday (0 is Sunday) and tm_mon (0 is January). The names stay English, where
// strftime would follow the locale.
constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The end check refuses a tail as in "12x". from_chars reports a number past 64 bits as an error
// instead of wrapping it, and takes no minus sign for an unsigned type.
bool Number(std::string_view text, uint64_t& value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

bool Digits(std::string_view text, size_t count, int& value) {
  if (text.size() != count) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

// Calls `each` with every item of a comma-separated list, trimmed; stops when it returns true.
template <typename Each>
bool AnyItem(std::string_view list, Each each) {
  // Without a further comma, substr(0, npos) takes the rest. Empty items, as in "gzip,,br", are
  // skipped.
  while (!list.empty()) {
    const size_t comma = list.find(',');
    if (const std::string_view item = Trim(list.substr(0, comma)); !item.empty() && each(item)) return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The cast is needed because tolower is undefined for negative values, which a char above 127
  // may be.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string HttpDate(int64_t seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm t{};
  // gmtime_r fills the local tm, so threads do not share gmtime's static buffer.
  gmtime_r(&time, &t);
  char text[32];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[t.tm_wday], t.tm_mday,
                kMonths[t.tm_mon], t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}

bool ParseHttpDate(std::string_view text, int64_t& seconds) {
  // "Sun, 06 Nov 1994 08:49:37 GMT": fixed positions.
  if (text.size() != 29 || text.substr(3, 2) != ", " || text.substr(25) != " GMT" || text[7] != ' ' ||
      text[11] != ' ' || text[16] != ' ' || text[19] != ':' || text[22] != ':')
    return false;
  std::tm t{};
  int year = 0, month = -1;
  for (int m = 0; m < 12; ++m)
    if (text.substr(8, 3) == kMonths[m]) month = m;
  if (month < 0 || !Digits(text.substr(5, 2), 2, t.tm_mday) || !Digits(text.substr(12, 4), 4, year) ||
      !Digits(text.substr(17, 2), 2, t.tm_hour) || !Digits(text.substr(20, 2), 2, t.tm_min) ||
      !Digits(text.substr(23, 2), 2, t.tm_sec))
    return false;
  // Second 60 passes for leap seconds; timegm carries it into the next minute.
  if (t.tm_mday < 1 || t.tm_mday > 31 || t.tm_hour > 23 || t.tm_min > 59 || t.tm_sec > 60) return false;
  t.tm_mon = month;
  t.tm_year = year - 1900;
  seconds = static_cast<int64_t>(timegm(&t));
  return true;
}

bool EntityTagListMatches(std::string_view list, std::string_view etag) {
  const auto opaque = [](std::string_view tag) { return tag.starts_with("W/") ? tag.substr(2) : tag; };
  return AnyItem(list, [&](std::string_view item) { return item == "*" || opaque(item) == opaque(etag); });
}

ByteRange ParseRange(std::string_view value, uint64_t size) {
  value = Trim(value);
  if (!value.starts_with("bytes=")) return {};
  const std::string_view bounds = Trim(value.substr(6));
  const size_t dash = bounds.find('-');
  if (dash == std::string_view::npos || bounds.find(',') != std::string_view::npos) return {};
  const std::string_view from = Trim(bounds.substr(0, dash)), to = Trim(bounds.substr(dash + 1));
  uint64_t first = 0, last = 0;
  if (from.empty()) {  // the last `to` bytes
    if (!Number(to, last)) return {};
    if (last == 0 || size == 0) return ByteRange{ByteRange::Kind::Unsatisfiable};
    const uint64_t length = std::min(last, size);
    // "bytes=-100" gives 100 bytes from 150 in a 250-byte file, and all 40 bytes from 0 in a
    // 40-byte one.
    return ByteRange{ByteRange::Kind::Part, size - length, length};
  }
  if (!Number(from, first) || (!to.empty() && (!Number(to, last) || last < first))) return {};
  // This also catches an empty file, so size - 1 below cannot wrap. "bytes=100-999" of 250 bytes
  // ends at 249, a length of 150.
  if (first >= size) return ByteRange{ByteRange::Kind::Unsatisfiable};
  if (to.empty() || last >= size) last = size - 1;
  return ByteRange{ByteRange::Kind::Part, first, last - first + 1};
}

bool AcceptsCoding(std::string_view acceptEncoding, std::string_view coding) {
  // An item naming the coding outranks "*" in either order: "gzip;q=0, *" refuses gzip but takes
  // br.
  std::optional<bool> named, star;
  AnyItem(acceptEncoding, [&](std::string_view item) {
    const size_t semicolon = item.find(';');
    const std::string_view name = Trim(item.substr(0, semicolon));
    bool weighted = true;
    if (semicolon != std::string_view::npos) {
      const std::string_view parameter = Trim(item.substr(semicolon + 1));
      // "q=0", "q=0.0", "q=0.000": refused; any other weight takes it.
      if (parameter.size() >= 3 && (parameter[0] == 'q' || parameter[0] == 'Q') && parameter[1] == '=')
        weighted = parameter.substr(2).find_first_not_of("0.") != std::string_view::npos;
    }
    if (EqualsIgnoringCase(name, coding)) named = weighted;
    if (name == "*") star = weighted;
    // Returning false makes AnyItem visit the whole list, as a later item may still name the
    // coding.
    return false;
  });
  return named.value_or(star.value_or(false));
}

}  // namespace rummy::rank
