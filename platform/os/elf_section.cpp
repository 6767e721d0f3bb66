/*
 * Finds an ELF section through the file's own tables: the file header leads to the section that
 * holds the names, and the section headers are then searched for a match. RangeReader checks each
 * range against the file's size, so a cut-off file gives nothing.
 */
#include "platform/os/elf_section.h"

#include <link.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace os {
namespace {

using FileHeader = ElfW(Ehdr);
using SectionHeader = ElfW(Shdr);

constexpr unsigned char kNativeClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;

// Reads ranges that the file itself names, and so trusts none of them.
class RangeReader {
 public:
  explicit RangeReader(const std::string& path) : stream_(path, std::ios::binary) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // On an error the size stays 0, and At then finds no record.
    if (!error) size_ = size;
  }

  std::optional<std::string> Bytes(std::uint64_t offset, std::uint64_t count) {
    // Subtracts because offset + count could wrap around. With size 100, offset 90 and count 20,
    // 20 > 10 refuses the range before memory is taken for it.
    if (offset > size_ || count > size_ - offset) return std::nullopt;
    std::string bytes(count, '\0');
    if (!stream_.seekg(offset).read(bytes.data(), count)) return std::nullopt;
    return bytes;
  }

  template <typename Record>
  std::optional<Record> At(std::uint64_t offset) {
    const auto bytes = Bytes(offset, sizeof(Record));
    if (!bytes) return std::nullopt;
    Record record;
    std::memcpy(&record, bytes->data(), sizeof record);
    return record;
  }

 private:
  std::ifstream stream_;
  std::uint64_t size_ = 0;
};

}  // namespace

std::optional<std::string> ReadElfSection(const std::string& path, std::string_view name) {
  RangeReader file(path);
  const auto header = file.At<FileHeader>(0);
  if (!header || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 ||
      header->e_ident[EI_CLASS] != kNativeClass) {
    return std::nullopt;
  }
  const auto section_at = [&](std::size_t index) {
    return file.At<SectionHeader>(header->e_shoff + index * sizeof(SectionHeader));
  };

  const auto table = section_at(header->e_shstrndx);
  const auto names = table ? file.Bytes(table->sh_offset, table->sh_size) : std::nullopt;
  if (!names) return std::nullopt;
  for (std::size_t index = 0; index < header->e_shnum; ++index) {
    const auto section = section_at(index);
    if (!section) break;
    // sh_name is an offset into the name table. The string's own closing null ends a last name
    // that lacks one.
    if (section->sh_name < names->size() && names->c_str() + section->sh_name == name) {
      return file.Bytes(section->sh_offset, section->sh_size);
    }
  }
  return std::nullopt;
}

}  // namespace os
