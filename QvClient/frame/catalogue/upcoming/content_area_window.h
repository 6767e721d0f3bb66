#pragma once

#include <memory>
#include <vector>

#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/data/http/reply.h"
#include "QvClient/ui/load_failure_view.h"
#include "platform/kit/list_box.h"
#include "platform/kit/window.h"

class CUpComingAlbumBox;
class CUpcomingPreviewPlayer;
namespace channel {
struct ShareRewardStruct;
struct UpcomingAlbumStruct;
}  // namespace channel

// The list of the upcoming page, with its preview player. A wheel turn at the list's end posts
// UWM_UPCOMING_LOAD_MORE to the parent. UI thread only.
class CUpcomingPageContentAreaWindow : public ui::WindowImplBase {
 public:
  using Albums = std::vector<channel::UpcomingAlbumStruct>;

  CUpcomingPageContentAreaWindow();
  ~CUpcomingPageContentAreaWindow() override;

  std::string GetWindowClassName() const override;

  void LoadUpcomingDramaList(const Albums& albums);
  // The first page did not come. The view's retry, like the wheel, posts UWM_UPCOMING_LOAD_MORE.
  void ShowLoadFailure();
  void AppendUpcomingDramaList(const Albums& albums);

  void RelayoutPreviewPlayer();
  void ShowPreviewCover(bool show);
  void LeavePreviewedCard();

 private:
  std::string GetSkinFolder() const override { return "main"; }
  std::string GetSkinFile() const override { return "UpComingPageContentUI.xml"; }
  std::unique_ptr<ui::Control> CreateControl(std::string_view element) override;
  void InitWindow() override;
  LRESULT HandleMessage(const ui::Message& message) override;
  void OnSize(SizeType type, ui::Size size) override;
  void OnTimer(WPARAM id) override;

  // Null when the drama has none.
  CUpComingAlbumBox* FindCard(std::int64_t drama_id) const;
  int GetDisplayMode() const;
  void OnScheduleInfoResponse(const api::Reply<channel::ShareRewardStruct>& info);
  void PreviewFirstCard();

  ui::Control* page_root_ = nullptr;
  ui::Control* empty_box_ = nullptr;
  CLoadFailureView failure_;
  ui::ListBox* list_ = nullptr;
  // Null when the skin is incomplete, and the window does nothing then.
  std::unique_ptr<CUpcomingPreviewPlayer> player_;
  CancelableClient requests_;
};
