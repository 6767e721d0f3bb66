/*
 * Carries the rows of a damaged database file into the new store that a session has open. Salvage
 * lists the new store's tables as targets, reads the damaged file twice, first through SQL and
 * then page by page, and writes both yields in one transaction. Each row passes a check against
 * the index of its table's key, where that index was read whole, and then the type, range and
 * record checks of FaultOf. Rows found by both readings meet at the insert, where the first to
 * arrive stays. Each target gathers its count of kept rows and its dropped rows by fault, which
 * are logged at the end.
 */
#include "QvClient/data/local/salvage.h"

#include <glog/logging.h>
#include <soci/soci.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <set>

#include "QvClient/data/channel/download.h"
#include "QvClient/data/local/database.h"
#include "QvClient/data/local/schema.h"

namespace local_data {
namespace {

using Kind = StoredValue::Kind;

// The longest text, in bytes, that a row may carry; one value beyond it drops the whole row.
constexpr std::size_t kMaxText = 64 * 1024;

// Whole UTF-8 sequences, and no control characters but white space.
bool IsCleanText(std::string_view text) {
  // Each round takes one whole sequence, so `at` rests on a lead byte in well-formed text. The
  // bytes E4 BD A0 give a length of 3, and the next round starts behind them.
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x20 && lead != '\t' && lead != '\n' && lead != '\r') return false;
    if (lead == 0x7F) return false;
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    // The bytes 80 to BF can only continue a sequence, C0 and C1 could only encode ASCII in two
    // bytes, and nothing above F4 is Unicode. The length test must come before the loop below,
    // which would otherwise read past the end of a text that is cut off.
    if ((lead >= 0x80 && lead < 0xC2) || lead > 0xF4 || at + length > text.size()) return false;
    for (std::size_t i = 1; i < length; ++i) {
      if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return false;
    }
    at += length;
  }
  return true;
}

// Answers the end of a sentence, before which FaultOf puts the column's name, as in "TITLE is no
// clean text".
std::optional<std::string> TypeFault(const DeclaredColumn& column, const StoredValue& value) {
  if (value.kind == Kind::kNull) {
    return column.not_null ? std::optional<std::string>("is empty") : std::nullopt;
  }
  // The schema declares its numbers as INT; whatever else it declares, TEXT or VARCHAR(100),
  // counts as text. SQLite does not enforce declared types or lengths, so a readable row may still
  // hold a value of another kind. A real or a blob fails in both sorts of column.
  const bool integer = column.type.starts_with("INT");
  if (integer && value.kind != Kind::kInteger) return "is no integer";
  if (!integer && value.kind != Kind::kText) return "is no text";
  if (value.kind == Kind::kText) {
    // IsCleanText would refuse a NUL too, as a control character; asking first gives it a reason
    // of its own in the log.
    if (value.bytes.find('\0') != std::string::npos) return "holds a NUL byte";
    if (value.bytes.size() > kMaxText || !IsCleanText(value.bytes)) return "is no clean text";
  }
  return std::nullopt;
}

// The value as a read of the store sees it.
std::string TextOf(const StoredValue& value) {
  // The rules of the schema take text, so the integer 42 reaches them as "42" and a null as empty
  // text.
  return value.kind == Kind::kInteger ? std::to_string(value.integer) : value.bytes;
}

// A finished download always names its file.
std::optional<std::string> RecordFault(std::string_view table,
                                       const std::vector<DeclaredColumn>& columns,
                                       const StoredRow& row) {
  if (table != "download") return std::nullopt;
  const auto value = [&](std::string_view name) -> const StoredValue* {
    // The position of the column is also the position of its value, so `row` must be in the order
    // of `columns`. A damaged table may lack a column, and the answer is then null.
    const auto column = std::ranges::find(columns, name, &DeclaredColumn::name);
    return column == columns.end() ? nullptr : &row[column - columns.begin()];
  };
  const StoredValue* state = value("STATE");
  const StoredValue* path = value("LOCAL_PATH");
  // A missing path column, a null path and an empty one all count as no file. A state that is
  // absent or null is no fault here.
  if (state && state->kind == Kind::kInteger &&
      state->integer == static_cast<int>(channel::DownloadTaskState::kFinished) &&
      (!path || path->bytes.empty())) {
    return "it is finished without a file";
  }
  return std::nullopt;
}

