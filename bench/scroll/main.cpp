// scroll_bench <theme folder> <scratch folder>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <fstream>

#include "platform/base/message_loop.h"
#include "platform/kit/controls.h"
#include "platform/kit/kit.h"
#include "platform/kit/skin.h"
#include "platform/kit/window.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 400;
constexpr int kPixelsPerFrame = 16;
constexpr nbase::Milliseconds kFramePause{8};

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
  shade.setStops({{0, QColor::fromHsv(number * 37 % 360, 180, 220)}, {1, Qt::black}});
  QPainter(&poster).fillRect(poster.rect(), shade);
  const std::string path = folder / (std::to_string(number) + ".jpg");
  poster.save(QString::fromStdString(path));
  return path;
}

void Pause() {
  bool over = false;
  nbase::MessageLoop::Current()->PostTask([&] { over = true; }, kFramePause);
  nbase::MessageLoop::Current()->RunUntil([&] { return over; });
}

// The sorted milliseconds from a change of the scroll position to the finished frame.
std::vector<double> MeasureFrames(int cards, const fs::path& folder) {
  fs::create_directory(folder);
  std::ofstream(folder / "card.xml") << kCardSkin;
  auto* window = ui::Window::Create(std::make_unique<ListWindow>(), {});
  auto* list = window->GetRoot()->Emplace<ui::ListBox>(ui::Layout::kTile);
  list->SetBkColor("page");
  list->SetTileSize({188, 305});
  list->SetChildMargin(12);
  for (int i = 0; i < cards; ++i) {
    ui::Box* card = list->Add(ui::BuildSkin((folder / "card.xml").string(), window));
    card->Find("poster")->SetBkImage(WritePoster(folder, i));
    card->Find<ui::Button>("title")->SetText(u"长夜将尽 " + nbase::Utf8ToWide(std::to_string(i)));
  }
  window->SetRect({0, 0, 1600, 900});
  window->Show();
  Pause();

  std::vector<double> times;
  const int start = (list->GetScrollRange().y - kFrames * kPixelsPerFrame) / 2;
  for (int frame = 0; frame < kFrames; ++frame) {
    const auto before = nbase::Clock::now();
    list->SetScrollPosY(start + frame * kPixelsPerFrame);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    times.push_back(
        std::chrono::duration<double, std::milli>(nbase::Clock::now() - before).count());
    Pause();
  }
  window->Destroy();
  std::ranges::sort(times);
  return times;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  nbase::MessageLoop loop;
  const ui::Kit kit({.application_name = "scroll_bench", .theme_folder = argv[1]});
  const std::vector<double> few = MeasureFrames(200, fs::path(argv[2]) / "few");
  const std::vector<double> many = MeasureFrames(2000, fs::path(argv[2]) / "many");
  std::printf("scroll_frame_ms_p95: %.2f\n", many[kFrames * 95 / 100]);
  std::printf("scroll_2000_vs_200: %.2f\n", many[kFrames / 2] / few[kFrames / 2]);
}
