#include "QvClient/data/local/stored_pages.h"

#include <array>
#include <optional>
#include <set>
#include <string_view>

#include "platform/os/file.h"

namespace local_data {
namespace {

constexpr std::string_view kMagic{"SQLite format 3\0", 16};
constexpr std::size_t kFileHeader = 100;
constexpr std::uint32_t kDefaultPageSize = 4096;
constexpr std::uint8_t kIndexInterior = 0x02;
constexpr std::uint8_t kTableInterior = 0x05;
constexpr std::uint8_t kIndexLeaf = 0x0A;
constexpr std::uint8_t kTableLeaf = 0x0D;
constexpr std::string_view kKeyIndexPrefix = "sqlite_autoindex_";
constexpr std::uint32_t kSchemaRoot = 1;
constexpr int kMaxDepth = 20;  // Far deeper than any tree of a store this size.

constexpr std::uint32_t kWalMagic = 0x377f0682;  // The low bit says the checksums are big-endian.
constexpr std::size_t kWalHeader = 32;
constexpr std::size_t kFrameHeader = 24;

std::uint32_t Big(std::string_view bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = 0; i < width; ++i) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

// A varint of one to nine bytes; nothing where it runs past `end`.
std::optional<std::uint64_t> Varint(std::string_view bytes, std::size_t& at, std::size_t end) {
  std::uint64_t value = 0;
  for (int i = 0; i < 9; ++i) {
    if (at >= end) return std::nullopt;
    const auto byte = static_cast<std::uint8_t>(bytes[at++]);
    if (i == 8) return (value << 8) | byte;
    value = (value << 7) | (byte & 0x7F);
    if (!(byte & 0x80)) return value;
  }
  return value;
}

// The checksum of the log, which runs on from frame to frame.
struct WalChecksum {
  void Add(std::string_view bytes, bool big_endian) {
    for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8) {
      const auto word = [&](std::size_t offset) {
        const std::uint32_t value = Big(bytes, offset, 4);
        return big_endian ? value : __builtin_bswap32(value);
      };
      first += word(at) + second;
      second += word(at + 4) + first;
    }
  }
  bool Is(std::string_view bytes, std::size_t at) const {
    return Big(bytes, at, 4) == first && Big(bytes, at + 4, 4) == second;
  }

  std::uint32_t first = 0;
  std::uint32_t second = 0;
};

class PageFile {
 public:
  PageFile(std::string content, const std::string& log) : content_(std::move(content)) {
    const std::string_view bytes = content_;
    if (bytes.size() >= kFileHeader && bytes.starts_with(kMagic)) {
      const std::uint32_t size = Big(bytes, 16, 2) == 1 ? 65536 : Big(bytes, 16, 2);
      if (size >= 512 && size <= 65536 && (size & (size - 1)) == 0) page_size_ = size;
      reserved_ = static_cast<std::uint8_t>(bytes[20]);
      free_trunk_ = Big(bytes, 32, 4);
    }
    ReadLog(log);
  }

  std::uint32_t page_count() const {
    std::uint32_t count = static_cast<std::uint32_t>(content_.size() / page_size_);
    if (!log_pages_.empty()) count = std::max(count, log_pages_.rbegin()->first);
    return count;
  }
  std::size_t usable() const { return page_size_ - reserved_; }

  // The latest committed copy of a page; nothing when the file does not reach it.
  std::optional<std::string_view> Page(std::uint32_t number) const {
    if (number == 0) return std::nullopt;
    if (const auto logged = log_pages_.find(number); logged != log_pages_.end()) {
      return logged->second;
    }
    const std::size_t offset = std::size_t{number - 1} * page_size_;
    if (offset + page_size_ > content_.size()) return std::nullopt;
    return std::string_view(content_).substr(offset, page_size_);
  }