std::string Quoted(const std::string& name) {
  return '"' + name + '"';
}

// The first column of each row that the query answers. An SQL error passes to the caller.
std::vector<std::string> Names(soci::session& session, const std::string& sql) {
  std::vector<std::string> names;
  std::string name;
  soci::statement statement(session);
  statement.exchange(soci::into(name));
  Prepare(statement, sql);
  // execute(true) already fetches the first row, so the loop uses that one before it calls
  // fetch().
  for (bool more = statement.execute(true); more; more = statement.fetch()) names.push_back(name);
  return names;
}

std::vector<DeclaredColumn> ColumnsOf(soci::session& session, const std::string& table,
                                      const std::string& schema) {
  std::vector<DeclaredColumn> columns;
  std::string name, type;
  int not_null = 0;
  int key = 0;
  soci::statement statement(session);
  statement.exchange(soci::into(name));
  statement.exchange(soci::into(type));
  statement.exchange(soci::into(not_null));
  statement.exchange(soci::into(key));
  Prepare(statement, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('" + table +
                         "', '" + schema + "')");
  for (bool more = statement.execute(true); more; more = statement.fetch()) {
    columns.push_back({name, type, not_null != 0, key});
  }
  return columns;
}

std::string FromHex(std::string_view hex) {
  std::string bytes;
  // Two digits make a byte, so "4142" gives "AB"; an odd digit at the end is left out.
  for (std::size_t at = 0; at + 1 < hex.size(); at += 2) {
    unsigned byte = 0;
    std::from_chars(hex.data() + at, hex.data() + at + 2, byte, 16);
    bytes += static_cast<char>(byte);
  }
  return bytes;
}

// Adds to `rowids` those that one query lists, up to the first row that cannot be read.
void CollectRowids(soci::session& session, const std::string& sql, std::set<std::int64_t>& rowids) {
  // Rowids inserted before an error stay in the set, so a scan that breaks off half-way still
  // contributes what it reached.
  try {
    long long rowid = 0;
    soci::statement statement(session);
    statement.exchange(soci::into(rowid));
    Prepare(statement, sql);
    for (bool more = statement.execute(true); more; more = statement.fetch()) rowids.insert(rowid);
  } catch (const soci::soci_error&) {
    // The rest of this b-tree is lost; another one may still lead to the rows.
  }
}

// The rows of `table` that SQL still reaches, with their values as stored: the table's leaves
// that can be scanned, and those that the key's index still leads to.
StoredRows::Leaf WalkedRows(soci::session& session, const std::string& table,
                            const std::vector<DeclaredColumn>& columns) {
  std::set<std::int64_t> rowids;
  const std::string from = "FROM damaged." + Quoted(table);
  // Without NOT INDEXED, SQLite could answer a query for rowids from an index and leave the
  // table's own b-tree unread. The set then merges both ways of finding a row.
  CollectRowids(session, "SELECT rowid " + from + " NOT INDEXED", rowids);
  for (const std::string& index : Names(
           session, "SELECT name FROM damaged.sqlite_master WHERE type = 'index' AND tbl_name = '" +
                        table + "'")) {
    // An index holds the rowid of each entry, so this scan can name rows whose branch of the
    // table's tree is broken. An index that cannot serve the query raises an error, which costs
    // nothing but this scan.
    CollectRowids(session, "SELECT rowid " + from + " INDEXED BY " + Quoted(index), rowids);
  }

  // Hex keeps the bytes of a text that holds a NUL.
  std::string select;
  // Each column yields two cells, its type and its hex digits, so column i is found at 2 * i and 2
  // * i + 1 below.
  for (const DeclaredColumn& column : columns) {
    select += (select.empty() ? "" : ", ") +
              ("typeof(" + Quoted(column.name) + "), hex(" + Quoted(column.name) + ")");
  }
  const std::string sql = "SELECT " + select + " " + from + " WHERE rowid = :rowid";
  StoredRows::Leaf rows;
  std::vector<std::string> cells(2 * columns.size());
  // One query for each row confines a damaged page to the rows that need it; a single scan would
  // end at the first error.
  for (const long long rowid : rowids) {
    try {
      soci::statement statement(session);
      for (std::string& cell : cells) statement.exchange(soci::into(cell));
      statement.exchange(soci::use(rowid));
      Prepare(statement, sql);
      // An index may name a rowid that the table no longer has.
      if (!statement.execute(true)) continue;
      StoredRow& row = rows.emplace_back(rowid, StoredRow()).second;
      for (std::size_t i = 0; i < columns.size(); ++i) {
        StoredValue& value = row.emplace_back();
        const std::string& type = cells[2 * i];
        const std::string bytes = FromHex(cells[2 * i + 1]);
        if (type == "integer") {
          value.kind = Kind::kInteger;
          // SQLite's hex() turns a number into text first: 42 comes as "3432", which FromHex makes
          // "42" and this parses back to 42.
          std::from_chars(bytes.data(), bytes.data() + bytes.size(), value.integer);
        } else if (type != "null") {
          // Reals and blobs keep their kind so that TypeFault can refuse them. A null takes
          // neither branch and leaves the value as it was constructed.
          value.kind = type == "text" ? Kind::kText : type == "real" ? Kind::kReal : Kind::kBlob;
          value.bytes = bytes;
        }
      }
    } catch (const soci::soci_error&) {
      // This row's page or its overflow cannot be read.
    }
  }
  return rows;
}

// A table of the store, and what is carried into it.
struct Target {
  std::string name;
  // In the order of the new store's schema, which is also how the values of a row read from the
  // pages are matched, by position.
  std::vector<DeclaredColumn> columns;
  // What SQL still reaches, read before anything is written.
  std::vector<DeclaredColumn> walked_columns;
  // Its values follow `walked_columns`, whose order is the damaged table's and may differ from
  // `columns`.
  StoredRows::Leaf walked;
  // The entries of its key's index, where that was read whole.
  std::optional<std::set<std::string>> whole_key_index;
  // Counts rows really inserted; a second copy of a row that is already there adds nothing.
  int kept = 0;
  // By fault, each row once though both SQL and the pages find it.
  std::map<std::string, std::set<std::string>> dropped;
};

// A text that is equal for equal rows, for use in sets. The length before the bytes keeps
// neighbours apart: "ab" and "c" end in 2:ab and 1:c, "a" and "bc" in 1:a and 2:bc.
std::string Identity(const StoredRow& row) {
  std::string identity;
  for (const StoredValue& value : row) {
    identity += std::to_string(static_cast<int>(value.kind)) + ':' + std::to_string(value.integer) +
                ':' + std::to_string(value.bytes.size()) + ':' + value.bytes;
  }
  return identity;
}

void Keep(soci::session& session, Target& target, const std::vector<DeclaredColumn>& columns,
          const StoredRow& row) {
  // Must come first, because FaultOf compares no further than the shorter of the two lists and the
  // insert below pairs names with values by position.
  if (row.size() != columns.size()) {
    target.dropped["it has " + std::to_string(row.size()) + " columns"].insert(Identity(row));
    return;
  }
  if (const auto fault = FaultOf(target.name, columns, row)) {
    target.dropped[*fault].insert(Identity(row));
    return;
  }
  std::string names, marks;
  for (const DeclaredColumn& column : columns) {
    names += (names.empty() ? "" : ", ") + Quoted(column.name);
    marks += marks.empty() ? "?" : ", ?";
  }
  // The statement keeps references to these elements until it runs, so the vectors get their full
  // size here and must not grow afterwards.
  std::vector<std::string> texts(row.size());
  std::vector<long long> integers(row.size());
  std::vector<soci::indicator> indicators(row.size(), soci::i_ok);
  soci::statement statement(session);
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (row[i].kind == Kind::kInteger) {
      integers[i] = row[i].integer;
      statement.exchange(soci::use(integers[i], indicators[i]));
    } else {
      texts[i] = row[i].bytes;
      if (row[i].kind == Kind::kNull) indicators[i] = soci::i_null;
      statement.exchange(soci::use(texts[i], indicators[i]));
    }
  }
  // OR IGNORE leaves the row that already holds the key, so the order in which rows are offered
  // decides which copy wins. Columns that the damaged table lacks are not named and take their
  // defaults.
  Prepare(statement, "INSERT OR IGNORE INTO main." + Quoted(target.name) + " (" + names +
                         ") VALUES (" + marks + ")");
  // A failure here costs this one row. Preparing stays outside the block, so an error there leaves
  // Keep and ends the whole transaction in Salvage.
  try {
    statement.execute(true);
    target.kept += statement.get_affected_rows() > 0 ? 1 : 0;
  } catch (const soci::soci_error&) {
    target.dropped["it cannot be written"].insert(Identity(row));
  }
}

