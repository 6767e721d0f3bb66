#include "Wrecker/archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <glog/logging.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/os/file.h"

namespace utility::archive {
namespace {

namespace fs = std::filesystem;

class SevenZipWriter {
 public:
  explicit SevenZipWriter(const fs::path& path) {
    Check(archive_write_set_format_7zip(writer_.get()));
    Check(archive_write_open_filename(writer_.get(), path.c_str()));
  }

  // False for what is no regular file, or no longer there: the client may still be running.
  bool Add(const fs::path& path, const fs::path& name) {
    struct stat status;
    if (lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    // The client's logger holds its files locked.
    auto file = os::File::Open(path, os::File::Mode::kRead, os::File::Lock::kNone);
    if (!file) ThrowUnreadable(path);

    // The entry's size comes before its content, and the writer pads what falls short with NULs.
    // So the content is read first: a log that grows meanwhile is cut at the size that it had
    // above, and one that shrinks is stored as far as it still reaches.
    std::string content(status.st_size, '\0');
    const auto count = file->Read(content);
    if (!count) ThrowUnreadable(path);
    content.resize(*count);

    const std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(),
                                                                              archive_entry_free);
    archive_entry_copy_stat(entry.get(), &status);
    archive_entry_set_size(entry.get(), std::ssize(content));
    archive_entry_set_pathname(entry.get(), name.c_str());
    Check(archive_write_header(writer_.get(), entry.get()));
    if (!content.empty()) Check(archive_write_data(writer_.get(), content.data(), content.size()));
    return true;
  }

  void Close() { Check(archive_write_close(writer_.get())); }

 private:
  [[noreturn]] static void ThrowUnreadable(const fs::path& path) {
    throw std::system_error(errno, std::generic_category(), path.string());
  }

  void Check(la_ssize_t result) {
    if (result >= ARCHIVE_WARN) return;
    const char* reason = archive_error_string(writer_.get());
    throw std::runtime_error(reason ? reason : "the archive cannot be written");
  }

  std::unique_ptr<::archive, decltype(&archive_write_free)> writer_{archive_write_new(),
                                                                    archive_write_free};
};

}  // namespace

bool MakeArchive(const WString& archive_path, const std::vector<WString>& files,
                 const std::vector<WString>& folders, std::vector<WString>& archived) {
  try {
    SevenZipWriter writer(archive_path);
    const auto add = [&](const fs::path& path, const fs::path& name) {
      if (writer.Add(path, name)) archived.push_back(nbase::Utf8ToWide(path.string()));
    };
    for (const fs::path file : files) add(file, file.filename());
    for (fs::path folder : folders) {
      // With its closing slash, a link would pass for the folder that it points to.
      if (!folder.has_filename()) folder = folder.parent_path();
      if (is_symlink(folder)) continue;
      for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        add(entry.path(), entry.path().lexically_relative(folder.parent_path()));
      }
    }
    writer.Close();
    return true;
  } catch (const std::runtime_error& error) {
    LOG(ERROR) << "utility::archive::MakeArchive failed to compress file " << error.what();
    return false;
  }
}

}  // namespace utility::archive
