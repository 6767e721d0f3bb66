#pragma once

#include "platform/base/text.h"
#include "platform/kit/message.h"

// A notice tells that something was done, or that it could not be. A failure never wears the
// success's check.
enum class NoticeKind { kSuccess, kFailure };

// The skin classes that give a notice of that kind its look: the pop-up's box, and the one-line
// label "sidebar_tip" that some windows have.
struct NoticeLook {
  NoticeKind kind;
  const char* popup_class;
  const char* label_class;
};

const NoticeLook& GetNoticeLook(NoticeKind kind);

// A notice of one line, centred over `owner`, that goes by itself two seconds after it shows; for
// features that have no window of their own for it. Defined beside the notice's window, in
// frame/account. UI thread only.
void ShowNotice(HWND owner, WString text, NoticeKind kind);
