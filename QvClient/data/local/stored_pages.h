#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace local_data {

// One value of a row as the file holds it.
struct StoredValue {
  enum class Kind { kNull, kInteger, kReal, kText, kBlob };

  Kind kind = Kind::kNull;
  std::int64_t integer = 0;  // For kInteger.
  std::string bytes;         // For kText and kBlob.
};
using StoredRow = std::vector<StoredValue>;

// What the table leaves of a damaged database file hold.
struct StoredRows {
  // Rows with their rowids.
  using Leaf = std::vector<std::pair<std::int64_t, StoredRow>>;
  // By table name: the rows of the leaves that the table's b-tree still leads to.
  std::map<std::string, Leaf> tables;
  // Tables whose b-tree lost a page, or whose root the schema no longer names. Their other leaves
  // are among the strays.
  std::vector<std::string> damaged;
  // Intact leaves that no b-tree leads to and no free list names: the rows of each, with their
  // rowids. The rows of one leaf belong to one table.
  std::vector<Leaf> strays;
  // By table name: the entries of the index that SQLite made for its key, each the key's values
  // and the rowid. Tells tables of the same columns apart.
  std::map<std::string, std::vector<StoredRow>> key_entries;
  // The tables whose key's index was read whole: a row of theirs that it does not name is none.
  std::vector<std::string> whole_key_indexes;
  // The entries of index pages that no b-tree leads to, whoever's they are: a table's own are
  // the ones that hold its key's values and a rowid of its rows.
  std::vector<StoredRow> stray_key_entries;
  // Cells that could not be read: a pointer, a record or an overflow page outside the file.
  int unreadable = 0;
};

// Reads the rows of every intact table leaf of a database file, and of the committed frames of its
// log, straight from SQLite's file format: SQL reaches only the rows that its b-trees still lead
// to. Reads the files alone; writes nothing. Any thread.
StoredRows ReadStoredRows(const std::string& path);

}  // namespace local_data
