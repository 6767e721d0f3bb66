#pragma once

#include <concepts>
#include <cstddef>
#include <exception>
#include <string_view>
#include <type_traits>

#include "QvClient/data/json/json_util.h"

// Reads a record from a table of its fields:
//
//   SectionStruct ReadSection(const Json& json) {
//     using R = SectionStruct;
//     static constexpr Field<R> kFields[] = {
//         Value<&R::id>("id"),
//         Guarded<&R::sectionContents, ListOf<ReadAlbum>>("sectionContents"),
//     };
//     return ReadOrDefault(json, kFields);
//   }
//
// A row names the member, its reader where As<> will not do, and the key. For parsers' sources
// only.
namespace json_util {

// The editions whose service sends a key.
enum class SentTo { kBoth, kEditionA, kEditionB };

bool IsThisEdition(SentTo editions);

template <typename Record>
struct Field {
  std::string_view key;
  SentTo editions;
  void (*read)(const Json& object, std::string_view key, Record& record);
};

enum class Presence { kValue, kFallback, kGuarded, kIfPresent, kRequired, kNullable };

// A row before it knows its record, which may have inherited `Member`.
template <Presence kPresence, auto Member, auto Reader>
class Row {
 public:
  constexpr explicit Row(std::string_view key, SentTo editions = SentTo::kBoth)
      : key_(key), editions_(editions) {}

  template <typename Record>
  constexpr operator Field<Record>() const {
    return {key_, editions_, ReadInto<Record>};
  }

 private:
  template <typename Record>
  static void ReadInto(const Json& object, std::string_view key, Record& record) {
    using enum Presence;
    auto& member = record.*Member;
    using T = std::remove_reference_t<decltype(member)>;
    if constexpr (kPresence == kFallback) {
      if (member != T()) return;
    }

    constexpr bool kMustExist = kPresence == kRequired || kPresence == kNullable;
    constexpr bool kReadsNull = kPresence == kRequired || kPresence == kIfPresent;
    const Json* json = kMustExist ? &At(object, key) : object.get_object().if_contains(key);
    if (!json || (json->is_null() && !kReadsNull)) {
      if constexpr (kPresence == kValue) member = T();
    } else if constexpr (std::is_null_pointer_v<decltype(Reader)>) {
      member = As<T>(*json);
    } else {
      member = Reader(*json);
    }
  }

  std::string_view key_;
  SentTo editions_;
};

// Absent or null gives zero, as with GetValue.
template <auto Member, auto Reader = nullptr>
using Value = Row<Presence::kValue, Member, Reader>;

// A second name for a member, read only when the first left it empty.
template <auto Member, auto Reader = nullptr>
using Fallback = Row<Presence::kFallback, Member, Reader>;

// Absent or null leaves the member as it is.
template <auto Member, auto Reader = nullptr>
using Guarded = Row<Presence::kGuarded, Member, Reader>;

// Absent leaves the member as it is; null goes to the reader.
template <auto Member, auto Reader = nullptr>
using IfPresent = Row<Presence::kIfPresent, Member, Reader>;

// Absent is an error; null goes to the reader.
template <auto Member, auto Reader = nullptr>
using Required = Row<Presence::kRequired, Member, Reader>;

// Absent is an error; null leaves the member as it is.
template <auto Member, auto Reader = nullptr>
using Nullable = Row<Presence::kNullable, Member, Reader>;

template <typename Owner, std::size_t kCount, std::derived_from<Owner> Record>
void ReadRows(const Json& object, const Field<Owner> (&fields)[kCount], Record& record) {
  for (const Field<Owner>& field : fields) {
    if (IsThisEdition(field.editions)) field.read(object, field.key, record);
  }
}

// Reads the rows in order, after those of any `inherited` tables. An error goes on to the
// enclosing record or parser.
template <typename Record, std::size_t kCount>
Record Read(const Json& json, const Field<Record> (&fields)[kCount], const auto&... inherited) {
  json.as_object();  // Throws for any other kind, which the rows rely on.
  Record record;
  (ReadRows(json, inherited, record), ...);
  ReadRows(json, fields, record);
  return record;
}

// An error costs this record only: it reads as a default one, and its list keeps its length.
template <typename Record, std::size_t kCount>
Record ReadOrDefault(const Json& json, const Field<Record> (&fields)[kCount],
                     const auto&... inherited) {
  try {
    return Read(json, fields, inherited...);
  } catch (const std::exception&) {
    return Record();
  }
}

// As ListOf, but any other kind than an array gives an empty list.
template <auto ReadElement>
auto ListIfArray(const Json& json) {
  return json.is_array() ? ListOf<ReadElement>(json) : decltype(ListOf<ReadElement>(json))();
}

}  // namespace json_util
