#pragma once

#include "platform/kit/window.h"

class CPlayerControls;

enum class RetryKind { kNoNetwork = 0, kLoadFailed = 1 };

// Covers the video when an episode cannot be played: says why, and offers another try. UI thread
// only.
class CPlayerRetryWindow : public ui::WindowImplBase {
 public:
  CPlayerRetryWindow(RetryKind kind, CPlayerControls& player) : kind_(kind), player_(player) {}

  std::string GetWindowClassName() const override;

  void SetKind(RetryKind kind);

 private:
  std::string GetSkinFolder() const override { return "player"; }
  std::string GetSkinFile() const override { return "PlayerRetryWindow.xml"; }
  void InitWindow() override;

  RetryKind kind_;
  CPlayerControls& player_;
};