  // The pages that the free list names, as far as it can be followed.
  std::set<std::uint32_t> FreePages() const {
    std::set<std::uint32_t> pages;
    for (std::uint32_t trunk = free_trunk_; trunk != 0 && !pages.contains(trunk);) {
      const auto page = Page(trunk);
      if (!page) break;
      pages.insert(trunk);
      const std::uint32_t count = Big(*page, 4, 4);
      for (std::uint32_t i = 0; i < count && 8 + 4 * (i + 1) <= usable(); ++i) {
        pages.insert(Big(*page, 8 + 4 * i, 4));
      }
      trunk = Big(*page, 0, 4);
    }
    return pages;
  }

 private:
  // Only frames up to the last commit count, and only while the salts and the checksums hold.
  void ReadLog(const std::string& log_content) {
    log_ = log_content;
    const std::string_view log = log_;
    if (log.size() < kWalHeader || (Big(log, 0, 4) & ~1U) != kWalMagic) return;
    const bool big_endian = Big(log, 0, 4) & 1;
    const std::uint32_t size = Big(log, 8, 4);
    if (size != page_size_) return;
    WalChecksum checksum;
    checksum.Add(log.substr(0, 24), big_endian);
    if (!checksum.Is(log, 24)) return;
    std::map<std::uint32_t, std::string_view> pending;
    for (std::size_t at = kWalHeader; at + kFrameHeader + size <= log.size();
         at += kFrameHeader + size) {
      if (log.substr(at + 8, 8) != log.substr(16, 8)) break;
      checksum.Add(log.substr(at, 8), big_endian);
      checksum.Add(log.substr(at + kFrameHeader, size), big_endian);
      if (!checksum.Is(log, at + 16)) break;
      pending[Big(log, at, 4)] = log.substr(at + kFrameHeader, size);
      if (Big(log, at + 4, 4) != 0) {  // A commit.
        pending.merge(log_pages_);
        log_pages_ = std::move(pending);
        pending.clear();
      }
    }
  }

  std::string content_;
  std::string log_;
  std::uint32_t page_size_ = kDefaultPageSize;
  std::uint8_t reserved_ = 0;
  std::uint32_t free_trunk_ = 0;
  std::map<std::uint32_t, std::string_view> log_pages_;
};

// Decodes a record; nothing where its header or a value runs past its end.
std::optional<StoredRow> Record(std::string_view payload) {
  std::size_t at = 0;
  const auto header = Varint(payload, at, payload.size());
  if (!header || *header > payload.size() || *header < at) return std::nullopt;
  std::vector<std::uint64_t> types;
  while (at < *header) {
    const auto type = Varint(payload, at, *header);
    if (!type) return std::nullopt;
    types.push_back(*type);
  }
  std::size_t data = *header;
  StoredRow row;
  for (const std::uint64_t type : types) {
    constexpr std::array<std::size_t, 7> kIntegerWidth = {0, 1, 2, 3, 4, 6, 8};
    StoredValue& value = row.emplace_back();
    if (type == 0) continue;
    if (type <= 7) {
      const std::size_t width = type == 7 ? 8 : kIntegerWidth[type];
      if (data + width > payload.size()) return std::nullopt;
      std::uint64_t bits = 0;
      for (std::size_t i = 0; i < width; ++i) {
        bits = (bits << 8) | static_cast<std::uint8_t>(payload[data + i]);
      }
      if (type == 7) {
        value.kind = StoredValue::Kind::kReal;
        value.bytes = payload.substr(data, width);
      } else {
        const int unused = 64 - 8 * static_cast<int>(width);
        value.kind = StoredValue::Kind::kInteger;
        value.integer = static_cast<std::int64_t>(bits << unused) >> unused;  // Sign-extended.
      }
      data += width;
    } else if (type == 8 || type == 9) {
      value.kind = StoredValue::Kind::kInteger;
      value.integer = type == 9 ? 1 : 0;
    } else if (type >= 12) {
      const std::size_t length = (type - 12) / 2;
      if (length > payload.size() - data) return std::nullopt;
      value.kind = type % 2 ? StoredValue::Kind::kText : StoredValue::Kind::kBlob;
      value.bytes = payload.substr(data, length);
      data += length;
    } else {
      return std::nullopt;  // 10 and 11 are reserved.
    }
  }
  return row;
}

class Reader {
 public:
  explicit Reader(const PageFile& file) : file_(file) {}

