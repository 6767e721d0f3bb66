#pragma once

#include <string>

#include "QvClient/data/channel/album.h"
#include "QvClient/ui/catalogue/custom_base_box.h"
#include "QvClient/ui/catalogue/poster_request.h"
#include "platform/kit/button.h"

// The navigator target of the VIP channel, whose rows and cards answer the pointer in gold.
inline constexpr char kVipChannelPosition[] = "CHANNEL_VIP";

// The poster card of one drama, and the base of every other album card. A click plays the drama.
// The poster loads once the card is inside its window. UI thread only.
//
// A card with a skin of its own overrides InitBox and BindEvents, and finds at least `poster_`.
class CAlbumBox : public CCustomBaseBox {
 public:
  // Ignored until the card has joined a window.
  void SetAlbumData(const channel::AlbumStruct& album);
  const channel::AlbumStruct& GetAlbumData() const { return album_; }

  // Makes it the taller card that lists the drama's genres. Call it before adding the card.
  void ShowTagRow() { has_tag_row_ = true; }

  // Shows the poster from the cache, or downloads it. A card whose picture is cached elsewhere
  // passes its own URL and path to DownloadImage.
  virtual void HandlePosterImage();

  void SetPos(const ui::Rect& rect) override;
  void OnEnterView() override;
  void Reset() override;
  void SetItemSize(ui::Size size) override;

 protected:
  std::string GetSkinFile() const override { return "ctx/VAlbumUI.xml"; }
  bool InitBox() override;
  bool BindEvents() override;

  virtual std::string GetPosterSuffix() const;
  virtual bool InitExtraControls(ui::Box& /*root*/) { return true; }
  virtual void ApplyPosterFile(const WString& path);

  // Keeps the record, and forgets the poster of the one before.
  void StoreAlbum(const channel::AlbumStruct& album);
  // Applies the file at `path`, after downloading it if it is not there.
  void DownloadImage(const std::string& url, const WString& path);
  bool IsPosterLoaded() const { return poster_loaded_; }
  void OnClick();
  // Tells the row that holds the card.
  void OnPosterMouseEnter();

  // Null where a derived card has no use for them.
  ui::Button* poster_ = nullptr;
  ui::Button* title_ = nullptr;
  ui::Button* desc_ = nullptr;
  bool load_only_when_visible_ = true;

 private:
  int GetDesignHeight() const;
  int GetCaptionHeight() const;
  void FillTagRow();
  void ClearPoster();

  ui::Control* poster_gap_ = nullptr;
  ui::Label* corner_mark_ = nullptr;
  ui::HBox* tag_box_ = nullptr;
  ui::Control* tag_gap_ = nullptr;

  channel::AlbumStruct album_;
  CPosterRequest poster_request_;
  bool poster_loaded_ = false;
  bool has_tag_row_ = false;
};

// Whether any of a control lies inside its window, after scrolling.
bool IsInsideWindow(const ui::Control& control);
