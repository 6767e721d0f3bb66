#include "QvClient/data/local/search_history.h"

#include <glog/logging.h>

#include <boost/json/serialize.hpp>
#include <filesystem>

#include "QvClient/data/json/json_util.h"
#include "QvClient/data/json/reply.h"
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
  const std::lock_guard lock(mutex_);
  path_.clear();
  keywords_.clear();
}

std::vector<WString> SearchHistory::Get() const {
  const std::lock_guard lock(mutex_);
  return keywords_;
}

void SearchHistory::Add(const WString& keyword) {
  if (keyword.empty()) return;
  const std::lock_guard lock(mutex_);
  std::erase(keywords_, keyword);
  keywords_.insert(keywords_.begin(), keyword);
  KeepNewest(keywords_);
  if (path_.empty() || !Write(path_, keywords_)) {
    LOG(ERROR) << "SearchHistory::Add cannot write " << path_;
  }
}

void SearchHistory::Clear() {
  const std::lock_guard lock(mutex_);
  keywords_.clear();
  std::error_code error;
  std::filesystem::remove(path_, error);
  LOG_IF(ERROR, error) << "SearchHistory::Clear cannot delete " << path_ << ": " << error.message();
}

}  // namespace local_data