// The entry that the index of the table's key holds for `row`: the key's values, then the rowid.
std::string KeyEntryOf(const std::vector<DeclaredColumn>& columns, std::int64_t rowid,
                       const StoredRow& row) {
  std::vector<std::pair<int, const StoredValue*>> key;
  for (std::size_t i = 0; i < columns.size() && i < row.size(); ++i) {
    if (columns[i].key > 0) key.emplace_back(columns[i].key, &row[i]);
  }
  // Sorted by place in the key, since the columns may stand in another order in the table. A
  // download with rowid 7 gives its UID, EPISODE_ID, QUALITY and then 7.
  std::ranges::sort(key);
  StoredRow entry;
  for (const auto& [place, value] : key) entry.push_back(*value);
  entry.push_back({.kind = Kind::kInteger, .integer = rowid});
  return Identity(entry);
}

// Keeps a row unless the table's whole key index leaves it out: then its key or its rowid was
// changed, or it is a row of another table.
void KeepKeyed(soci::session& session, Target& target, const std::vector<DeclaredColumn>& columns,
               std::int64_t rowid, const StoredRow& row) {
  // The lookup needs a complete row; one of another length goes on to Keep, which drops it with
  // its number of columns as the reason. Without a whole index nothing can be concluded from a
  // missing entry, so the check is skipped.
  if (target.whole_key_index && row.size() == columns.size() &&
      !target.whole_key_index->contains(KeyEntryOf(columns, rowid, row))) {
    target.dropped["its key's index does not hold it"].insert(Identity(row));
    return;
  }
  Keep(session, target, columns, row);
}

