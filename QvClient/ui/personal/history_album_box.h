#pragma once

#include <string>

#include "QvClient/data/channel/history.h"
#include "QvClient/ui/catalogue/album_box.h"

// Where a history card's poster is kept: the history folder, the MD5 of the URL and the URL's
// extension, of letters and digits only, so that the service's text never shapes a path. Empty for
// a URL without a dot, which names no picture.
WString GetHistoryPosterPath(std::string_view url);

// The percentage of an entry that was watched, as shown: not capped, 0 without a length.
int WatchedPercent(int position, int length);

// One entry of the watch history: poster, title with the episode, and how much was watched. A
// click goes on with that episode where it was left. This one is the full history window's card.
// UI thread only.
class CHistoryAlbumBox : public CAlbumBox {
 public:
  // Ignored until the card has joined a window.
  void SetHistoryData(const channel::HistoryAlbumStruct& entry);
  const channel::HistoryAlbumStruct& GetHistoryData() const { return entry_; }

  void HandlePosterImage() override;
  void OnEnterView() override {}
  void Reset() override;

 protected:
  std::string GetSkinFile() const override { return "ctx/HistoryAlbumUI.xml"; }
  bool InitBox() override;
  bool BindEvents() override;

  // The theme's class of the card's figures: its size as designed, and for the grid's cards the
  // poster's height for one unit of width.
  virtual const char* GetFigureClass() const { return "history_full_card"; }
  ui::Size GetDesignSize() const;
  virtual std::string GetPosterUrl() const { return entry_.coverUrl; }
  // Whether the card belongs to the full history window, which hides once a card plays.
  virtual bool IsInFullWindow() const { return true; }
  // The title and the progress line of the entry.
  virtual void ShowEntry();
  void StoreEntry(const channel::HistoryAlbumStruct& entry);
  virtual void OnPlayClicked();

  channel::HistoryAlbumStruct entry_;
};

// The card of the personal centre's history grid: edition A's, landscape. Its parts keep their
// share of the height at any size.
class CHistoryModuleAlbumBox : public CHistoryAlbumBox {
 public:
  void SetHistoryAlbumData(const channel::HistoryAlbumStruct& entry) { SetHistoryData(entry); }
  void SetItemSize(ui::Size size) override;

 protected:
  std::string GetSkinFile() const override { return "ctx/HistoryModuleAlbumUI.xml"; }
  const char* GetFigureClass() const override { return "history_module_card"; }
  bool IsInFullWindow() const override { return false; }
  void ShowEntry() override;
  // The poster's height for one unit of width.
  double GetPosterRatio() const;
};

// Edition B's card of the same grid, with a portrait poster.
class CHistoryModuleVAlbumBox : public CHistoryModuleAlbumBox {
 protected:
  std::string GetSkinFile() const override { return "ctx/HistoryModuleVAlbumUI.xml"; }
  const char* GetFigureClass() const override { return "history_module_portrait_card"; }
};
