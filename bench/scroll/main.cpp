// scroll_bench <theme folder> <scratch folder>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <fstream>

#include "bench/support/frames.h"
#include "platform/base/message_loop.h"
#include "platform/kit/controls.h"
#include "platform/kit/kit.h"
#include "platform/kit/skin.h"
#include "platform/kit/window.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 400;
// Together with kFrames this makes a run of 400 * 16 = 6400 pixels, which the scroll range of the
// shorter list must exceed.
constexpr int kPixelsPerFrame = 16;
constexpr nbase::Milliseconds kFramePause{8};

// CardList looks up "poster" and "title" by name to fill each card, so renaming them here means
// renaming them there.
constexpr char kCardSkin[] = R"(<Window><VBox>
  <Box height="251">
    <Button name="poster" width="stretch" height="stretch" bkcolor="poster" borderround="8"/>
    <Label text="4K" font="system_bold_12" textpadding="6,0,6,0" halign="right" margin="6"
           bkcolor="black60" borderround="4" normaltextcolor="vip"/>
  </Box>
  <Button name="title" font="system_16" margin="0,8,0,0" hottextcolor="accent"/>
  <Label class="hint" text="2024·悬疑·都市，一段长得放不下的简介文字"/>
</VBox></Window>)";

class ListWindow : public ui::Window {
  std::string GetWindowClassName() const override { return "ListWindow"; }
};

std::string WritePoster(const fs::path& folder, int number) {
  QImage poster(400, 600, QImage::Format_RGB32);
  QLinearGradient shade(0, 0, 400, 600);
  // Neighbours are 37 degrees of hue apart: number 9 gets 333, number 10 gets 370 % 360 = 10. A
  // hue first repeats after 360 posters.
  shade.setStops({{0, QColor::fromHsv(number * 37 % 360, 180, 220)}, {1, Qt::black}});
  // The painter is a temporary, so it has finished with the image before the image is saved.
  QPainter(&poster).fillRect(poster.rect(), shade);
  const std::string path = folder / (std::to_string(number) + ".jpg");
  poster.save(QString::fromStdString(path));
  return path;
}

// Lets the loop handle its waiting work between timed frames, outside their times. The task writes
// to a local of this call, so the call has to wait for it.
void Pause() {
  bool over = false;
  nbase::MessageLoop::Current()->PostTask([&] { over = true; }, kFramePause);
  nbase::MessageLoop::Current()->RunUntil([&] { return over; });
}

// A window of cards, whose frames are timed from a change of the scroll position to the finished
// frame.
class CardList {
 public:
  CardList(int cards, const fs::path& folder) {
    // Makes only the last folder of the path; the scratch folder above it must exist already.
    fs::create_directory(folder);
    // The stream is a temporary too: the skin is flushed and closed before the first BuildSkin
    // reads it.
    std::ofstream(folder / "card.xml") << kCardSkin;
    window_ = ui::Window::Create(std::make_unique<ListWindow>(), {});
    list_ = window_->GetRoot()->Emplace<ui::ListBox>(ui::Layout::kTile);
    list_->SetBkColor("page");
    list_->SetTileSize({188, 305});
    list_->SetChildMargin(12);
    for (int i = 0; i < cards; ++i) {
      ui::Box* card = list_->Add(ui::BuildSkin((folder / "card.xml").string(), window_));
      card->Find("poster")->SetBkImage(WritePoster(folder, i));
      card->Find<ui::Button>("title")->SetText(u"长夜将尽 " + nbase::Utf8ToWide(std::to_string(i)));
    }
    window_->SetRect({0, 0, 1600, 900});
    window_->Show();
    Pause();
    // Centres the run in the list. A range of 20000 starts it at (20000 - 6400) / 2 = 6800, and
    // the last frame stands at 6800 + 399 * 16 = 13184. A range under 6400 would give a negative
    // start.
    start_ = (list_->GetScrollRange().y - kFrames * kPixelsPerFrame) / 2;
  }
  ~CardList() { window_->Destroy(); }

  double Frame(int frame) {
    const auto before = nbase::Clock::now();
    list_->SetScrollPosY(start_ + frame * kPixelsPerFrame);
    // Delivers the pending update requests at once, for all receivers, so that the painting falls
    // inside the measured time instead of in a later turn of the loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    return std::chrono::duration<double, std::milli>(nbase::Clock::now() - before).count();
  }

 private:
  ui::Window* window_;
  ui::ListBox* list_;
  int start_ = 0;
};

// Sorts its own copy, so the caller's times keep their order. Of 400 values it takes index 200,
// the upper of the two middle ones. The list must not be empty.
double Median(std::vector<double> times) {
  std::ranges::sort(times);
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  nbase::MessageLoop loop;
  const ui::Kit kit({.application_name = "scroll_bench", .theme_folder = argv[1]});
  CardList few(200, fs::path(argv[2]) / "few");
  CardList many(2000, fs::path(argv[2]) / "many");
  bench::ReferenceFrame reference;
  // Once over the same frames first, so that both lists have their posters decoded and neither
  // carries the warming up.
  for (int frame = 0; frame < kFrames; ++frame) {
    few.Frame(frame);
    many.Frame(frame);
    reference.Paint();
    Pause();
  }
  std::vector<double> few_times;
  std::vector<double> many_times;
  std::vector<double> reference_times;
  for (int frame = 0; frame < kFrames; ++frame) {
    // The three take turns, so a spell of load on the machine falls on all of them rather than on
    // one.
    few_times.push_back(few.Frame(frame));
    Pause();
    many_times.push_back(many.Frame(frame));
    Pause();
    reference_times.push_back(reference.Paint());
    Pause();
  }
  bench::PrintFrames("scroll_frame", many_times, reference_times);
  // Near 1 when a frame costs the same however long the list is; medians of 6 ms and 5 ms print
  // 1.20.
  std::printf("scroll_2000_vs_200: %.2f\n", Median(many_times) / Median(few_times));
}
