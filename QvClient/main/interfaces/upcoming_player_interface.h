#pragma once

#include <string>
#include <string_view>

#include "QvClient/data/interface.h"
#include "platform/kit/message.h"

// The small preview player of the upcoming page.
class CUpcomingPlayerInterface : public CInterface {
 public:
  static constexpr std::string_view kName = "upcoming_player";

  // Makes the drama current and plays its preview.
  virtual bool PlayPreview(const std::string& drama_id, const std::string& url,
                           const std::string& duration) = 0;
  // Makes a drama that has no preview current.
  virtual bool SelectWithoutPreview(const std::string& drama_id) = 0;
  // Stops the preview and opens its drama in the player.
  virtual bool OpenCurrentDrama() = 0;
  virtual void Stop() = 0;
  // Empty unless a preview is playing.
  virtual std::string GetPlayingDramaId() const = 0;

  virtual void SetMute(bool mute) = 0;
  // Volumes run from 0 to 100.
  virtual void ChangeVolumeBy(int delta) = 0;
  virtual int GetVolume() const = 0;
  virtual void SetVolume(int volume) = 0;

  // Null when that window does not exist.
  virtual HWND GetPlayerWindowHandle() const = 0;
  virtual HWND GetCoverWindowHandle() const = 0;
};