// A stray leaf goes to the one table of the schema with as many columns; of two such, to the one
// whose key's index names most of its rows, whether that index was reached from the schema or is
// itself a stray. A leaf that none names belongs to no known table: any guess could give one
// table another's rows.
Target* OwnerOfStray(std::vector<Target>& targets,
                     const std::map<std::string, std::set<std::string>>& key_entries,
                     const std::set<std::string>& stray_entries, const StoredRows::Leaf& leaf) {
  std::vector<Target*> candidates;
  for (Target& target : targets) {
    // The first row speaks for the leaf, which must therefore not be empty.
    if (target.columns.size() == leaf.front().second.size()) candidates.push_back(&target);
  }
  // The column count alone decides here; KeepKeyed still holds each row against the table's key
  // index if that is whole.
  if (candidates.size() == 1) return candidates.front();
  Target* owner = nullptr;
  std::size_t most = 0;
  bool tied = false;
  // The tables play_history and play_info have the same columns, so their leaves can be told apart
  // just by their keys: an entry of the first has UID, SEASON_ID and rowid, one of the second has
  // EPISODE_ID as well.
  for (Target* target : candidates) {
    const auto entries = key_entries.find(target->name);
    const auto named = static_cast<std::size_t>(std::ranges::count_if(leaf, [&](const auto& row) {
      if (row.second.size() != target->columns.size()) return false;
      const std::string entry = KeyEntryOf(target->columns, row.first, row.second);
      return (entries != key_entries.end() && entries->second.contains(entry)) ||
             stray_entries.contains(entry);
    }));
    // Counts of 3 and 5 choose the second table, while 4 and 4 are a tie and choose none. A higher
    // count later clears an earlier tie, even one at zero.
    if (named > most) {
      owner = target;
      most = named;
      tied = false;
    } else if (named == most) {
      tied = true;
    }
  }
  return most > 0 && !tied ? owner : nullptr;
}

