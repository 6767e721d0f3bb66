#include "QvClient/data/local/database.h"

#include <glog/logging.h>
#include <soci/soci.h>
#include <soci/sqlite3/soci-sqlite3.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <set>

#include "QvClient/data/local/schema.h"
#include "platform/base/clock.h"
#include "platform/os/fault_countdown.h"
#include "platform/os/folders.h"

namespace local_data {

std::string LocalNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(nbase::Clock::WallTime());
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  return {text, std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local)};
}
namespace {

namespace fs = std::filesystem;

os::FaultCountdown failing_run;
std::atomic<int> runs{0};

bool FailsNow() {
  ++runs;
  return failing_run.Fires();
}

void Prepare(soci::statement& statement, const std::string& sql, const Values& parameters) {
  for (const std::string& value : parameters) statement.exchange(soci::use(value));
  statement.alloc();
  statement.prepare(sql);
  statement.define_and_bind();
}

std::string Pragma(soci::session& session, const std::string& pragma) {
  return Connection(session).Query("PRAGMA " + pragma, 1, {}).at(0).at(0);
}

void CreateTables(soci::session& session) {
  soci::transaction transaction(session);
  for (const std::string& statement : Schema()) session << statement;
  if (Pragma(session, "user_version") == "0") session << "PRAGMA user_version = " << kSchemaVersion;
  transaction.commit();
}

// Null for a corrupt file. Other errors, such as a lock or a full disk, say nothing against the
// file and are thrown.
std::unique_ptr<soci::session> Connect(const std::string& path) {
  try {
    auto session = std::make_unique<soci::session>(soci::sqlite3, "timeout=2 db=\"" + path + '"');
    if (Pragma(*session, "quick_check(1)") != "ok") return nullptr;
    // Some writes come from the UI thread. With a write-ahead log they need not wait for the disk,
    // and a crash still leaves the file whole.
    Pragma(*session, "journal_mode = WAL");
    *session << "PRAGMA synchronous = NORMAL";
    CreateTables(*session);
    return session;
  } catch (const soci::sqlite3_soci_error& error) {
    const int result = error.result() & 0xFF;  // Without the extended part.
    if (result == SQLITE_CORRUPT || result == SQLITE_NOTADB) return nullptr;
    throw;
  }
}

std::string SetAside(const std::string& path) {
  std::string aside = path + ".corrupt";
  for (int i = 2; fs::exists(aside); ++i) aside = path + ".corrupt" + std::to_string(i);
  // The journals go too, or they would be replayed into the new file.
  for (const char* suffix : {"-wal", "-shm", "-journal", ""}) {
    if (fs::exists(path + suffix)) fs::rename(path + suffix, aside + suffix);
  }
  LOG(ERROR) << "Database::Open corrupt database moved to " << aside;
  return aside;
}

// The damaged file is opened read-only, so that nothing, not even a checkpoint of its log, changes
// what was set aside.
std::string ReadOnlyUri(const std::string& path) {
  std::string uri = "file:";
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[(c >> 4) & 0xF];
      uri += kHex[c & 0xF];
    } else {
      uri += c;
    }
  }
  return uri + "?mode=ro";
}

std::string Quoted(const std::string& name) {
  return '"' + name + '"';
}

// Adds to `rowids` those that one query lists, up to the first row that cannot be read.
void CollectRowids(soci::session& session, const std::string& sql, std::set<std::int64_t>& rowids) {
  try {
    std::int64_t rowid = 0;
    soci::statement statement(session);
    statement.exchange(soci::into(rowid));
    Prepare(statement, sql, {});
    for (bool more = statement.execute(true); more; more = statement.fetch()) rowids.insert(rowid);
  } catch (const soci::soci_error&) {
    // The rest of this b-tree is lost; another one may still lead to the rows.
  }
}

std::vector<std::string> Names(soci::session& session, const std::string& sql) {
  std::vector<std::string> names;
  std::string name;
  soci::statement statement(session);
  statement.exchange(soci::into(name));
  Prepare(statement, sql, {});
  for (bool more = statement.execute(true); more; more = statement.fetch()) names.push_back(name);
  return names;
}

