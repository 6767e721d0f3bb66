#pragma once

#include <memory>
#include <string>

#include "QvClient/data/channel/page.h"
#include "QvClient/data/http/cancelable_client.h"
#include "platform/kit/list_box.h"
#include "platform/kit/window.h"

class CHCacheCardBox;
namespace channel {
struct ChannelPageStruct;
struct SectionStruct;
}  // namespace channel

// Requests a channel's page and shows its sections as the rows of the list "client". Rows that
// leave the list are kept and filled again, so that switching channels builds nothing from skins.
// UI thread only.
class CChannelPageWindow : public ui::WindowImplBase {
 public:
  CChannelPageWindow();
  ~CChannelPageWindow() override;

  std::string GetWindowClassName() const override;

  // `position` is the `target` of the channel's navigator entry.
  void RequestChannelPageData(const std::string& position);

 protected:
  std::string GetSkinFolder() const override { return "main"; }
  std::string GetSkinFile() const override { return "ChannelPageUI.xml"; }
  void InitWindow() override;

  // An empty body changes nothing.
  virtual void OnRequestChannelPageResponse(const std::string& position,
                                            const api::Reply<channel::ChannelPageStruct>& page);
  // This one shows the card rows only. False, with the list untouched, without any section.
  virtual bool LoadChannelPageData(const std::string& position,
                                   const channel::ChannelPageStruct& page);

  // Tags the page's sections and cards with the position, and loads it.
  void LoadParsedPage(const std::string& position, channel::ChannelPageStruct page);

  // Null when the skin has none.
  ui::ListBox* page_list() const { return page_list_; }
  // Empties the list; its rows go to the pools.
  void RecycleRows();
  // Appends an empty row of the kind that the section needs. Null for a section that has no cards,
  // or is of an unknown type.
  CHCacheCardBox* AddRowFor(const channel::SectionStruct& section, int page_id);

 private:
  struct RowPools;

  // Scrolling lays nothing out, so the rows that it brings into the window are told here.
  void OnListScrolled();

  ui::ListBox* page_list_ = nullptr;
  const std::unique_ptr<RowPools> pools_;
  CancelableClient requests_;
};
