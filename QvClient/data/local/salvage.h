#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QvClient/data/local/stored_pages.h"

namespace soci {
class session;
}

namespace local_data {

// A column of a table of the store, as its schema declares it.
struct DeclaredColumn {
  std::string name;
  std::string type;
  bool not_null = false;
  int key = 0;  // Its place in the primary key, from 1; 0 outside it.
};

// Why a row read back from a damaged file cannot be kept in `table`, whose columns are `columns`
// in the row's order; nothing when it holds what the client writes there.
std::optional<std::string> FaultOf(std::string_view table,
                                   const std::vector<DeclaredColumn>& columns,
                                   const StoredRow& row);

// A URI that opens `path` read-only; an immutable file is read without its log or any lock.
std::string ReadOnlyUri(const std::string& path, bool immutable = false);

// Carries into the store that `session` has open every row of the damaged file at `aside` that can
// still be read and holds what its columns may hold. Rows that SQL can walk to come from SQLite;
// those on leaves that nothing leads to any more, from the file's pages. Logs what it kept and
// what it dropped.
void Salvage(soci::session& session, const std::string& aside);

}  // namespace local_data
