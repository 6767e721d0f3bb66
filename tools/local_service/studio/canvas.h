#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <random>

namespace local_service::studio {

// From the top of the sky to the nearest silhouette.
struct Palette {
  QColor zenith;
  QColor sky;
  QColor horizon;
  QColor light;
  QColor land;
  QColor shadow;
};

QColor Mix(const QColor& from, const QColor& to, double share);
QColor Alpha(QColor color, double opacity);
QLinearGradient Vertical(double top, double bottom, const QGradientStops& stops);

// The bell curve: 1 at the centre, a third at `spread` from it.
double Bell(double distance, double spread);

// A picture in the making. Whatever its size in pixels, it is 1000 units high, so that one scene
// serves for posters and banners alike. The same seed gives the same picture.
class Canvas {
 public:
  static constexpr double kHeight = 1000;

  // The subject stands at `focus`, a share of the width.
  Canvas(QSize pixels, double focus, const Palette& palette, unsigned seed);

  double width() const { return width_; }
  double focus() const { return focus_; }
  const Palette& colors() const { return palette_; }
  QPainter& painter() { return painter_; }
  const QImage& image() const { return image_; }

  double Random(double low, double high);
  bool Chance(double probability) { return Random(0, 1) < probability; }

  // How many things to scatter for `density` of them on a square canvas.
  int Count(double density) const { return static_cast<int>(density * width_ / kHeight); }

  // Smooth noise between 0 and 1, with features one unit apart; octaves add finer ones.
  double Noise(double x, double y, int octaves = 1) const;

  // The ground below a line, given as its y for each x.
  QPainterPath Below(const std::function<double(double)>& line) const;

  void Fill(const QBrush& brush);
  void Fill(const QPainterPath& shape, const QBrush& brush);
  void Polygon(const QList<QPointF>& corners, const QBrush& brush);
  void Disc(QPointF centre, double radius, const QBrush& brush);
  void Line(QPointF from, QPointF to, double thickness, const QBrush& brush);

  // Adds light. `flatness` above 1 makes it wider than high.
  void Glow(QPointF centre, double radius, const QColor& color, double strength,
            double flatness = 1);

  // A band of cloud or mist around `y`, in puffs of about `puff` in size.
  void Haze(double y, double spread, const QColor& color, double opacity, QSizeF puff = {520, 110});

  // Turns everything below `shore` into water that mirrors what is above.
  void Reflect(double shore, double ripple);

  // Bloom, vignette and grain.
  void Develop();

 private:
  void AddGrain();

  QImage image_;
  QPainter painter_;
  const double scale_;
  const double width_;
  const double focus_;
  const Palette palette_;
  const unsigned seed_;
  std::mt19937 random_;
};

}  // namespace local_service::studio
