#include "QvClient/frame/catalogue/calendar/play_date_page_window.h"
#include "QvClient/frame/catalogue/category_page_window.h"
#include "QvClient/frame/catalogue/upcoming/upcoming_window.h"
#include "QvClient/frame/main/channel_page_loading_window.h"
#include "QvClient/frame/main/main_page.h"
#include "QvClient/frame/messages/message_full_window.h"
#include "QvClient/frame/personal/personal_center_window.h"
#include "QvClient/main/interfaces/page_id.h"

std::vector<PageFactory> GetPageFactories(const EditionPages& edition_pages) {
  return {
      {kPageSearch, u"MainSearchWindow", edition_pages.create_search_page},

      {kPagePersonalCenter, u"PersonalCenterWindow", MakePage<CPersonalCenterWindow>},

      {kPageCategory, u"CategoryWindow", MakePage<CCategoryPageWindow>},

      {kPageLoading, u"ChannelLoadingWindow", MakePage<CChannelPageLoadingWindow>},

      {kPageUpcoming, u"UpComingWindow", MakePage<CUpcomingWindow>},

      {kPagePlayDate, u"PlayDateWindow", MakePage<CPlayDatePageWindow>},
  };
}

std::unique_ptr<ui::Window> CreateMessageWindow() {
  return std::make_unique<CMessageFullWindow>();
}
