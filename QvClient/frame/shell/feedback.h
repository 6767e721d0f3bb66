#pragma once

#include <functional>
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

// Learns on the UI thread whether a browser could be asked to show the page.
using PageOpened = std::function<void(bool opened)>;

// Opens the feedback page in the browser, and has the reporter upload the logs that go with it.
void OpenForm(PageOpened done);

// Opens the signed-in user's earlier feedback in the browser. Signed out, there is nothing to show
// and `done` hears false.
void OpenList(PageOpened done);

}  // namespace feedback