// Outside the transaction that writes: a read that fails inside one could fail its commit.
void ReadWalked(soci::session& session, std::vector<Target>& targets) {
  for (Target& target : targets) {
    // One block for each table, so that an unreadable one does not keep the others from being
    // read.
    try {
      for (const DeclaredColumn& column : ColumnsOf(session, target.name, "damaged")) {
        // Takes the damaged table's order but the new store's declaration, so types and NOT NULL
        // are judged by the present schema. A column that the schema no longer has is left out.
        const auto ours = std::ranges::find(target.columns, column.name, &DeclaredColumn::name);
        if (ours != target.columns.end()) target.walked_columns.push_back(*ours);
      }
      if (!target.walked_columns.empty()) {
        target.walked = WalkedRows(session, target.name, target.walked_columns);
      }
    } catch (const soci::soci_error& error) {
      LOG(ERROR) << "Database::Open SQL cannot read " << target.name << ": "
                 << error.get_error_message();
    }
  }
}

std::map<std::string, std::set<std::string>> KeyEntries(const StoredRows& stored) {
  std::map<std::string, std::set<std::string>> key_entries;
  for (const auto& [table, entries] : stored.key_entries) {
    for (const StoredRow& entry : entries) key_entries[table].insert(Identity(entry));
  }
  return key_entries;
}

void SalvagePages(soci::session& session, const StoredRows& stored,
                  const std::map<std::string, std::set<std::string>>& key_entries,
                  std::vector<Target>& targets) {
  // Rows whose table is known go in before the strays, so on an equal key the stray is the one
  // ignored.
  for (Target& target : targets) {
    const auto rows = stored.tables.find(target.name);
    if (rows == stored.tables.end()) continue;
    for (const auto& [rowid, row] : rows->second) {
      KeepKeyed(session, target, target.columns, rowid, row);
    }
  }
  std::set<std::string> stray_entries;
  for (const StoredRow& entry : stored.stray_key_entries) stray_entries.insert(Identity(entry));
  int unplaced = 0;
  for (const StoredRows::Leaf& leaf : stored.strays) {
    if (Target* owner = OwnerOfStray(targets, key_entries, stray_entries, leaf)) {
      for (const auto& [rowid, row] : leaf) {
        KeepKeyed(session, *owner, owner->columns, rowid, row);
      }
    } else {
      // Rows without an owner are counted for the log and not stored.
      unplaced += static_cast<int>(leaf.size());
    }
  }
  if (unplaced > 0) {
    LOG(WARNING) << "Database::Open dropped " << unplaced
                 << " rows of leaves that belong to no one damaged table";
  }
  if (stored.unreadable > 0) {
    LOG(WARNING) << "Database::Open " << stored.unreadable << " cells could not be read";
  }
}

}  // namespace

