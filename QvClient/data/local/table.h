#pragma once

#include <glog/logging.h>

#include <algorithm>
#include <charconv>
#include <concepts>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "QvClient/data/local/database.h"

namespace local_data {

template <typename T>
std::string ToText(const T& value) {
  if constexpr (std::same_as<T, std::string>) {
    return value;
  } else {
    return std::to_string(static_cast<std::int64_t>(value));
  }
}

template <typename T>
void FromText(const std::string& text, T& value) {
  if constexpr (std::same_as<T, std::string>) {
    value = text;
  } else {
    std::int64_t number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    value = static_cast<T>(number);
  }
}

// What a column may hold, given as the text that a read sees: a row can be as old as any earlier
// version of the client, or written by a faulty one. NULL reads as empty, so a rule of a column
// that may be NULL lets an empty text pass.
using Rule = bool (*)(std::string_view);

// The further column of a stamped table, and what it holds: a local time as SQLite's datetime()
// writes it.
inline constexpr std::string_view kStampColumn = "TIMESTAMP";
bool IsStamp(std::string_view text);

// A column and the member of `Record` that it holds. A row whose value breaks the column's `rule`
// is not read.
template <typename Record>
struct Column {
  template <auto Member>
  static constexpr Column Of(std::string_view name, std::string_view type, Rule rule = nullptr) {
    return {name, type, [](const Record& record) { return ToText(record.*Member); },
            [](const std::string& text, Record& record) { FromText(text, record.*Member); }, rule};
  }

  std::string_view name;
  std::string_view type;
  std::string (*get)(const Record&);
  void (*set)(const std::string&, Record&);
  Rule rule = nullptr;
};

// A table whose rows are `Record`s. SQL is made of names written in this folder alone; every value
// is bound.
//
// A stamped table has the further column TIMESTAMP, the local time of the row's insertion. It is
// read as yyyymmddhhmmss into the record's `timestamp`, if it has one.
template <typename Record>
struct Table {
  std::string CreateStatement() const {
    std::string sql = "CREATE TABLE IF NOT EXISTS " + std::string(name) + " (";
    for (const auto& column : columns) {
      sql.append(column.name).append(" ").append(column.type).append(", ");
    }
    if (stamped) sql.append(kStampColumn).append(" DATETIME DEFAULT CURRENT_TIMESTAMP, ");
    return sql + "PRIMARY KEY (" + Join(key, ", ") + "))";
  }

  // Throws when the key is taken.
  void Insert(Connection& db, const Record& record) const { Put(db, "INSERT", record); }
  void Replace(Connection& db, const Record& record) const { Put(db, "INSERT OR REPLACE", record); }

  // Writes the `changed` columns of the record's row, if there is one.
  void Update(Connection& db, const Record& record,
              std::span<const std::string_view> changed) const {
    Values values = ValuesOf(record, changed);
    CheckWritten(changed, values);
    for (const std::string& value : ValuesOf(record, key)) values.push_back(value);
    db.Execute("UPDATE " + std::string(name) + " SET " + Join(changed, " = ?, ") + " = ? WHERE " +
                   Join(key, " = ? AND ") + " = ?",
               values);
  }

  void Update(Connection& db, const Record& record) const { Update(db, record, ColumnNames()); }

  // `condition` is what follows WHERE, and may end in an ORDER BY.
  std::vector<Record> Select(Connection& db, std::string_view condition,
                             const Values& parameters) const {
    constexpr bool kReadsStamp = requires(Record record) {
      record.timestamp;
    };
    std::string sql = "SELECT " + Join(ColumnNames(), ", ");
    if (kReadsStamp) sql += ", strftime('%Y%m%d%H%M%S', TIMESTAMP)";
    sql.append(" FROM ").append(name).append(" WHERE ").append(condition);

    std::vector<Record> records;
    for (const Values& row : db.Query(sql, columns.size() + kReadsStamp, parameters)) {
      if (!IsSound(row)) continue;
      Record& record = records.emplace_back();
      for (std::size_t i = 0; i < columns.size(); ++i) columns[i].set(row[i], record);
      if constexpr (kReadsStamp) FromText(row.back(), record.timestamp);
    }
    return records;
  }

  void Delete(Connection& db, std::string_view condition, const Values& parameters) const {
    db.Execute("DELETE FROM " + std::string(name) + " WHERE " + std::string(condition), parameters);
  }

  // The rule of the column named `column_name`; null where it has none or there is no such column.
  Rule RuleOf(std::string_view column_name) const {
    if (stamped && column_name == kStampColumn) return IsStamp;
    const auto column = std::ranges::find(columns, column_name, &Column<Record>::name);
    return column == columns.end() ? nullptr : column->rule;
  }

  std::string_view name;
  std::span<const Column<Record>> columns;
  std::span<const std::string_view> key;
  bool stamped = false;

 private:
  static std::string Join(std::span<const std::string_view> words, std::string_view separator) {
    std::string text;
    for (const std::string_view word : words)
      text.append(text.empty() ? "" : separator).append(word);
    return text;
  }

  // Logs the first value that breaks its column's rule by its size alone: such a value may be of
  // any size, or a secret.
  bool IsSound(const Values& row) const {
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (columns[i].rule && !columns[i].rule(row[i])) {
        LOG(WARNING) << "skips a row of " << name << " whose " << columns[i].name
                     << " cannot be right, " << row[i].size() << " bytes";
        return false;
      }
    }
    return true;
  }

  std::vector<std::string_view> ColumnNames() const {
    std::vector<std::string_view> names;
    for (const auto& column : columns) names.push_back(column.name);
    return names;
  }

  Values ValuesOf(const Record& record, std::span<const std::string_view> names) const {
    Values values;
    for (const std::string_view wanted : names) {
      const auto column = std::ranges::find(columns, wanted, &Column<Record>::name);
      if (column == columns.end()) throw std::logic_error("no column " + std::string(wanted));
      values.push_back(column->get(record));
    }
    return values;
  }

  // A row that no read would take back is not written either: it would hide what it replaces.
  void CheckWritten(std::span<const std::string_view> names, const Values& values) const {
    for (std::size_t i = 0; i < names.size(); ++i) {
      const Rule rule = RuleOf(names[i]);
      if (rule && !rule(values[i])) {
        throw std::invalid_argument("a " + std::string(names[i]) + " that cannot be right, " +
                                    std::to_string(values[i].size()) + " bytes");
      }
    }
  }

  void Put(Connection& db, std::string_view verb, const Record& record) const {
    std::vector<std::string_view> names = ColumnNames();
    Values values = ValuesOf(record, names);
    CheckWritten(names, values);
    if (stamped) {
      names.push_back(kStampColumn);
      values.push_back(LocalNow());
    }
    const std::vector<std::string_view> marks(names.size(), "?");
    db.Execute(std::string(verb) + " INTO " + std::string(name) + " (" + Join(names, ", ") +
                   ") VALUES (" + Join(marks, ", ") + ")",
               values);
  }
};

}  // namespace local_data
