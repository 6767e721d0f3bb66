#pragma once

// The message centre, as the main window that creates, places and shows it sees it. UI thread.
class CMessageCentre {
 public:
  // At every showing: opens on the system messages, loaded afresh, and counts the unread ones.
  virtual void ShowSystemMessages() = 0;

 protected:
  ~CMessageCentre() = default;
};
