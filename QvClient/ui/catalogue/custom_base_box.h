#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "QvClient/playback/play_source.h"
#include "QvClient/ui/catalogue/window_box.h"

namespace channel {
struct HistoryAlbumStruct;
}

// What a "zelkjump://" link asks for. Both are empty for any other text.
struct JumpTarget {
  std::string kind;
  std::string value;

  friend bool operator==(const JumpTarget&, const JumpTarget&) = default;
};

// Base of every card, row and list item. It builds its content from a skin file when it first joins
// a window, so add a box to its container before filling it. It knows where it is shown, for the
// usage events, and can be reset and filled again. UI thread only.
class CCustomBaseBox : public CWindowTransCoverBox {
 public:
  // Tells the owner of a page which pool a box goes back to.
  enum class BoxType {
    kOther = 0,
    kCardRow = 1,
    kMagicCubeRow = 2,
    kPageBanner = 3,
    kCoverBanner = 4,
    kVipBanner = 5,
    kEmptyPage = 11,
  };

  using TrackParams = std::map<std::string, std::string>;

  explicit CCustomBaseBox(BoxType type = BoxType::kOther) : box_type_(type) {}

  BoxType GetBoxType() const { return box_type_; }

  void Init() override;
  // Calls OnEnterView when the top left corner, unscrolled, has come to lie before the window's
  // right and bottom edges. A list reports the boxes that scroll in itself.
  void SetPos(const ui::Rect& rect) override;

  // What pages and rows ask of every box.

  virtual void OnEnterView() {}
  virtual void OnScrollChanged(ui::Point /*position*/) {}
  // Removes the items that a container shows.
  virtual void ClearItems() {}
  virtual void AdjustToWindowSize(int /*width*/, int /*height*/) {}
  // Empties the box for another filling; its content and display mode stay.
  virtual void Reset();
  virtual void SetItemSize(ui::Size /*size*/) {}
  virtual ui::Size GetItemSize() const { return {1, 1}; }
  // The size of each box that a row holds.
  virtual void SetChildItemSize(ui::Size /*size*/) {}
  // A layout variant, whose numbers are between a page and its boxes.
  virtual void SetDisplayMode(int mode) { display_mode_ = mode; }
  int GetDisplayMode() const { return display_mode_; }
  // Sets the mode, and answers the height that the box has in it.
  virtual int ApplyDisplayMode(int mode);
  virtual bool IsReady() const { return true; }
  // Added to the box's click and exposure events.
  virtual TrackParams GetExtraTrackParams() const { return {}; }

  // Where the box is shown.

  void SetSourcePage(std::string_view page) { source_page_ = page; }
  void SetSourceChannel(std::string_view channel) { source_channel_ = channel; }
  void SetPlaySource(const PlaySource& source) { play_source_ = source; }
  const std::string& GetSourcePage() const { return source_page_; }
  const std::string& GetSourceChannel() const { return source_channel_; }
  const PlaySource& GetPlaySource() const { return play_source_; }
  // Gives all three to a box inside this one.
  void CopyLabelsTo(CCustomBaseBox& box) const;

  bool IsInView() const { return in_view_; }
  void SetInView(bool in_view) { in_view_ = in_view; }
  bool IsExposureReported() const { return exposure_reported_; }
  void SetExposureReported(bool reported) { exposure_reported_ = reported; }
  // How far the box must reach into the window to count as in view.
  void SetExposureOffset(int offset) { exposure_offset_ = offset; }

  // Actions.

  // Plays the drama, from where the user left it. Answers the request id for the click's event;
  // empty when nothing was started.
  std::string PlayDrama(std::int64_t season_id) const;
  // Follows a "zelkjump://" link and reports the click. False when it leads nowhere.
  bool HandleJumpUrl(std::string_view link, const std::string& content_name) const;
  static JumpTarget ParseJumpUrl(std::string_view link);
  // True only when a web page was opened; a season is started and still answers false.
  static bool DoTargetAction(std::string_view type, const std::string& target_id,
                             const std::string& request_id);

  // Helpers.

  // An empty record when the season was never watched.
  static channel::HistoryAlbumStruct GetSeasonHistoryRecord(std::int64_t season_id);
  // "9999", "1.2W", "10W+"; empty for none.
  static WString FormatCount(int count);
  // As much of a past time as tells it from now.
  static WString FormatTimeText(std::int64_t time_ms);
  // An image text for as much of the picture's centre as has the given shape.
  static std::string GenerateCropImgAttr(const WString& path, int width, int height);
  // A name in the album folder, without a dot before the extension. Empty on failure.
  static WString GenerateImgPath(std::string_view url, std::string_view suffix);

 protected:
  // Relative to the theme.
  virtual std::string GetSkinFile() const { return {}; }
  // Builds the content and finds its controls; BindEvents follows. When either answers false the
  // box is left empty, and what was found is gone: ask IsInitialized before using a control.
  virtual bool InitBox() { return true; }
  virtual bool BindEvents() { return true; }
  bool IsInitialized() const { return initialized_; }
  bool LoadSkin() { return LoadContent(GetSkinFile()) != nullptr; }

  // Reports a click on a drama, with the section's labels if the box has them.
  void ReportDramaClick(const std::string& request_id, const std::string& name,
                        std::int64_t season_id) const;
  // The same with the source page and channel only.
  void ReportPlainClick(const std::string& request_id, const std::string& name,
                        std::int64_t season_id) const;
  // Reports that a drama was seen, once for each filling.
  void ReportDramaExposure(const std::string& name, std::int64_t season_id);

  // A pool for the boxes inside this one, which are shown with AddUnowned. Reset frees them all.
  void AddOwnedBox(std::unique_ptr<CCustomBaseBox> box);
  // Null when none is free. Hand it back with AddOwnedBox.
  std::unique_ptr<CCustomBaseBox> TakeRecycledBox();

 private:
  const BoxType box_type_;
  PlaySource play_source_;
  std::string source_page_;
  std::string source_channel_;
  int display_mode_ = 1;
  int exposure_offset_ = 0;
  bool initialized_ = false;
  bool exposure_reported_ = false;
  bool in_view_ = false;
  std::vector<std::unique_ptr<CCustomBaseBox>> owned_boxes_;
  std::deque<std::unique_ptr<CCustomBaseBox>> free_boxes_;
};