  using Rows = std::vector<std::pair<std::int64_t, StoredRow>>;

  // The rows of the leaf at `number`, with their rowids; nothing when it is no table leaf or a cell
  // pointer leaves it.
  std::optional<Rows> Leaf(std::uint32_t number) {
    const auto page = file_.Page(number);
    const std::size_t header = number == 1 ? kFileHeader : 0;
    if (!page || static_cast<std::uint8_t>((*page)[header]) != kTableLeaf) return std::nullopt;
    const auto cells = CellOffsets(*page, header, 8);
    if (!cells) return std::nullopt;
    Rows rows;
    for (const std::size_t cell : *cells) {
      std::int64_t rowid = 0;
      if (auto row = Cell(*page, cell, &rowid)) {
        rows.emplace_back(rowid, std::move(*row));
      } else {
        ++unreadable_;
      }
    }
    return rows;
  }

  // The entries of every readable page of the index below `root`; false when a page or an entry
  // on the way was lost.
  bool IndexEntries(std::uint32_t root, std::vector<StoredRow>& entries, int depth = 0) {
    if (depth > kMaxDepth || !reached_.insert(root).second) return false;
    const auto page = file_.Page(root);
    if (!page || root == 1) return false;
    const auto type = static_cast<std::uint8_t>((*page)[0]);
    const bool interior = type == kIndexInterior;
    if (!interior && type != kIndexLeaf) return false;
    const auto cells = CellOffsets(*page, 0, interior ? 12 : 8);
    if (!cells) return false;
    bool whole = true;
    for (const std::size_t cell : *cells) {
      if (interior) whole = IndexEntries(Big(*page, cell, 4), entries, depth + 1) && whole;
      if (auto entry = Cell(*page, interior ? cell + 4 : cell, nullptr)) {
        entries.push_back(std::move(*entry));
      } else {
        whole = false;
      }
    }
    if (interior) whole = IndexEntries(Big(*page, 8, 4), entries, depth + 1) && whole;
    return whole;
  }

  bool IsIndexPage(std::uint32_t number) const {
    const auto page = file_.Page(number);
    if (!page || number == 1) return false;
    const auto type = static_cast<std::uint8_t>((*page)[0]);
    return type == kIndexLeaf || type == kIndexInterior;
  }

  // Collects the leaves below `root` into `leaves`; false when a page on the way was lost.
  bool Walk(std::uint32_t root, std::vector<std::uint32_t>& leaves, int depth = 0) {
    if (depth > kMaxDepth || !reached_.insert(root).second) return false;
    const auto page = file_.Page(root);
    const std::size_t header = root == 1 ? kFileHeader : 0;
    if (!page) return false;
    const auto type = static_cast<std::uint8_t>((*page)[header]);
    if (type == kTableLeaf) {
      leaves.push_back(root);
      return true;
    }
    if (type != kTableInterior) return false;
    const auto cells = CellOffsets(*page, header, 12);
    if (!cells) return false;
    bool whole = true;
    for (const std::size_t cell : *cells) {
      whole = Walk(Big(*page, cell, 4), leaves, depth + 1) && whole;
    }
    return Walk(Big(*page, header + 8, 4), leaves, depth + 1) && whole;
  }

  bool IsReached(std::uint32_t page) const { return reached_.contains(page); }
  int unreadable() const { return unreadable_; }

 private:
  std::optional<std::vector<std::size_t>> CellOffsets(std::string_view page, std::size_t header,
                                                      std::size_t header_size) const {
    const std::size_t count = Big(page, header + 3, 2);
    const std::size_t pointers = header + header_size;
    if (pointers + 2 * count > file_.usable()) return std::nullopt;
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t offset = Big(page, pointers + 2 * i, 2);
      if (offset < pointers + 2 * count || offset >= file_.usable()) return std::nullopt;
      offsets.push_back(offset);
    }
    return offsets;
  }

