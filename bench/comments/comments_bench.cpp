// Borrows the tests' fixture for its home, its service and its client.

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>
#include <cstdio>
#include <map>

#include "QvClient/data/channel/comment.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/ui/comment/comment_simplified_box.h"
#include "bench/support/frames.h"
#include "platform/kit/controls.h"
#include "platform/kit/list_box.h"
#include "platform/kit/text_metrics.h"
#include "tests/support/client/client_test.h"
#include "tests/support/player/player_test.h"

namespace {

constexpr int kComments = 500;
constexpr int kFrames = 400;
constexpr int kPixelsPerFrame = 24;
constexpr nbase::Milliseconds kFramePause{8};

class Panel : public ui::Window {
  std::string GetWindowClassName() const override { return "CommentsBench"; }
};

void Pause(nbase::Milliseconds time) {
  bool over = false;
  nbase::MessageLoop::Current()->PostTask([&] { over = true; }, time);
  nbase::MessageLoop::Current()->RunUntil([&] { return over; });
}

class CommentsScroll : public test::ClientTest {
 protected:
  CommentsScroll()
      : ClientTest(kEditionA, {.banner_videos = false, .seeded_comments = kComments}) {}
};

TEST_F(CommentsScroll, FramesWhileScrolling) {
  Start();
  std::optional<std::string> body;
  CDataCenter::GetInstance().RequestDramaCommentList(
      "", local_service::demo::kFreeDrama, 1, kComments,
      [&](const std::string& answer) { body = answer; });
  ASSERT_TRUE(test::WaitFor([&] { return body.has_value(); }));
  const auto read = channel::comment_parser::ReadCommentPage(*body);
  ASSERT_TRUE(read.record());
  const channel::CommentPageStruct& page = *read.record();
  ASSERT_EQ(page.content.size(), std::size_t{kComments});

  auto* panel = ui::Window::Create(std::make_unique<Panel>(), {.kind = ui::WindowKind::kTopLevel});
  panel->SetRect(ui::Rect::At({0, 0}, {360, 900}));
  panel->Show(ui::Activation::kTakeFocus);
  auto* list = panel->GetRoot()->Emplace<ui::ListBox>();
  list->SetBkColor("page");
  std::map<std::string, int> pictures;  // With the downloads before the list.
  const std::uint64_t measures_before = ui::GetWrappedMeasureCount();
  for (const auto& comment : page.content) {
    auto* row = list->Emplace<CCommentSimplifiedBox>(test::Controls(),
                                                     CCommentSimplifiedBox::Kind::kDramaComment);
    row->SetCommentData(comment);
    // The home page may have shown the same picture under another cache name.
    for (const auto& picture : comment.images) {
      pictures.try_emplace(picture.url, static_cast<int>(service().Requests(picture.url).size()));
    }
  }
  test::Settle();
  const std::uint64_t measures = ui::GetWrappedMeasureCount() - measures_before;
  // Every picture is on its way once the rows are laid out; let them all come.
  Pause(nbase::Milliseconds(4000));

  std::vector<double> times;
  bench::ReferenceFrame reference;
  std::vector<double> reference_times;
  for (int frame = 0; frame < kFrames; ++frame) {
    const auto before = nbase::Clock::now();
    list->SetScrollPosY(frame * kPixelsPerFrame);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    times.push_back(
        std::chrono::duration<double, std::milli>(nbase::Clock::now() - before).count());
    Pause(kFramePause);
    reference_times.push_back(reference.Paint());
    Pause(kFramePause);
  }
  std::size_t downloads = 0;
  for (const auto& [url, before] : pictures) downloads += service().Requests(url).size() - before;
  bench::PrintFrames("comments_scroll_frame", times, reference_times);
  std::printf("comments_downloads_per_picture: %.2f\n",
              static_cast<double>(downloads) / static_cast<double>(pictures.size()));
  // A row's text is its only wrapped one.
  std::printf("comments_measures_per_text: %.2f\n",
              static_cast<double>(measures) / static_cast<double>(kComments));
  panel->Destroy();
}

}  // namespace
