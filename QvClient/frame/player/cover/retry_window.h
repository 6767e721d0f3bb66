#pragma once

#include "platform/kit/window.h"

enum class RetryKind { kNoNetwork = 0, kLoadFailed = 1 };

// Covers the video when an episode cannot be played: says why, and offers another try. UI thread
// only.
class CPlayerRetryWindow : public ui::WindowImplBase {
 public:
  explicit CPlayerRetryWindow(RetryKind kind) : kind_(kind) {}

  std::string GetWindowClassName() const override;

  void SetKind(RetryKind kind);

 private:
  std::string GetSkinFolder() const override { return "player"; }
  std::string GetSkinFile() const override { return "PlayerRetryWindow.xml"; }
  void InitWindow() override;

  RetryKind kind_;
};
