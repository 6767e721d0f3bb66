/*
 * Holds the picture and the painter that scenes draw with, scaled so that they can work in units
 * of a thousandth of the height. Chance comes in two kinds: Random advances a stream, so the order
 * of calls matters, while Noise depends on seed and place alone. Reflect and the grain bypass the
 * painter and work on raw pixels. Develop treats what is already there, so it belongs after the
 * last drawing call.
 */
#include "tools/local_service/studio/canvas.h"

#include <algorithm>
#include <cmath>

namespace local_service::studio {
namespace {

// Unsigned arithmetic wraps, so negative cells work too. Keeping 24 bits and dividing by 2 to the
// 24th gives a value from 0 to just under 1.
double Hash(unsigned x, unsigned y, unsigned seed) {
  unsigned bits = x * 0x8da6b343u + y * 0xd8163841u + seed * 0xcb1ab31fu;
  bits = (bits ^ bits >> 15) * 0x2c1b3c6du;
  bits = (bits ^ bits >> 12) * 0x297a2d39u;
  return (bits >> 8) / double{1 << 24};
}

// Flat at both ends, so neighbouring noise cells join without a crease: 0.25 gives about 0.16.
// Haze relies on the clamping.
double Ease(double share) {
  share = std::clamp(share, 0.0, 1.0);
  return share * share * (3 - 2 * share);
}

double ValueNoise(double x, double y, unsigned seed) {
  // Rounding down, not towards zero, keeps the noise continuous below 0: -0.3 lies in cell -1, at
  // 0.7.
  const int left = static_cast<int>(std::floor(x));
  const int top = static_cast<int>(std::floor(y));
  const double across = Ease(x - left);
  const auto row = [&](int at) {
    return std::lerp(Hash(left, at, seed), Hash(left + 1, at, seed), across);
  };
  return std::lerp(row(top), row(top + 1), Ease(y - top));
}

}  // namespace

QColor Mix(const QColor& from, const QColor& to, double share) {
  const auto mix = [&](float a, float b) {
    return std::lerp(a, b, std::clamp<float>(share, 0, 1));
  };
  // The result is opaque; the opacity of both colours is dropped.
  return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                          mix(from.blueF(), to.blueF()));
}

QColor Alpha(QColor color, double opacity) {
  color.setAlphaF(std::clamp(opacity, 0.0, 1.0));
  return color;
}

QLinearGradient Vertical(double top, double bottom, const QGradientStops& stops) {
  QLinearGradient gradient(0, top, 0, bottom);
  gradient.setStops(stops);
  return gradient;
}

double Bell(double distance, double spread) {
  return std::exp(-distance * distance / (spread * spread));
}

// Each of scale, width and focus needs the one before, so their order in the class matters. A
// picture of 2700 by 1080 pixels at focus 0.56 has scale 1.08, width 2500 and focus 1400.
Canvas::Canvas(QSize pixels, double focus, const Palette& palette, unsigned seed)
    : image_(pixels, QImage::Format_RGB32),
      scale_(pixels.height() / kHeight),
      width_(pixels.width() / scale_),
      focus_(focus * width_),
      palette_(palette),
      seed_(seed),
      random_(seed) {
  image_.fill(palette.shadow);
  painter_.begin(&image_);
  painter_.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  painter_.setPen(Qt::NoPen);
  painter_.scale(scale_, scale_);
}

double Canvas::Random(double low, double high) {
  return std::lerp(low, high, random_() / double{std::mt19937::max()});
}

double Canvas::Noise(double x, double y, int octaves) const {
  double sum = 0;
  double total = 0;
  // Each octave counts half as much as the last. The odd factor and the shifts keep their grids
  // from lining up. At least one octave is needed, or 0 is divided by 0.
  for (double weight = 1; octaves-- > 0; weight /= 2, x = x * 2.03 + 7.1, y = y * 2.03 + 3.7) {
    sum += weight * ValueNoise(x, y, seed_);
    total += weight;
  }
  return sum / total;
}

QPainterPath Canvas::Below(const std::function<double(double)>& line) const {
  constexpr double kStep = 3;
  // The outline runs past the sides and bottom, so no soft edge shows there.
  QPainterPath ground({-kStep, kHeight + 1});
  for (double x = -kStep; x < width_ + 2 * kStep; x += kStep) ground.lineTo(x, line(x));
  ground.lineTo(width_ + kStep, kHeight + 1);
  return ground;
}

void Canvas::Fill(const QBrush& brush) {
  painter_.fillRect(QRectF(-1, -1, width_ + 2, kHeight + 2), brush);
}

void Canvas::Fill(const QPainterPath& shape, const QBrush& brush) {
  painter_.fillPath(shape, brush);
}

void Canvas::Polygon(const QList<QPointF>& corners, const QBrush& brush) {
  painter_.setBrush(brush);
  painter_.drawPolygon(corners.data(), corners.size(), Qt::WindingFill);
}

void Canvas::Disc(QPointF centre, double radius, const QBrush& brush) {
  painter_.setBrush(brush);
  painter_.drawEllipse(centre, radius, radius);
}

void Canvas::Line(QPointF from, QPointF to, double thickness, const QBrush& brush) {
  painter_.setPen(QPen(brush, thickness, Qt::SolidLine, Qt::RoundCap));
  painter_.drawLine(from, to);
  // The other shapes count on having no outline.
  painter_.setPen(Qt::NoPen);
}

