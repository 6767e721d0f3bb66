#include "QvClient/data/local/search_history.h"

#include <glog/logging.h>

#include <boost/json/serialize.hpp>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "QvClient/data/json/json_util.h"
#include "QvClient/data/json/reply.h"
#include "QvClient/data/thread_ids.h"
#include "platform/base/thread.h"
#include "platform/os/file.h"
#include "platform/os/folders.h"

namespace local_data {
namespace {

constexpr std::size_t kMaxKeywords = 10;

void KeepNewest(std::vector<WString>& keywords) {
  if (keywords.size() > kMaxKeywords) keywords.resize(kMaxKeywords);
}

// Skips a keyword too long to be one: an earlier run may have written it. Anything but a list of
// texts throws.
std::vector<WString> ReadKeywords(const json_util::Json& document) {
  std::vector<WString> keywords;
  for (const json_util::Json& keyword : document.as_array()) {
    const std::string_view text = keyword.as_string();
    if (json_util::IsShortText(text)) {
      keywords.push_back(nbase::Utf8ToWide(text));
    } else {
      LOG(WARNING) << "SearchHistory::Open skips a keyword of " << text.size() << " bytes";
    }
  }
  return keywords;
}

bool Write(const std::string& path, const std::vector<WString>& keywords) {
  boost::json::array texts;
  for (const WString& keyword : keywords) texts.emplace_back(nbase::WideToUtf8(keyword));
  return os::CreatePrivateFolders(std::filesystem::path(path).remove_filename()) &&
         os::ReplaceFile(path, boost::json::serialize(texts));
}

}  // namespace

void SearchHistory::Open(std::string path) {
  const std::lock_guard lock(mutex_);
  path_ = std::move(path);
  keywords_ = json_util::ParseFile("SearchHistory::Open", os::ReadWholeFile(path_).value_or(""),
                                   ReadKeywords);
  KeepNewest(keywords_);
}

void SearchHistory::Close() {
  Save();
  const std::lock_guard save_lock(save_mutex_);
  const std::lock_guard lock(mutex_);
  path_.clear();
  keywords_.clear();
  changes_ = saved_ = 0;
}

std::vector<WString> SearchHistory::Get() const {
  const std::lock_guard lock(mutex_);
  return keywords_;
}

void SearchHistory::Add(const WString& keyword) {
  if (keyword.empty()) return;
  {
    const std::lock_guard lock(mutex_);
    std::erase(keywords_, keyword);
    keywords_.insert(keywords_.begin(), keyword);
    KeepNewest(keywords_);
    ++changes_;
  }
  // Without that thread the file is written at once.
  if (!nbase::ThreadManager::PostTask(kThreadDb, [this] { Save(); })) Save();
}

void SearchHistory::Save() {
  const std::lock_guard save_lock(save_mutex_);
  std::string path;
  std::vector<WString> keywords;
  std::uint64_t changes = 0;
  {
    const std::lock_guard lock(mutex_);
    if (saved_ == changes_) return;
    path = path_;
    keywords = keywords_;
    changes = changes_;
  }
  if (path.empty() || !Write(path, keywords)) {
    LOG(ERROR) << "SearchHistory::Save cannot write " << path;
  }
  const std::lock_guard lock(mutex_);
  saved_ = changes;
}

bool SearchHistory::Clear() {
  const std::lock_guard save_lock(save_mutex_);
  const std::lock_guard lock(mutex_);
  if (!path_.empty() && !os::RemoveFile(path_)) {
    LOG(ERROR) << "SearchHistory::Clear cannot delete " << path_ << ": " << std::strerror(errno);
    return false;
  }
  keywords_.clear();
  saved_ = changes_;
  return true;
}

}  // namespace local_data