  // A cell: its payload's size, a table leaf's rowid, the payload's first part and where the rest
  // lies. Index cells have no rowid, and keep less of their payload on the page.
  std::optional<StoredRow> Cell(std::string_view page, std::size_t at, std::int64_t* rowid) const {
    const std::size_t usable = file_.usable();
    const auto size = Varint(page, at, usable);
    if (!size) return std::nullopt;
    if (rowid) {
      const auto key = Varint(page, at, usable);
      if (!key) return std::nullopt;
      *rowid = static_cast<std::int64_t>(*key);
    }
    const std::size_t most_local = rowid ? usable - 35 : (usable - 12) * 64 / 255 - 23;
    std::size_t local = *size;
    if (*size > most_local) {
      const std::size_t least = (usable - 12) * 32 / 255 - 23;
      local = least + (*size - least) % (usable - 4);
      if (local > most_local) local = least;
    }
    if (at + local + (local < *size ? 4 : 0) > usable) return std::nullopt;
    std::string payload(page.substr(at, local));
    if (local < *size && !Overflow(Big(page, at + local, 4), *size, payload)) return std::nullopt;
    return Record(payload);
  }

  bool Overflow(std::uint32_t next, std::size_t size, std::string& payload) const {
    std::set<std::uint32_t> seen;
    while (payload.size() < size) {
      const auto page = file_.Page(next);
      if (!page || !seen.insert(next).second) return false;
      const std::size_t take = std::min(size - payload.size(), file_.usable() - 4);
      payload.append(page->substr(4, take));
      next = Big(*page, 0, 4);
    }
    return true;
  }

  const PageFile& file_;
  std::set<std::uint32_t> reached_;
  int unreadable_ = 0;
};

std::string ReadOrEmpty(const std::string& path) {
  return os::ReadWholeFile(path).value_or("");
}

}  // namespace

StoredRows ReadStoredRows(const std::string& path) {
  const PageFile file(ReadOrEmpty(path), ReadOrEmpty(path + "-wal"));
  Reader reader(file);
  StoredRows result;

  // The schema's rows: type, name, table name, root page, SQL.
  std::vector<std::uint32_t> schema_leaves;
  reader.Walk(kSchemaRoot, schema_leaves);
  std::map<std::string, std::uint32_t> roots;
  std::map<std::string, std::uint32_t> key_roots;
  for (const std::uint32_t leaf : schema_leaves) {
    for (const auto& [rowid, row] : reader.Leaf(leaf).value_or(Reader::Rows{})) {
      if (row.size() != 5 || row[3].kind != StoredValue::Kind::kInteger) continue;
      const auto root = static_cast<std::uint32_t>(row[3].integer);
      if (row[0].bytes == "table") roots[row[1].bytes] = root;
      if (row[0].bytes == "index" && row[1].bytes.starts_with(kKeyIndexPrefix)) {
        key_roots[row[2].bytes] = root;
      }
    }
  }

  for (const auto& [table, root] : roots) {
    std::vector<std::uint32_t> leaves;
    if (!reader.Walk(root, leaves)) result.damaged.push_back(table);
    StoredRows::Leaf& rows = result.tables[table];
    for (const std::uint32_t leaf : leaves) {
      for (auto& row : reader.Leaf(leaf).value_or(Reader::Rows{})) rows.push_back(std::move(row));
    }
  }
  for (const auto& [table, root] : key_roots) {
    if (reader.IndexEntries(root, result.key_entries[table])) {
      result.whole_key_indexes.push_back(table);
    }
  }

  const std::set<std::uint32_t> free = file.FreePages();
  for (std::uint32_t page = 2; page <= file.page_count(); ++page) {
    if (reader.IsReached(page) || free.contains(page)) continue;
    if (auto leaf = reader.Leaf(page); leaf && !leaf->empty()) {
      result.strays.push_back(std::move(*leaf));
    } else if (reader.IsIndexPage(page)) {
      reader.IndexEntries(page, result.stray_key_entries);
    }
  }
  result.unreadable = reader.unreadable();
  return result;
}

}  // namespace local_data
