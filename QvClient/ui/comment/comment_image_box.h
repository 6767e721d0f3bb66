#pragma once

#include <optional>

#include "QvClient/ui/catalogue/custom_base_box.h"
#include "QvClient/ui/catalogue/poster_request.h"
#include "platform/os/file.h"

namespace ui {
class Button;
}

// The thumbnail of a picture attached to a comment or reply being written. The side panel sets
// the picture as its background, and for a picture of an edited comment its URL as its data id;
// the box only offers a close button while the pointer is over it. Closing hides the box, which
// the panel then no longer counts, and tells the panel's window. While it shows a file, the box
// holds it under a shared lock, so that clearing the cache passes over a picture still to be
// published. UI thread only.
class CCommentImageBox : public CCustomBaseBox {
 public:
  enum class Editor { kComment = 0, kReply = 1 };

  explicit CCommentImageBox(Editor editor) : editor_(editor) {}

  // A picture the user picked.
  void SetPictureFile(const WString& path);
  // A picture of the comment being edited, from the cache of the comment pictures or the service.
  // Until it has come, or when it cannot, the box has no file to send.
  void SetPictureUrl(const std::string& url);
  // A picture of the comment being edited that has not come asks for it again; false when there is
  // nothing to fetch.
  bool FetchPictureAgain();
  // The file to upload; empty while the picture has no file.
  const WString& GetPictureFile() const { return file_; }
  const std::string& GetPictureUrl() const { return url_; }

 private:
  std::string GetSkinFile() const override { return "ctx/CommentImageUI.xml"; }
  bool InitBox() override;
  void ShowClose(bool show);
  void OnClose();
  void ShowFile(const WString& path);

  const Editor editor_;
  WString file_;
  std::optional<os::File> held_;  // file_, open under a shared lock.
  std::string url_;
  CPosterRequest picture_;
  ui::Button* poster_ = nullptr;
  ui::Button* close_ = nullptr;
};
