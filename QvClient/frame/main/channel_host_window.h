#pragma once

#include "QvClient/data/channel/page.h"
#include "QvClient/frame/main/channel_page_window.h"

// The part of the main window that shows whichever channel the navigator has chosen: its rows, laid
// out beside the navigator for the window's width. UI thread only.
class CChannelHostWindow : public CChannelPageWindow {
 protected:
  // Shows the list and requests the page. The rows of another channel go at once; the channel's own
  // stay until the answer has come.
  void OpenChannel(const channel::ChannelNavigatorStruct& entry);
  // Hides the list. An answer that is still on its way is dropped.
  void CloseChannel();

  // The list has just been emptied: the banner goes in first, with AddUnowned. `banners` is empty
  // for a page without one, and while a page is awaited.
  virtual void LoadBanner(const channel::ChannelNavigatorStruct& /*entry*/,
                          const channel::BannerListStruct& /*banners*/) {}
  // No answer came, and there is nothing to show in its place.
  virtual void OnChannelUnreachable() = 0;

  void InitWindow() override;

 private:
  void OnRequestChannelPageResponse(const std::string& position,
                                    const api::Reply<channel::ChannelPageStruct>& page) override;
  bool LoadChannelPageData(const std::string& position,
                           const channel::ChannelPageStruct& page) override;

  void AddSection(const channel::SectionStruct& section);
  void AddEmptyPage();
  void SizeRows();

  channel::ChannelNavigatorStruct entry_;
};

// The size of a channel page's cards in a main window of that width.
ui::Size GetChannelCardSize(int window_width);
