/*
 * Shows one picture that comes either as a local file or as a URL fetched through picture_. Both
 * ways end in ShowFile, which records the path in file_, opens it under the shared lock and paints
 * it cropped to the box. A set url_ with an empty file_ therefore marks a picture still to come.
 */
#include "QvClient/ui/comment/comment_image_box.h"

#include "QvClient/ui/catalogue/poster_cache.h"
#include "QvClient/ui/comment/comment_pictures.h"
#include "QvClient/ui/window_messages.h"
#include "platform/kit/controls.h"
#include "platform/kit/window.h"

bool CCommentImageBox::InitBox() {
  if (!LoadSkin() || !Require("poster", poster_) || !Require("close", close_)) return false;
  // The box hears the pointer come and go over both buttons, and moving from the picture onto
  // the close button never leaves it.
  Attach(ui::EventType::kMouseEnter, nbase::Bind(&CCommentImageBox::ShowClose, this, true));
  Attach(ui::EventType::kMouseLeave, nbase::Bind(&CCommentImageBox::ShowClose, this, false));
  close_->AttachClick(nbase::Bind(&CCommentImageBox::OnClose, this));
  return true;
}

void CCommentImageBox::SetPictureFile(const WString& path) {
  // A download still running for an earlier URL would otherwise replace the picked file when it
  // arrives.
  picture_.Cancel();
  url_.clear();
  ShowFile(path);
}

void CCommentImageBox::SetPictureUrl(const std::string& url) {
  file_.clear();
  held_.reset();
  url_ = url;
  SetDataID(url);
  SetAttribute("class", "comment_picture_waiting");
  picture_.Load(url + kPosterW400, GetCommentPicturePath(url),
                [this](const WString& path) { ShowFile(path); });
}

void CCommentImageBox::ShowFile(const WString& path) {
  file_ = path;
  held_ =
      os::File::Open(nbase::WideToUtf8(path), os::File::Mode::kRead, os::File::Lock::kSharedBrief);
  SetBkImage(GenerateCropImgAttr(path, GetFixedWidth(), GetFixedHeight()));
}

bool CCommentImageBox::FetchPictureAgain() {
  if (!file_.empty() || url_.empty()) return false;
  // The copy keeps the argument apart from url_, which SetPictureUrl assigns.
  SetPictureUrl(std::string(url_));
  return true;
}

void CCommentImageBox::ShowClose(bool show) {
  close_->SetVisible(show);
}

void CCommentImageBox::OnClose() {
  SetVisible(false);
  // Releases the file at once, though the hidden box keeps file_ and url_.
  held_.reset();
  if (ui::Window* window = GetWindow()) {
    ui::PostMessage(window->GetHWND(), editor_ == Editor::kComment ? UWM_COMMENT_IMAGE_CLOSED
                                                                   : UWM_REPLY_IMAGE_CLOSED);
  }
}
