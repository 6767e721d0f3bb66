/*
 * Fills one follower item and fetches its head picture separately: filling and each new position
 * both call LoadHeadImage, and head_shown_ tells it when nothing is left to load.
 */
#include "QvClient/ui/messages/message_fans_box.h"

#include "QvClient/ui/catalogue/poster_cache.h"
#include "platform/kit/controls.h"
#include "platform/kit/theme.h"

bool CMessageFansBox::InitBox() {
  const bool complete = LoadSkin() && Require("head_img", head_) && Require("fans_name", name_) &&
                        Require("fans_content", content_) && Require("fans_time", time_);
  // Read before a loaded picture can replace it, and only when head_ was found; Reset puts it
  // back.
  if (complete) default_head_ = head_->GetBkImage();
  return complete;
}

int CMessageFansBox::SetMessageData(const login::UserMessageStruct& message) {
  message_ = message;
  if (!IsInitialized()) return 0;
  name_->SetText(nbase::Utf8ToWide(message.author.nickName));
  content_->SetText(nbase::Utf8ToWide(message.content));
  time_->SetText(nbase::Utf8ToWide(message.createTimeStr));
  head_shown_ = message.author.headImgUrl.empty();
  const int height = ui::GetClassFigure("message_fans_item", "height");
  SetFixedHeight(height);
  LoadHeadImage();
  return height;
}

void CMessageFansBox::SetPos(const ui::Rect& rect) {
  CCustomBaseBox::SetPos(rect);
  LoadHeadImage();
}

void CMessageFansBox::LoadHeadImage() {
  // An item filled before it has a window gives up here, and SetPos tries again.
  if (head_shown_ || !IsInitialized() || !GetWindow()) return;
  const std::string& url = message_.author.headImgUrl;
  head_request_.Load(url + kPosterW100, GetAlbumCachePath(url, kCommentPictureKey),
                     [this](const WString& path) {
                       head_->SetBkImage(path);
                       head_shown_ = true;
                     });
}

void CMessageFansBox::Reset() {
  CCustomBaseBox::Reset();
  // A picture still on its way belongs to the former follower and must not land on the next one.
  head_request_.Cancel();
  head_shown_ = true;
  message_ = {};
  if (IsInitialized()) head_->SetBkImage(default_head_);
}
