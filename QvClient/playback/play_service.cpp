#include "QvClient/playback/play_service.h"

#include <glog/logging.h>

#include "QvClient/data/thread_ids.h"
#include "QvClient/model/account_model.h"
#include "QvClient/playback/attached_play.h"
#include "platform/base/thread.h"

CPlayService::CPlayService(PlayUsageHooks hooks)
    : session_(std::move(hooks)), account_token_(CAccountModel::GetInstance().GetToken()) {
  CAccountModel::GetInstance().Subscribe(nbase::Bind(&CPlayService::OnAccountChanged, this));
  CAccountModel::GetInstance().SubscribeSigningOut(nbase::Bind(&CPlayService::OnSigningOut, this));
}

CPlayService::~CPlayService() = default;

CAttachedPlay& CPlayService::AttachView(CPlayPipeline::View& view) {
  attached_ = std::make_unique<CAttachedPlay>(session_, view);
  return *attached_;
}

void CPlayService::DetachView() {
  attached_.reset();
  session_.SetEngineStarted(false);
}

void CPlayService::StopAndQuit() {
  if (attached_) return attached_->StopAndQuit();
  // There is no engine to wait for.
  LOG(INFO) << "CPlayerWindow::Stop stop player and quit=1";
  if (const auto& quit = session_.hooks().quit) quit();
}

bool CPlayService::PlayLocalEpisode(const WString& path) {
  return attached_ && attached_->PlayLocalEpisode(path, {}, {}, {});
}

// The account's history is written and sent as at a close, while its token is still good.
void CPlayService::OnSigningOut() {
  if (attached_) attached_->OnSigningOut();
}

// A sign-in is acted on once it is through: the watch history is then the new account's.
void CPlayService::OnAccountChanged() {
  std::string token = CAccountModel::GetInstance().GetToken();
  if (token == account_token_) return;
  const bool signed_in = !token.empty();
  account_token_ = std::move(token);
  // A quality that one account chose is not asked for by the next.
  if (!session_.episode().chosen_quality.empty()) {
    session_.EditEpisode(PlayChange::kQuality, [](PlayEpisodeInfo& episode) {
      episode.chosen_quality.clear();
      episode.quality_of_earlier_account = true;
    });
  }
  nbase::ThreadManager::PostTask(kThreadUi, ToWeakCallback([this, signed_in] {
                                   if (!attached_) return;
                                   if (signed_in) {
                                     attached_->OnSignedIn();
                                   } else {
                                     attached_->OnSignedOut();
                                   }
                                 }));
}
