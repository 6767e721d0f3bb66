#include "QvClient/ui/catalogue/poster_request.h"

#include <utility>

#include "QvClient/ui/catalogue/poster_loader.h"
#include "utility/file_system.h"

void CPosterRequest::Load(const std::string& url, const WString& path, Callback on_ready) {
  if (url.empty() || path.empty()) return Cancel();
  if (path == pending_path_) {
    on_ready_ = std::move(on_ready);
    return;
  }

  Cancel();
  if (!loader_) loader_ = CPosterLoader::GetShared();
  if (loader_->IsKnownGood(path) && utility::fs::FileSystem::path_file_exists(path)) {
    if (on_ready) on_ready(path);
    return;
  }

  pending_path_ = path;
  on_ready_ = std::move(on_ready);
  loader_->Fetch(url, path, waiting_.ToWeakCallback([this](bool ok) { OnFinished(ok); }));
}

void CPosterRequest::Cancel() {
  if (!IsPending()) return;
  waiting_.Cancel();
  pending_path_.clear();
  on_ready_ = nullptr;
}

void CPosterRequest::OnFinished(bool ok) {
  const WString path = std::exchange(pending_path_, {});
  const Callback on_ready = std::exchange(on_ready_, nullptr);
  if (ok && on_ready) on_ready(path);
}
