#pragma once

#include "QvClient/data/search/search.h"
#include "QvClient/ui/catalogue/album_box.h"

// The poster card of a hit in a series or among the related dramas of edition A's search. A title
// in which the service marked the keyword is coloured; a reason or the hit's tags stand below it.
// UI thread only.
class CSearchVerticalAlbumBox : public CAlbumBox {
 public:
  enum class Kind {
    kSeries = 0,
    kRecommendation = 1,
    kRecommendationWithoutHits = 2,  // Of a search that found neither exact hits nor series.
  };

  explicit CSearchVerticalAlbumBox(Kind kind) : kind_(kind) {}

  void SetKind(Kind kind);
  void SetSearchKeyword(const std::string& keyword, const std::string& keyword_type);
  // Once the card has joined its row.
  void SetSearchAlbum(const search::SearchAlbumStruct& hit);

  void Reset() override;
  void SetDisplayMode(int mode) override;
  TrackParams GetExtraTrackParams() const override;

 private:
  std::string GetSkinFile() const override { return "ctx/VSearchAlbumUI.xml"; }
  bool InitBox() override;
  bool InitExtraControls(ui::Box& root) override;

  void ApplyKind();
  void FillTags(const std::vector<std::string>& tags);

  Kind kind_;
  search::SearchAlbumStruct hit_;
  std::string keyword_;
  std::string keyword_type_;
  ui::HBox* tags_ = nullptr;
};
