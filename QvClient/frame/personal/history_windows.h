#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "QvClient/data/channel/history.h"
#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/data/http/pager.h"
#include "QvClient/ui/box_pool.h"
#include "QvClient/ui/load_failure_view.h"
#include "QvClient/ui/personal/history_section_cards.h"
#include "platform/kit/list_box.h"
#include "platform/kit/window.h"

// The watch history, the local entries merged with the service's, in up to three spans of time.
// Both windows show the local list at once and then ask the service. An answer given for an
// earlier user, or from before a clear, is dropped. UI thread only.

// Told when the service would not forget the history.
inline constexpr char16_t kHistoryClearRefused[] = u"观看历史未能清空，请稍后重试";

// The personal centre's history tab: a grid that reflows with the width, and asks for the service's
// next page when the wheel turns down at the bottom, until the service says it sent the last.
class CHistoryModuleWindow : public ui::WindowImplBase {
 public:
  std::string GetWindowClassName() const override { return "HistoryModuleWindow"; }

  // The local list, and the service's first page.
  void ReloadHistory();
  // Asks the service to forget the history, and empties the tab once it has; `done` learns
  // whether it did, and the caller then tells the hub, which the local store follows. A refusal
  // keeps everything.
  void ClearAllHistory(std::function<void(bool cleared)> done);

 private:
  std::string GetSkinFolder() const override { return "main"; }
  std::string GetSkinFile() const override { return "HistoryModuleUI.xml"; }
  void InitWindow() override;
  LRESULT HandleMessage(const ui::Message& message) override;
  void OnSize(SizeType type, ui::Size size) override;

  bool LoadHistoryData(channel::HistoryList history);
  bool AppendHistoryData(channel::HistoryList history);
  CHistoryModuleCardBox* AddCard(const channel::HistorySectionStruct& section);
  TaskToken RequestHistoryPage(int page, CPager::Completion done);
  void OnHistoryResponse(const CPager::Page& page);
  void ShowFailure();
  void RestoreScroll(int position);
  void ReloadPending();
  void Expose();

  ui::ListBox* list_ = nullptr;
  ui::Control* empty_box_ = nullptr;
  // A signed-in user's history that neither the device nor the service could give.
  CLoadFailureView failure_;
  CardGrid grid_;
  CBoxPool<CHistoryModuleCardBox> cards_;
  CPager pager_{std::bind_front(&CHistoryModuleWindow::RequestHistoryPage, this),
                std::bind_front(&CHistoryModuleWindow::OnHistoryResponse, this)};
  // The history's generation when the page on its way was asked for.
  std::uint64_t requested_generation_ = 0;
  // A reload that waits for a saved sign-in.
  bool reload_when_restored_ = false;
  CancelableClient requests_;
};

// The pop-up history window over the main window's cover: the service's first page only.
class CHistoryFullWindow : public ui::WindowImplBase {
 public:
  std::string GetWindowClassName() const override { return "HistoryFullWindow"; }

  void ReloadHistory();

 private:
  std::string GetSkinFolder() const override { return "main"; }
  std::string GetSkinFile() const override { return "HistoryFullUI.xml"; }
  void InitWindow() override;

  bool LoadHistoryData(channel::HistoryList history);
  void OnHistoryResponse(std::uint64_t generation,
                         const api::Reply<channel::HistoryPageStruct>& answer);
  void OnCloseClicked();
  void OnClearAllClicked();
  void OnHistoryCleared(bool cleared);
  void Expose();

  ui::ListBox* list_ = nullptr;
  CBoxPool<CHistoryFullCardBox> cards_;
  CancelableClient history_request_;
  CancelableClient requests_;
};
