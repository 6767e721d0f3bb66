#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace soci {
class session;
class statement;
}  // namespace soci

namespace local_data {

// The values of a statement's "?" marks, or of a result's row. They travel as text: a column's
// type turns them into numbers, and NULL reads as empty.
using Values = std::vector<std::string>;

// The local date and time of nbase::Clock's wall time, in the form of SQLite's datetime(), such as
// "2026-12-30 09:05:00". Statements take it as a value where they would ask SQLite for 'now', so
// that the day follows the one clock that tests move.
std::string LocalNow();

// Uses `parameters` for the statement's "?" marks and binds what its exchanges name, without the
// prepare syntax whose types the library keeps to itself.
void Prepare(soci::statement& statement, const std::string& sql, const Values& parameters = {});

// An open database, for the length of one Database::Run. Errors are thrown.
class Connection {
 public:
  explicit Connection(soci::session& session) : session_(session) {}

  void Execute(const std::string& sql, const Values& parameters = {});
  std::vector<Values> Query(const std::string& sql, std::size_t columns, const Values& parameters);

 private:
  soci::session& session_;
};

// The store's one SQLite connection. Any thread; callers take turns.
class Database {
 public:
  using Work = std::function<void(Connection&)>;

  Database();
  ~Database();

  // Creates the file and its tables as needed. A corrupt file is renamed, never deleted, and
  // whatever rows can still be read from it are carried into the new file.
  bool Open(const std::string& path);
  void Close();

  // Runs `work` as one transaction. On an error nothing is changed, and `failure` is logged.
  bool Run(std::string_view failure, const Work& work);

 private:
  std::mutex mutex_;
  std::unique_ptr<soci::session> session_;  // Guarded by mutex_; null while closed.
};

// Makes one Database::Run fail after its work, so that its transaction is rolled back: the `nth`
// from now on, counting from 1. For tests.
class ScopedFailingRun {
 public:
  explicit ScopedFailingRun(int nth);
  ~ScopedFailingRun();
  ScopedFailingRun(const ScopedFailingRun&) = delete;
  ScopedFailingRun& operator=(const ScopedFailingRun&) = delete;

  // The runs so far, counted also when none fails.
  static int Count();
};

}  // namespace local_data
