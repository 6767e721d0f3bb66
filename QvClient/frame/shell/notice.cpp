#include "QvClient/frame/shell/notice.h"

#include <algorithm>

namespace {

constexpr NoticeLook kNoticeLooks[] = {
    {NoticeKind::kSuccess, "notice_success", "sidebar_tip_success"},
    {NoticeKind::kFailure, "notice_failure", "sidebar_tip_failure"},
};

}  // namespace

const NoticeLook& GetNoticeLook(NoticeKind kind) {
  return *std::ranges::find(kNoticeLooks, kind, &NoticeLook::kind);
}