// Copies into the fresh file every row of `table` that the damaged one can still read, one row at
// a time. A leaf of the table that cannot be read hides its rows from a scan, but the key's index
// still leads to the rows on the other leaves. Answers how many rows were kept.
int SalvageTable(soci::session& session, const std::string& table) {
  const std::vector<std::string> kept =
      Names(session, "SELECT d.name FROM pragma_table_info('" + table +
                         "', 'damaged') AS d JOIN pragma_table_info('" + table +
                         "', 'main') AS m ON d.name = m.name");
  if (kept.empty()) return 0;
  std::string columns;
  for (const std::string& column : kept) columns += (columns.empty() ? "" : ", ") + Quoted(column);

  std::set<std::int64_t> rowids;
  const std::string from = "FROM damaged." + Quoted(table);
  CollectRowids(session, "SELECT rowid " + from + " NOT INDEXED", rowids);
  for (const std::string& index : Names(
           session, "SELECT name FROM damaged.sqlite_master WHERE type = 'index' AND tbl_name = '" +
                        table + "'")) {
    CollectRowids(session, "SELECT rowid " + from + " INDEXED BY " + Quoted(index), rowids);
  }

  const std::string copy = "INSERT OR IGNORE INTO main." + Quoted(table) + " (" + columns +
                           ") SELECT " + columns + " " + from + " WHERE rowid = :rowid";
  // Each row is a transaction of its own: a row that cannot be read would fail the commit of a
  // larger one.
  int copied = 0;
  for (std::int64_t rowid : rowids) {
    try {
      soci::statement statement(session);
      statement.exchange(soci::use(rowid));
      Prepare(statement, copy, {});
      statement.execute(true);
      copied += statement.get_affected_rows() > 0 ? 1 : 0;
    } catch (const soci::soci_error&) {
      // This row's page or its overflow cannot be read.
    }
  }
  return copied;
}

void Salvage(soci::session& session, const std::string& aside) {
  const std::string uri = ReadOnlyUri(aside);
  try {
    Connection(session).Execute("ATTACH DATABASE ? AS damaged", {uri});
  } catch (const soci::soci_error& error) {
    LOG(ERROR) << "Database::Open nothing can be read from " << aside << ": "
               << error.get_error_message();
    return;
  }
  for (const std::string& table :
       Names(session, "SELECT name FROM main.sqlite_master WHERE type = 'table'")) {
    try {
      LOG(WARNING) << "Database::Open kept " << SalvageTable(session, table) << " rows of "
                   << table;
    } catch (const soci::soci_error& error) {
      LOG(ERROR) << "Database::Open cannot read " << table << ": " << error.get_error_message();
    }
  }
  try {
    session << "DETACH DATABASE damaged";
  } catch (const soci::soci_error& error) {
    LOG(ERROR) << "Database::Open cannot let go of " << aside << ": " << error.get_error_message();
  }
}

}  // namespace

void Connection::Execute(const std::string& sql, const Values& parameters) {
  soci::statement statement(session_);
  Prepare(statement, sql, parameters);
  statement.execute(true);
}

std::vector<Values> Connection::Query(const std::string& sql, std::size_t columns,
                                      const Values& parameters) {
  Values row(columns);
  std::vector<soci::indicator> indicators(columns);
  soci::statement statement(session_);
  for (std::size_t i = 0; i < columns; ++i) statement.exchange(soci::into(row[i], indicators[i]));
  Prepare(statement, sql, parameters);

  std::vector<Values> rows;
  for (bool more = statement.execute(true); more; more = statement.fetch()) {
    for (std::size_t i = 0; i < columns; ++i) {
      if (indicators[i] == soci::i_null) row[i].clear();
    }
    rows.push_back(row);
  }
  return rows;
}

Database::Database() = default;
Database::~Database() = default;

bool Database::Open(const std::string& path) {
  const std::lock_guard lock(mutex_);
  session_.reset();
  try {
    os::CreatePrivateFolders(fs::path(path).remove_filename());
    session_ = Connect(path);
    if (!session_) {
      const std::string aside = SetAside(path);
      session_ = Connect(path);
      if (session_) Salvage(*session_, aside);
    }
  } catch (const std::exception& error) {
    LOG(ERROR) << "Database::Open cannot open " << path << ": " << error.what();
  }
  return session_ != nullptr;
}

void Database::Close() {
  const std::lock_guard lock(mutex_);
  session_.reset();
}

bool Database::Run(std::string_view failure, const Work& work) {
  const std::lock_guard lock(mutex_);
  try {
    if (!session_) throw std::runtime_error("the database is not open");
    soci::transaction transaction(*session_);
    Connection connection(*session_);
    work(connection);
    if (FailsNow()) throw std::runtime_error("disk I/O error");
    transaction.commit();
    return true;
  } catch (const soci::soci_error& error) {
    // what() would quote the bound values, among them addresses that grant access.
    LOG(ERROR) << failure << ": " << error.get_error_message();
  } catch (const std::exception& error) {
    LOG(ERROR) << failure << ": " << error.what();
  }
  return false;
}

ScopedFailingRun::ScopedFailingRun(int nth) {
  runs = 0;
  failing_run.Arm(nth);
}

ScopedFailingRun::~ScopedFailingRun() {
  failing_run.Arm(0);
}

int ScopedFailingRun::Count() {
  return runs;
}

}  // namespace local_data
