/*
 * Sends a favourite change to the service and moves a pair of buttons only when the answer comes.
 * A click passes the gate, the check for a player's drama and the sign-in before
 * RequestFavoriteChange sends it; the answer then comes back through OnChanged or OnFailed. Each
 * request carries the id of its drama, as the toggle may show another by the time of the answer.
 * Results also go to CFavoritesModel, whose notices arrive in OnModelChanged. Attach must come
 * first, since the other methods use its buttons unchecked.
 */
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

const char* Action(bool favorite) {
  return favorite ? "OnAddFavoriteResponse add" : "OnDeleteFavoriteResponse delete";
}

// Reads the answer on the worker and logs it: whether the drama is now as the user wanted it, or
// what the service said instead. The service's "already a favourite" is the user's wish done.
api::Reply<api::Ack> ReadChange(bool favorite, std::string_view body) {
  api::Reply<api::Ack> ack = json_util::ReadAck(body);
  if (ack.IsRead()) {
    LOG(INFO) << Action(favorite) << " favorite succeed." << json_util::Quote(body);
  } else if (ack.IsRefused()) {
    LOG(ERROR) << Action(favorite) << " favorite failed: " << json_util::Quote(body);
    // The refusal is replaced by a plain Ack, so the caller's on_done runs as after a real
    // success. This holds for adding only; the same code in answer to a removal stays a refusal.
    // The log has the refusal either way.
    if (favorite && ack.refusal()->code == kAlreadyFavoriteCode) return api::Ack{};
  }
  return ack;
}

}  // namespace

TaskToken RequestFavoriteChange(std::int64_t drama_id, bool favorite, std::function<void()> on_done,
                                std::function<void()> on_failed) {
  auto done =
      CDataCenter::Parsed(std::bind_front(ReadChange, favorite),
                          [favorite, on_done = std::move(on_done),
                           on_failed = std::move(on_failed)](const api::Reply<api::Ack>& ack) {
                            // on_done is called untested and so must be set, while on_failed may
                            // be empty.
                            if (ack.IsRead()) return on_done();
                            if (ack.IsFailed())
                              LOG(ERROR) << Action(favorite) << " favorite drama failed.";
                            if (on_failed) on_failed();
                          });
  auto& service = CDataCenter::GetInstance();
  return favorite ? service.RequestAddFavorite(GetLoginToken(), drama_id, std::move(done))
                  : service.RequestDeleteFavorite(GetLoginToken(), drama_id, std::move(done));
}

WString GetFavoriteTip(bool favorite) {
  return favorite ? u"收藏成功" : u"已取消收藏";
}

WString GetFavoriteFailureTip(bool favorite) {
  return favorite ? u"收藏失败，请稍后重试" : u"取消收藏失败，请稍后重试";
}

void CFavoriteToggle::Attach(ui::Control& add_button, ui::Control& remove_button,
                             Listener on_changed, Listener on_failed) {
  add_button_ = &add_button;
  remove_button_ = &remove_button;
  on_changed_ = std::move(on_changed);
  on_failed_ = std::move(on_failed);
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
  // The id is bound now, so that OnIsFavoriteResponse can tell whether the toggle still shows the
  // drama that was asked about.
  requests_.AddTaskToken(CDataCenter::GetInstance().RequestIsFavorite(
      GetLoginToken(), drama_.id,
      CDataCenter::Parsed(
          channel::favorite_parser::ReadFavoriteState,
          std::bind_front(&CFavoriteToggle::OnIsFavoriteResponse, this, drama_.id))));
}

void CFavoriteToggle::OnClick(bool favorite) {
  // The gate comes before the sign-in check, so a click that it turns down opens no sign-in
  // window.
  if (gate_ && !gate_(favorite)) return;
  CLoginInterface* login = CInterfaceComponent::GetLoginInterface();
  if (!login || drama_.id <= 0) return;
  if (!login->IsLogin()) {
    return login->ShowLoginWindow(nullptr, nullptr, /*center_on_main=*/ByEdition(false, true));
  }
  requests_.AddTaskToken(RequestFavoriteChange(
      drama_.id, favorite, std::bind_front(&CFavoriteToggle::OnChanged, this, drama_.id, favorite),
      std::bind_front(&CFavoriteToggle::OnFailed, this, drama_.id, favorite)));
  // Reported once the request is handed over, without waiting for the answer, so a change that
  // later fails has its event too.
  analytics::ReportBingeWatching(favorite, drama_.title, std::to_string(drama_.id),
                                 drama_.source.page, drama_.source.channel);
}

void CFavoriteToggle::OnChanged(std::int64_t drama_id, bool favorite) {
  // The model is told before the id is compared: the change is true of that drama even if this
  // toggle has moved on to another. Only the buttons and the listener depend on the match.
  CFavoritesModel::GetInstance().Set(drama_id, favorite);
  if (drama_id != drama_.id) return;
  SetFavoriteState(favorite);
  on_changed_(favorite);
}

void CFavoriteToggle::OnFailed(std::int64_t drama_id, bool favorite) {
  if (drama_id == drama_.id && on_failed_) on_failed_(favorite);
}

// Another toggle of the drama, or an answer about it; drama 0 when all is forgotten, as another
// user signed in or out, whose own state is asked for.
void CFavoriteToggle::OnModelChanged(std::int64_t drama_id, bool favorite) {
  if (drama_id == 0 && drama_.id > 0) {
    // Answers still under way were asked for with the earlier user's token, so they are cancelled
    // before the new request. The buttons go back to "not a favourite" first, because
    // RequestFavoriteState asks nothing when nobody is signed in.
    requests_.CancelTaskTokens();
    SetFavoriteState(false);
    RequestFavoriteState();
  } else if (drama_id > 0 && drama_id == drama_.id) {
    // The listener is not called here, as it hears only of changes made through this toggle.
    SetFavoriteState(favorite);
  }
}

void CFavoriteToggle::OnIsFavoriteResponse(std::int64_t drama_id,
                                           const api::Reply<channel::FavoriteStates>& states) {
  if (states.IsFailed()) {
    LOG(ERROR) << "CFavoriteToggle::OnIsFavoriteResponse request favorite state data failed.";
    return;
  }
  // A refusal, or an answer that says nothing of the drama, tells no toggle anything: each keeps
  // what it showed.
  if (drama_id != drama_.id || !states.IsRead()) return;
  // The states are keyed by the id as text, so drama 42 is found under "42".
  const auto state = states.record()->find(std::to_string(drama_id));
  if (state == states.record()->end()) return;
  SetFavoriteState(state->second);
  CFavoritesModel::GetInstance().Set(drama_id, state->second);
}
