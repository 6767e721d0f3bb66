#pragma once

// Frame times move with the machine's load. Each bench that times frames paints this reference
// between them, and reports its frames against the reference's.

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace bench {

// A 1600 x 900 page of cards painted into memory, the way the kit paints a list: rounded posters
// scaled from larger pictures, and a line of text under each. The same in every bench.
class ReferenceFrame {
 public:
  ReferenceFrame()
      : page_(1600, 900, QImage::Format_ARGB32_Premultiplied),
        poster_(400, 600, QImage::Format_RGB32) {
    QLinearGradient shade(0, 0, 400, 600);
    shade.setStops({{0, QColor(200, 120, 60)}, {1, Qt::black}});
    QPainter(&poster_).fillRect(poster_.rect(), shade);
  }

  // Paints once; answers the milliseconds that it took.
  double Paint() {
    const auto start = std::chrono::steady_clock::now();
    QPainter painter(&page_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(page_.rect(), QColor(24, 24, 28));
    painter.setFont(QFont("Noto Sans CJK SC", 12));
    painter.setPen(Qt::white);
    for (int y = 0; y < page_.height(); y += 305) {
      for (int x = 0; x < page_.width(); x += 200) {
        QPainterPath round;
        round.addRoundedRect(x, y, 188, 251, 8, 8);
        painter.save();
        painter.setClipPath(round);
        painter.drawImage(QRect(x, y, 188, 251), poster_);
        painter.restore();
        painter.drawText(x, y + 275, QString::fromUtf16(u"长夜将尽 2024·悬疑"));
      }
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
  }

 private:
  QImage page_;
  QImage poster_;
};

// The 95th percentile.
inline double P95(std::vector<double> times) {
  std::ranges::sort(times);
  return times.empty() ? 0 : times[times.size() * 95 / 100];
}

// "<name>_vs_reference" and "<name>_ms_p95", of frames timed in turns with the reference's.
inline void PrintFrames(const char* name, const std::vector<double>& ours,
                        const std::vector<double>& reference) {
  std::printf("%s_vs_reference: %.2f\n%s_ms_p95: %.2f\n", name, P95(ours) / P95(reference), name,
              P95(ours));
}

}  // namespace bench