std::optional<std::string> FaultOf(std::string_view table,
                                   const std::vector<DeclaredColumn>& columns,
                                   const StoredRow& row) {
  for (std::size_t i = 0; i < columns.size() && i < row.size(); ++i) {
    // The first fault found is the one reported. The type comes before the rule, so a rule sees a
    // value of the declared kind or, for a null, empty text; a rule that refuses empty text thus
    // refuses a null as well.
    if (auto fault = TypeFault(columns[i], row[i])) return columns[i].name + " " + *fault;
    const Rule rule = RuleOf(table, columns[i].name);
    if (rule && !rule(TextOf(row[i]))) return columns[i].name + " is out of its range";
  }
  return RecordFault(table, columns, row);
}

void Salvage(soci::session& session, const std::string& aside) {
  std::vector<Target> targets;
  // The new store must already have its tables: they decide what is looked for in the damaged
  // file.
  for (const std::string& table :
       Names(session, "SELECT name FROM main.sqlite_master WHERE type = 'table'")) {
    targets.push_back({table, ColumnsOf(session, table, "main")});
  }

  const std::string uri = ReadOnlyUri(aside);
  try {
    soci::statement attach(session);
    attach.exchange(soci::use(uri));
    Prepare(attach, "ATTACH DATABASE :uri AS damaged");
    attach.execute(true);
    // Copies the rows into memory, so the file can be detached before anything is written.
    ReadWalked(session, targets);
    session << "DETACH DATABASE damaged";
  } catch (const soci::soci_error& error) {
    LOG(ERROR) << "Database::Open SQL reads nothing more of " << aside << ": "
               << error.get_error_message();
  }
  // Reads the file without the attached database, and so runs even when the SQL part above failed.
  const StoredRows stored = ReadStoredRows(aside);
  const std::map<std::string, std::set<std::string>> key_entries = KeyEntries(stored);
  for (Target& target : targets) {
    if (std::ranges::find(stored.whole_key_indexes, target.name) !=
        stored.whole_key_indexes.end()) {
      // A whole index without entries becomes an empty set, which refuses each complete row of the
      // table. That differs from no set at all, which turns the check off.
      target.whole_key_index =
          key_entries.contains(target.name) ? key_entries.at(target.name) : std::set<std::string>();
    }
  }
  try {
    // Leaving this block before commit() rolls back the rows of all targets together.
    soci::transaction transaction(session);
    for (Target& target : targets) {
      // What SQL reached goes in first, so its copy of a row prevails over the one from the pages.
      for (const auto& [rowid, row] : target.walked) {
        KeepKeyed(session, target, target.walked_columns, rowid, row);
      }
    }
    SalvagePages(session, stored, key_entries, targets);
    transaction.commit();
  } catch (const soci::soci_error& error) {
    LOG(ERROR) << "Database::Open cannot keep what " << aside
               << " holds: " << error.get_error_message();
  }
  for (const Target& target : targets) {
    LOG(WARNING) << "Database::Open kept " << target.kept << " rows of " << target.name;
    for (const auto& [fault, rows] : target.dropped) {
      LOG(WARNING) << "Database::Open dropped " << rows.size() << " rows of " << target.name << ": "
                   << fault;
    }
  }
}

std::string ReadOnlyUri(const std::string& path, bool immutable) {
  std::string uri = "file:";
  for (const char c : path) {
    // In a URI a percent sign starts an escape, a question mark the parameters and a hash the
    // fragment. The path "a#1.db" becomes "file:a%231.db?mode=ro"; other bytes pass unchanged.
    if (c == '%' || c == '?' || c == '#') {
      constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[(c >> 4) & 0xF];
      uri += kHex[c & 0xF];
    } else {
      uri += c;
    }
  }
  return uri + (immutable ? "?mode=ro&immutable=1" : "?mode=ro");
}

}  // namespace local_data
