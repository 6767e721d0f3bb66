#include "QvClient/ui/catalogue/favorite_toggle.h"

#include <glog/logging.h>

#include <utility>

#include "QvClient/data/channel/favorite.h"
#include "QvClient/data/config/edition.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/data/json/envelope.h"
#include "QvClient/data/json/reply.h"
#include "QvClient/main/analytics/analytics.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/login_interface.h"
#include "QvClient/model/favorites_model.h"

namespace {

constexpr std::string_view kAlreadyFavoriteCode = "3001";

// Logs the answer, and tells whether the drama is now as the user wanted it.
bool CheckChangeResponse(bool favorite, const std::string& body) {
  const char* const action =
      favorite ? "OnAddFavoriteResponse add" : "OnDeleteFavoriteResponse delete";
  if (body.empty()) {
    LOG(ERROR) << action << " favorite drama failed.";
    return false;
  }
  const auto envelope = json_util::ParseEnvelope(body);
  if (!envelope) return false;
  if (envelope->Succeeded()) {
    LOG(INFO) << action << " favorite succeed." << json_util::Quote(body);
    return true;
  }
  LOG(ERROR) << action << " favorite failed: " << json_util::Quote(body);
  return favorite && envelope->code == kAlreadyFavoriteCode;
}

}  // namespace

TaskToken RequestFavoriteChange(std::int64_t drama_id, bool favorite,
                                std::function<void()> on_done) {
  const auto done = CDataCenter::Parsed(
      CDataCenter::ReadText,
      [favorite, on_done = std::move(on_done)](const api::Reply<std::string>& reply) {
        if (CheckChangeResponse(favorite, reply.record() ? *reply.record() : "")) on_done();
      });
  auto& service = CDataCenter::GetInstance();
  return favorite ? service.RequestAddFavorite(GetLoginToken(), drama_id, done)
                  : service.RequestDeleteFavorite(GetLoginToken(), drama_id, done);
}

WString GetFavoriteTip(bool favorite) {
  return favorite ? u"收藏成功" : u"已取消收藏";
}

void CFavoriteToggle::Attach(ui::Control& add_button, ui::Control& remove_button,
                             Listener on_changed) {
  add_button_ = &add_button;
  remove_button_ = &remove_button;
  on_changed_ = std::move(on_changed);
  add_button.AttachClick(nbase::Bind(&CFavoriteToggle::OnClick, this, true));
  remove_button.AttachClick(nbase::Bind(&CFavoriteToggle::OnClick, this, false));
  CFavoritesModel::GetInstance().Subscribe(nbase::Bind(&CFavoriteToggle::OnModelChanged, this));
}

void CFavoriteToggle::SetDrama(Drama drama, bool favorite) {
  drama_ = std::move(drama);
  SetFavoriteState(favorite);
}

void CFavoriteToggle::SetFavoriteState(bool favorite) {
  add_button_->SetVisible(!favorite);
  remove_button_->SetVisible(favorite);
}

void CFavoriteToggle::RequestFavoriteState() {
  if (!IsUserSignedIn()) return;
  requests_.AddTaskToken(CDataCenter::GetInstance().RequestIsFavorite(
      GetLoginToken(), drama_.id,
      CDataCenter::Parsed(
          CDataCenter::ReadText,
          std::bind_front(&CFavoriteToggle::OnIsFavoriteResponse, this, drama_.id))));
}

void CFavoriteToggle::OnClick(bool favorite) {
  if (gate_ && !gate_(favorite)) return;
  CLoginInterface* login = CInterfaceComponent::GetLoginInterface();
  if (!login || drama_.id <= 0) return;
  if (!login->IsLogin()) {
    return login->ShowLoginWindow(nullptr, nullptr, /*center_on_main=*/ByEdition(false, true));
  }
  requests_.AddTaskToken(RequestFavoriteChange(
      drama_.id, favorite,
      std::bind_front(&CFavoriteToggle::OnChanged, this, drama_.id, favorite)));
  analytics::ReportBingeWatching(favorite, drama_.title, std::to_string(drama_.id),
                                 drama_.source.page, drama_.source.channel);
}

void CFavoriteToggle::OnChanged(std::int64_t drama_id, bool favorite) {
  CFavoritesModel::GetInstance().Set(drama_id, favorite);
  if (drama_id != drama_.id) return;
  SetFavoriteState(favorite);
  on_changed_(favorite);
}

// Another toggle of the drama, or an answer about it; drama 0 when all is forgotten, as another
// user signed in or out, whose own state is asked for.
void CFavoriteToggle::OnModelChanged(std::int64_t drama_id, bool favorite) {
  if (drama_id == 0 && drama_.id > 0) {
    requests_.CancelTaskTokens();
    SetFavoriteState(false);
    RequestFavoriteState();
  } else if (drama_id > 0 && drama_id == drama_.id) {
    SetFavoriteState(favorite);
  }
}

void CFavoriteToggle::OnIsFavoriteResponse(std::int64_t drama_id,
                                           const api::Reply<std::string>& reply) {
  const std::string body = reply.record() ? *reply.record() : "";
  if (body.empty()) {
    LOG(ERROR) << "CFavoriteToggle::OnIsFavoriteResponse request favorite state data failed.";
  } else if (drama_id == drama_.id) {
    const auto states = channel::favorite_parser::ParseFavoriteState(body);
    const auto state = states.find(std::to_string(drama_id));
    // A refusal, or an answer that says nothing of the drama, tells no toggle anything: each keeps
    // what it showed.
    if (state == states.end()) return;
    SetFavoriteState(state->second);
    CFavoritesModel::GetInstance().Set(drama_id, state->second);
  }
}
