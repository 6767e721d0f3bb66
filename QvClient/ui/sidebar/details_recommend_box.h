#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "QvClient/data/channel/drama.h"
#include "QvClient/ui/catalogue/album_box.h"
#include "QvClient/ui/catalogue/favorite_toggle.h"

class CPlayerControls;

// The card of a drama that the side panel recommends: poster, title, a line on it, why it is
// recommended, and a favourite toggle. A change of the toggle is told to the card's window with
// UWM_FAVORITE_STATE_CHANGED. Signing in is the player's, whose login lies over the video. UI
// thread only.
class CDetailsRecomAlbumBox : public CAlbumBox {
 public:
  explicit CDetailsRecomAlbumBox(CPlayerControls& player) : player_(player) {}

  void SetAlbumData(const channel::RecommendAlbumStruct& album);
  void Reset() override;

 protected:
  std::string GetSkinFile() const override { return "ctx/VDetailRecommendAlbumUI.xml"; }
  bool InitBox() override;
  bool InitExtraControls(ui::Box& root) override;
  bool BindEvents() override;

 private:
  CPlayerControls& player_;
  channel::RecommendAlbumStruct record_;
  ui::Label* reason_ = nullptr;
  ui::Button* favor_ = nullptr;
  ui::Button* favored_ = nullptr;
  CFavoriteToggle favorite_;
};

// Two columns of recommended dramas, which grow by a batch at a time. A batch goes to the column
// that is shorter, alternating from there. UI thread only.
class CPlayerDetailsRecommendBox : public CCustomBaseBox {
 public:
  explicit CPlayerDetailsRecommendBox(CPlayerControls& player) : player_(player) {}
  ~CPlayerDetailsRecommendBox() override;

  // False for an empty batch.
  bool LoadRecommendDramas(const std::vector<channel::RecommendAlbumStruct>& dramas);
  // A batch did not come: says so under the cards, with a retry that hides it and runs `retry`.
  void ShowFailure(std::function<void()> retry);
  void ClearItems() override;
  // The list around the box has scrolled: the cards that came into view are reported.
  void OnParentScroll();
  void SetPos(const ui::Rect& rect) override;

  int GetCardCount() const;

 protected:
  std::string GetSkinFile() const override { return "ctx/PlayerDetailsRecommendUI.xml"; }
  bool InitBox() override;

 private:
  void CheckExposure();
  void HideFailure();
  // The heading, the columns and the failure's line, whichever show.
  void FitHeight();
  std::unique_ptr<CDetailsRecomAlbumBox> TakeCard();

  CPlayerControls& player_;
  ui::Label* title_ = nullptr;
  ui::Box* left_ = nullptr;
  ui::Box* right_ = nullptr;
  ui::Box* row_ = nullptr;
  ui::Control* failed_ = nullptr;
  std::function<void()> retry_;
  // What the columns hold. The columns show them unowned, so that a clear keeps them for reuse.
  std::vector<std::unique_ptr<CDetailsRecomAlbumBox>> cards_;
  std::deque<std::unique_ptr<CDetailsRecomAlbumBox>> spare_cards_;
};

// The card of an actor on the introduction page: head and name. A click does nothing.
class CVActorBox : public CAlbumBox {
 public:
  void SetActorData(const channel::AlbumStruct& actor);

 protected:
  std::string GetSkinFile() const override { return "ctx/VActorUI.xml"; }
  bool InitBox() override;
  bool BindEvents() override;
  std::string GetPosterSuffix() const override;
  void ApplyPosterFile(const WString& path) override;

 private:
  ui::Label* name_ = nullptr;
};

// The head picture's part that the actor card shows: `head_part`, a square from the middle of the
// narrow copy.
std::string MakeActorImageText(const WString& path, const ui::Rect& head_part);
