#include "QvClient/frame/main/service_connection.h"

#include <glog/logging.h>

#include <algorithm>

#include "QvClient/data/env/env_manager.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/model/settings_model.h"
#include "utility/string.h"

namespace {

constexpr std::string_view kServerTimeHeader = "ServerTimeStamp";
// The upcoming page covers the same dramas.
constexpr std::string_view kUnlistedRankList = "期待榜";

void StoreServerTime(const utility::net::HttpResponse& response) {
  // Proxies change the case of header names.
  const auto header = std::ranges::find_if(response.headers, [](const auto& field) {
    return field.first.size() == kServerTimeHeader.size() &&
           utility::string::find(field.first, kServerTimeHeader) == 0;
  });
  const auto time = header == response.headers.end() ? 0 : utility::string::stoll(header->second);
  if (time > 0) {
    CQvClientEnvManager::GetInstance().SetServerTimestamp(time);
  } else {
    LOG(ERROR) << "CServiceConnection::RequestServerTime no header " << kServerTimeHeader << ".";
  }
}

void ApplyGlobalConfig(const api::Reply<config::GlobalConfigStruct>& answer) {
  // Without an answer that reads, what the service said last time stays in the settings.
  if (!answer.record()) return;
  const config::GlobalConfigStruct& config = *answer.record();
  auto& environment = CQvClientEnvManager::GetInstance();
  environment.SetGlobalConfig(config);
  environment.SetCdnPlayOnBlock(config.ENABLE_CDN_PLAY_ON_BLOCK == 1);
  CSettingsModel::GetInstance().Change([&](env::ClientSettingsStruct& settings) {
    settings.app.main_popup_times_day = config.popup_frequency;
    settings.app.disable_gpu_danmu = config.ENABLE_PC120_CPU_DANMU;
  });
}

}  // namespace

void CServiceConnection::Connect() {
  if (std::exchange(connecting_, true)) return;
  requests_.AddTaskToken(CDataCenter::GetInstance().SelectDomain(
      std::bind_front(&CServiceConnection::OnDomainSelected, this)));
}

void CServiceConnection::RequestServerTime() {
  CDataCenter::GetInstance().RequestIpChange(GetLoginToken(), StoreServerTime);
}

void CServiceConnection::OnDomainSelected(bool found) {
  if (!found) return Fail();
  auto& service = CDataCenter::GetInstance();
  RequestServerTime();
  service.RequestGlobalConfig(
      GetLoginToken(), CDataCenter::Parsed(config::parser::ReadGlobalConfig, ApplyGlobalConfig));
  requests_.AddTaskToken(service.RequestChannelNavigator(
      GetLoginToken(),
      CDataCenter::Parsed(channel::navigator_parser::Read,
                          std::bind_front(&CServiceConnection::OnNavigatorResponse, this))));
  delegate_.OnServiceFound();
}

// Without channels there is nothing to show, whether none came, the service refused or it listed
// none that can be opened: the home page offers its retry.
void CServiceConnection::OnNavigatorResponse(
    const api::Reply<std::vector<channel::ChannelNavigatorStruct>>& navigator) {
  if (!navigator.record()) return Fail();
  auto channels = *navigator.record();
  std::erase_if(channels, [](const auto& entry) { return entry.id <= 0; });
  if (channels.empty()) return Fail();

  connecting_ = false;
  index_.channels = std::move(channels);
  delegate_.OnChannelsLoaded();
  requests_.AddTaskToken(CDataCenter::GetInstance().RequestTopHome(
      GetLoginToken(),
      CDataCenter::Parsed(channel::top_parser::ReadTopData,
                          std::bind_front(&CServiceConnection::OnTopHomeResponse, this))));
}

// Rank lists that did not come, or were refused, are left out of the navigator: they are not a
// list of none.
void CServiceConnection::OnTopHomeResponse(
    const api::Reply<std::vector<channel::TopListStruct>>& lists) {
  if (!lists.record()) return;
  index_.rank_lists = *lists.record();
  std::erase_if(index_.rank_lists, [](const auto& list) { return list.name == kUnlistedRankList; });
  delegate_.OnRankListsLoaded();
}

void CServiceConnection::Fail() {
  connecting_ = false;
  delegate_.OnConnectFailed();
}
