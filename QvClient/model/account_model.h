#pragma once

#include <mutex>
#include <string>

#include "QvClient/data/login/user.h"
#include "QvClient/model/change_signal.h"
#include "platform/base/text.h"

// Who is signed in: the token, the user's record and with it the membership. Nobody is signed in
// before the record has come, so a token alone never counts.
struct Account {
  std::string token;
  login::PersonalInfo user;

  bool IsSignedIn() const { return !token.empty(); }
  bool IsVip() const { return IsSignedIn() && user.vipInfo.valid; }
};

// The one owner of the account that cards, the top bar, the player and the personal centre show.
// Reads from any thread; changes and subscriptions on the UI thread. The sign-in flow that fills it
// is the main window's.
class CAccountModel {
 public:
  static CAccountModel& GetInstance();

  Account Get() const;
  std::string GetToken() const { return Get().token; }
  bool IsSignedIn() const { return Get().IsSignedIn(); }
  bool IsVip() const { return Get().IsVip(); }
  login::PersonalInfo GetUser() const { return Get().user; }

  // Empty without a user, or when the user has no picture. The file may not exist yet.
  WString GetHeadImagePath() const;
  WString GetSquareHeadImagePath() const;

  // A saved sign-in is being tried. Until it has come or failed, nobody is signed in yet, and what
  // is asked of the service for the user would be asked without the user's token.
  bool IsRestoring() const;
  // Tells the subscribers of a change. SetAccount and SignOut end it too.
  void SetRestoring(bool restoring);

  // Each of these tells the subscribers.
  void SetAccount(Account account);
  // Tells them only when somebody was signed in, or a saved sign-in was being tried.
  void SignOut();
  // The user's picture is on disk now, or will not come.
  void AnnounceHeadImage() const { changed_.Emit(); }

  // Forgets the account without a word, for the end of a run: the windows are going.
  void Reset();

  // Runs after every change; it reads what it needs.
  void Subscribe(CChangeSignal<>::Callback callback) { changed_.Subscribe(std::move(callback)); }

  // The user has asked to sign out, and the token is still good: what belongs to the account and
  // is still to be sent goes now, ahead of the sign-out itself.
  void AnnounceSigningOut() const { signing_out_.Emit(); }
  void SubscribeSigningOut(CChangeSignal<>::Callback callback) {
    signing_out_.Subscribe(std::move(callback));
  }

 private:
  CAccountModel() = default;

  WString HeadImagePath(WStringView suffix) const;

  mutable std::mutex mutex_;
  Account account_;
  bool restoring_ = false;
  CChangeSignal<> changed_;
  CChangeSignal<> signing_out_;
};
