#include "QvClient/data/local/database.h"

#include <glog/logging.h>
#include <soci/soci.h>
#include <soci/sqlite3/soci-sqlite3.h>

#include <atomic>
#include <ctime>
#include <filesystem>

#include "QvClient/data/local/salvage.h"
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
// file and are thrown. A file that a read-only check has just found whole is not read through
// again.
std::unique_ptr<soci::session> Connect(const std::string& path, bool checked) {
  try {
    auto session = std::make_unique<soci::session>(soci::sqlite3, "timeout=2 db=\"" + path + '"');
    if (!checked && Pragma(*session, "quick_check(1)") != "ok") return nullptr;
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

enum class Health { kWhole, kDamaged, kNotKnown };

// Checks a file without a connection that could write it: one that finds it damaged would
// checkpoint the log into it as it closes. Immutable reads the main file alone, the other the log
// over it as well.
Health Check(const std::string& path) {
  using namespace sqlite_api;  // Where soci puts SQLite's own interface.
  // Without a journal beside it, the second reading would see only what the first one did.
  const bool journal = fs::exists(path + "-wal") || fs::exists(path + "-journal");
  for (const bool immutable : {true, false}) {
    if (!immutable && !journal) break;
    sqlite3* db = nullptr;
    int result = sqlite3_open_v2(ReadOnlyUri(path, immutable).c_str(), &db,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    std::string answer;
    if (result == SQLITE_OK) {
      sqlite3_busy_timeout(db, 2000);
      result = sqlite3_exec(
          db, "PRAGMA quick_check(1)",
          [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) = values[0] ? values[0] : "";
            return 0;
          },
          &answer, nullptr);
    }
    sqlite3_close_v2(db);
    result &= 0xFF;  // Without the extended part.
    if (result == SQLITE_CORRUPT || result == SQLITE_NOTADB) return Health::kDamaged;
    if (result != SQLITE_OK) return Health::kNotKnown;
    if (answer != "ok") return Health::kDamaged;
  }
  return Health::kWhole;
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

// Once its rows are read, nothing is to write what was set aside.
void MakeReadOnly(const std::string& aside) {
  std::error_code ignored;
  for (const char* suffix : {"-wal", "-journal", ""}) {
    if (fs::exists(aside + suffix, ignored)) {
      fs::permissions(aside + suffix,
                      fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                      ignored);
    }
  }
  fs::remove(aside + "-shm", ignored);  // Made again from the log by whoever reads it.
}

}  // namespace

void Prepare(soci::statement& statement, const std::string& sql, const Values& parameters) {
  for (const std::string& value : parameters) statement.exchange(soci::use(value));
  statement.alloc();
  statement.prepare(sql);
  statement.define_and_bind();
}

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
    const Health health = fs::exists(path) ? Check(path) : Health::kNotKnown;
    if (health != Health::kDamaged) session_ = Connect(path, health == Health::kWhole);
    if (!session_) {
      const std::string aside = SetAside(path);
      session_ = Connect(path, /*checked=*/false);
      if (session_) Salvage(*session_, aside);
      MakeReadOnly(aside);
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
