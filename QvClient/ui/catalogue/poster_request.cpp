/*
 * Moves a request from pending to shown: Load either shows a cached picture at once or sets the
 * pending fields and calls Fetch, and OnFinished later takes them over into the shown fields. Show
 * registers the request with the loader, and Cancel and the destructor take it out again. Once the
 * cached file is gone, LoadAgainIfGone runs the shown request through Load anew.
 */
#include "QvClient/ui/catalogue/poster_request.h"

#include <utility>

#include "QvClient/ui/catalogue/poster_loader.h"
#include "utility/file_system.h"

CPosterRequest::~CPosterRequest() {
  if (loader_) loader_->Unwatch(this);
}

void CPosterRequest::Load(const std::string& url, const WString& path, Callback on_ready) {
  if (url.empty() || path.empty()) return Cancel();
  if (path == pending_path_) {
    on_ready_ = std::move(on_ready);
    return;
  }

  Cancel();
  if (!loader_) loader_ = CPosterLoader::GetShared();
  if (loader_->IsKnownGood(path) && utility::fs::FileSystem::path_file_exists(path)) {
    Show(url, path, on_ready);
    if (on_ready) on_ready(path);
    return;
  }

  pending_url_ = url;
  pending_path_ = path;
  on_ready_ = std::move(on_ready);
  loader_->Fetch(url, path, waiting_.ToWeakCallback([this](bool ok) { OnFinished(ok); }));
}

void CPosterRequest::Cancel() {
  if (loader_) loader_->Unwatch(this);
  shown_url_.clear();
  shown_path_.clear();
  shown_on_ready_ = nullptr;
  if (!IsPending()) return;
  waiting_.Cancel();
  pending_url_.clear();
  pending_path_.clear();
  on_ready_ = nullptr;
}

void CPosterRequest::OnFinished(bool ok) {
  // The pending fields are emptied before the callback runs, so that it may call Load again.
  const std::string url = std::exchange(pending_url_, {});
  const WString path = std::exchange(pending_path_, {});
  const Callback on_ready = std::exchange(on_ready_, nullptr);
  if (!ok) return;
  Show(url, path, on_ready);
  if (on_ready) on_ready(path);
}

void CPosterRequest::Show(const std::string& url, const WString& path, const Callback& on_ready) {
  shown_url_ = url;
  shown_path_ = path;
  shown_on_ready_ = on_ready;
  loader_->Watch(this);
}

void CPosterRequest::LoadAgainIfGone() {
  if (shown_path_.empty()) return;
  if (utility::fs::FileSystem::path_file_exists(shown_path_)) return loader_->Watch(this);
  // Copies, because Load takes references and its Cancel clears both members.
  const std::string url = shown_url_;
  const WString path = shown_path_;
  Load(url, path, shown_on_ready_);
}