void Canvas::Glow(QPointF centre, double radius, const QColor& color, double strength,
                  double flatness) {
  QRadialGradient light({0, 0}, radius);
  for (int step = 0; step <= 10; ++step) {
    // Fades quickly: half way out about 0.19 of the strength is left.
    light.setColorAt(step / 10.0, Alpha(color, strength * std::pow(1 - step / 10.0, 2.4)));
  }
  painter_.save();
  painter_.setCompositionMode(QPainter::CompositionMode_Screen);
  painter_.translate(centre);
  painter_.scale(flatness, 1);
  painter_.fillRect(QRectF(-radius, -radius, 2 * radius, 2 * radius), light);
  painter_.restore();
}

void Canvas::Haze(double y, double spread, const QColor& color, double opacity, QSizeF puff) {
  constexpr double kCell = 4;
  const QRectF band(0, y - 2.2 * spread, width_, 4.4 * spread);
  const double shift = Random(0, 500);
  // One pixel stands for 4 by 4 units; drawing it over the band smooths it out.
  QImage veil((band.size() / kCell).toSize(), QImage::Format_ARGB32);
  for (int row = 0; row < veil.height(); ++row) {
    auto* pixels = reinterpret_cast<QRgb*>(veil.scanLine(row));
    const double weight = Bell(band.top() + row * kCell - y, spread);
    for (int column = 0; column < veil.width(); ++column) {
      const double noise =
          Noise(column * kCell / puff.width() + shift, row * kCell / puff.height() + shift, 5);
      // Noise below 0.38 leaves clear sky, and above about 0.74 the puff is at its fullest. The
      // opacity must lie within 0 to 1, as the result is shifted straight into the top byte.
      const auto alpha = static_cast<QRgb>(255 * opacity * weight * Ease((noise - 0.38) * 2.8));
      pixels[column] = alpha << 24 | (color.rgb() & RGB_MASK);
    }
  }
  painter_.drawImage(band, veil);
}

void Canvas::Reflect(double shore, double ripple) {
  const int first = static_cast<int>(shore * scale_);
  const int columns = image_.width();
  for (int row = first; row < image_.height(); ++row) {
    const double depth = (row - first) / scale_;
    // Waves grow as they come nearer.
    const double wave = 42 * std::log1p(depth / 70);
    const double reach = ripple * (0.2 + depth / 160) * scale_;
    auto* pixels = reinterpret_cast<QRgb*>(image_.scanLine(row));
    for (int column = 0; column < columns; ++column) {
      const double sway = Noise((column / scale_ - focus_) / (50 + depth * 0.6), wave, 2) - 0.5;
      const int x = std::clamp(static_cast<int>(column + sway * reach), 0, columns - 1);
      // Ten rows below the shore reads from ten rows above it, give or take the sway. Staying
      // above `first` means that water already written is never read back, and needs at least one
      // row above the shore.
      const int y =
          std::clamp(static_cast<int>(2 * first - row + sway * reach * 1.6), 0, first - 1);
      pixels[column] = reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x];
    }
  }
  painter_.fillRect(QRectF(0, shore, width_, kHeight),
                    Vertical(shore, kHeight,
                             {{0, Alpha(palette_.land, 0.3)}, {1, Alpha(palette_.shadow, 0.85)}}));
}

void Canvas::Develop() {
  // Multiplied by itself, a small copy keeps only its bright parts.
  QImage bloom = image_.scaledToHeight(36, Qt::SmoothTransformation);
  {
    // A deep copy, so the painter does not read the pixels it is changing. Half brightness becomes
    // a quarter, 0.9 stays at 0.81.
    const QImage copy = bloom.copy();
    QPainter square(&bloom);
    square.setCompositionMode(QPainter::CompositionMode_Multiply);
    square.drawImage(0, 0, copy);
  }
  painter_.save();
  painter_.setCompositionMode(QPainter::CompositionMode_Screen);
  painter_.setOpacity(0.2);
  painter_.drawImage(QRectF(0, 0, width_, kHeight),
                     bloom.scaledToHeight(144, Qt::SmoothTransformation));
  painter_.restore();

  QRadialGradient vignette(focus_ / width_, 0.45, 0.9);
  vignette.setCoordinateMode(QGradient::ObjectMode);
  vignette.setStops({{0.4, Alpha(palette_.shadow, 0)}, {1, Alpha(palette_.shadow, 0.55)}});
  Fill(vignette);
  AddGrain();
}

void Canvas::AddGrain() {
  for (int row = 0; row < image_.height(); ++row) {
    auto* pixels = reinterpret_cast<QRgb*>(image_.scanLine(row));
    for (int column = 0; column < image_.width(); ++column) {
      // Between -3 and 3, the same for all three channels, so that brightness varies but hardly
      // the hue.
      const int grain = static_cast<int>(Hash(column, row, seed_) * 7) - 3;
      const auto shift = [&](int channel) { return std::clamp(channel + grain, 0, 255); };
      QRgb& pixel = pixels[column];
      pixel = qRgb(shift(qRed(pixel)), shift(qGreen(pixel)), shift(qBlue(pixel)));
    }
  }
}

}  // namespace local_service::studio
