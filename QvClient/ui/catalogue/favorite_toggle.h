#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "QvClient/data/channel/favorite.h"
#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/data/http/reply.h"
#include "QvClient/playback/play_source.h"
#include "platform/kit/control.h"

// Asks the service to add the drama to the user's favourites, or to remove it. `on_done` runs only
// when it is so; `on_failed`, if any, when the answer did not come, did not read or refused. Both
// are logged. The owner keeps the token that it returns. UI thread only.
TaskToken RequestFavoriteChange(std::int64_t drama_id, bool favorite, std::function<void()> on_done,
                                std::function<void()> on_failed = nullptr);

// What the user is told after such a change, and when it could not be made.
WString GetFavoriteTip(bool favorite);
WString GetFavoriteFailureTip(bool favorite);

// A pair of buttons, of which one shows: it makes a drama a favourite, or ends that. Reserving an
// upcoming drama is the same thing. A click asks for a sign-in if there is none, and the buttons
// change only with the service's answer. The answers go to CFavoritesModel, so that every toggle of
// the drama follows. A member of the box that has them. UI thread only.
class CFavoriteToggle : public virtual nbase::SupportWeakCallback {
 public:
  struct Drama {
    std::int64_t id = 0;
    std::string title;
    PlaySource source;  // Its page and channel go into the usage event.
  };

  // Hears of the changes that the user made, or of those that could not be made.
  using Listener = std::function<void(bool favorite)>;
  // Asked first when a button is clicked, with what the click asks for; false ends the click there.
  using Gate = std::function<bool(bool favorite)>;

  // Comes before everything else.
  void Attach(ui::Control& add_button, ui::Control& remove_button, Listener on_changed,
              Listener on_failed = nullptr);
  // For a window that decides itself who may click, and when.
  void SetGate(Gate gate) { gate_ = std::move(gate); }

  // Answers about another drama are dropped from now on.
  void SetDrama(Drama drama, bool favorite);
  void SetFavoriteState(bool favorite);
  // Asks the service which button to show, if somebody is signed in.
  void RequestFavoriteState();

 private:
  void OnClick(bool favorite);
  void OnChanged(std::int64_t drama_id, bool favorite);
  void OnModelChanged(std::int64_t drama_id, bool favorite);
  void OnFailed(std::int64_t drama_id, bool favorite);
  void OnIsFavoriteResponse(std::int64_t drama_id,
                            const api::Reply<channel::FavoriteStates>& states);

  ui::Control* add_button_ = nullptr;
  ui::Control* remove_button_ = nullptr;
  Listener on_changed_;
  Listener on_failed_;
  Gate gate_;
  Drama drama_;
  CancelableClient requests_;
};
