#pragma once

#include <string>

// The computer, as the service's feedback page wants it described.
struct FeedbackDeviceInfo {
  std::string netENV;
  std::string phoneType;
  std::string mobile;
  std::string phoneOSVersion;
  std::string phoneOSType;
};

std::string SerializeFeedbackDeviceInfo(const FeedbackDeviceInfo& info);

namespace feedback {

// Opens the feedback page in the browser, and has the reporter upload the logs that go with it.
void OpenForm();

// Opens the signed-in user's earlier feedback in the browser.
void OpenList();

}  // namespace feedback
