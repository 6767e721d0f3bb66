#include <algorithm>

#include "platform/os/file.h"
#include "utility/file_system.h"
#include "utility/string.h"

namespace utility::fs {
namespace {

// Cuts the first line, and its break, off `text`.
std::string_view TakeLine(std::string_view& text) {
  const std::string_view line = text.substr(0, text.find_first_of("\r\n"));
  text.remove_prefix(line.size());
  const std::size_t break_size = text.starts_with("\r\n") || text.starts_with("\n\r") ? 2 : 1;
  text.remove_prefix(std::min(break_size, text.size()));
  return line;
}

// A comma separates fields when an even number of quotes follows it.
std::vector<std::string> SplitFields(std::string_view line) {
  if (line.empty()) return {};
  std::vector<std::string> fields(1);
  auto quotes_ahead = std::ranges::count(line, '"');
  for (const char c : line) {
    if (c == '"') --quotes_ahead;
    if (c == ',' && quotes_ahead % 2 == 0) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

}  // namespace

CsvTable FileSystem::read_csv_file(const WString& path) {
  const std::string content = os::ReadWholeFile(string::ws2s(path)).value_or("");
  CsvTable table;
  for (std::string_view rest = content; !rest.empty();) {
    table.push_back(SplitFields(TakeLine(rest)));
  }
  return table;
}

}  // namespace utility::fs
