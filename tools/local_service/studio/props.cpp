/*
 * Paints the parts that scenes are put together from: sky and lights, land, and things that stand
 * on it. Each function paints straight onto the Canvas, so the caller's order is the order of
 * depth, and what comes later covers what came before. Colours come mostly from the canvas's
 * palette, and `distance` blends land and towers into the haze. Variation comes from the canvas's
 * own Random, Chance, Count and Noise. Since y grows downwards, heights are subtracted.
 */
#include "tools/local_service/studio/props.h"

#include <cmath>

namespace local_service::studio {
namespace {

void Windows(Canvas& canvas, const QRectF& wall, double distance) {
  // Windows shrink with distance: a step of 13 at 0, of 7 at 1.
  const double step = 13 - 6 * distance;
  // Drawn once per wall, so a tower has a single colour of light.
  const QColor light =
      canvas.Chance(0.7) ? kLamplight : Mix(canvas.colors().horizon, Qt::white, 0.5);
  for (double y = wall.top() + step; y < wall.bottom() - step; y += step) {
    // Chosen per floor: about a quarter of the floors are mostly lit and the rest mostly dark,
    // which looks more like a building than an even scatter.
    const double lit = canvas.Chance(0.25) ? 0.8 : 0.15;
    for (double x = wall.left() + step / 2; x < wall.right() - step * 0.7; x += step * 0.7) {
      if (!canvas.Chance(lit)) continue;
      canvas.painter().fillRect(QRectF(x, y, step * 0.42, step * 0.4),
                                Alpha(light, canvas.Random(0.25, 1) * (1 - distance * 0.6)));
    }
  }
}

}  // namespace

void Sky(Canvas& canvas, double horizon) {
  const Palette& colors = canvas.colors();
  canvas.Fill(Vertical(0, horizon, {{0, colors.zenith}, {0.55, colors.sky}, {1, colors.horizon}}));
  canvas.Glow({canvas.focus(), horizon}, 420, colors.horizon, 0.5, 2.4);
}

void Stars(Canvas& canvas, double density, double horizon) {
  for (int count = canvas.Count(density); count > 0; --count) {
    const QPointF at{canvas.Random(0, canvas.width()), canvas.Random(0, horizon)};
    // The sixth power keeps most stars tiny: a draw of 0.5 gives 0.016. Only draws above about
    // 0.94 pass the 0.7 that earns a glow.
    const double size = std::pow(canvas.Random(0, 1), 6);
    // Stars fade to nothing towards the horizon.
    const double opacity = (1 - at.y() / horizon) * canvas.Random(0.4, 1);
    canvas.Disc(at, 0.8 + 1.4 * size, Alpha(Qt::white, opacity));
    if (size > 0.7) canvas.Glow(at, 16, Qt::white, opacity / 2);
  }
}

void Sun(Canvas& canvas, QPointF centre, double radius) {
  const Palette& colors = canvas.colors();
  canvas.Glow(centre, radius + 480, colors.horizon, 0.6);
  canvas.Glow(centre, radius * 2.2, colors.light, 0.6);
  canvas.Disc(centre, radius,
              Vertical(centre.y() - radius, centre.y() + radius,
                       {{0.2, colors.light}, {1, Mix(colors.light, colors.horizon, 0.55)}}));
}

void Moon(Canvas& canvas, QPointF centre, double radius) {
  Sun(canvas, centre, radius);
  QPainterPath face;
  // One unit smaller than the disc, so the haze stays inside its smooth edge.
  face.addEllipse(centre, radius - 1, radius - 1);
  // Without the matching restore, everything painted later would be clipped to the moon.
  canvas.painter().save();
  canvas.painter().setClipPath(face);
  canvas.Haze(centre.y(), radius, canvas.colors().sky, 0.3, {radius * 0.55, radius * 0.5});
  canvas.painter().restore();
}

void Birds(Canvas& canvas, QPointF centre, int count) {
  for (int bird = 0; bird < count; ++bird) {
    // The flock rises to the right: each bird is about 34 further along and 13 higher than the
    // last, before the random shifts.
    const double along = bird - count / 2.0;
    const QPointF at =
        centre + QPointF{along * 34 + canvas.Random(-12, 12), -along * 13 + canvas.Random(-26, 26)};
    const double span = canvas.Random(9, 18);
    QPainterPath wings(at);
    // A wing runs out along its upper curve and back along its lower one to just below the body.
    // The line back to `at` lets the second wing start from the same point.
    for (const double side : {-span, span}) {
      const double lift = span * canvas.Random(0.2, 0.7);
      wings.quadTo(at + QPointF(side * 0.4, -lift - 2), at + QPointF(side, -lift));
      wings.quadTo(at + QPointF(side * 0.4, -lift + 3), at + QPointF(0, 4));
      wings.lineTo(at);
    }
    canvas.Fill(wings, Alpha(canvas.colors().shadow, 0.85));
  }
}

QColor LandColor(const Canvas& canvas, double distance) {
  const Palette& colors = canvas.colors();
  // Both branches give plain `land` at 0.5, so there is no jump between them. At 1 the colour is
  // three quarters of the way to the haze.
  if (distance < 0.5) return Mix(colors.shadow, colors.land, distance * 2);
  return Mix(colors.land, Mix(colors.sky, colors.horizon, 0.6), (distance - 0.5) * 1.5);
}

void Peaks(Canvas& canvas, double base, double height, double distance) {
  // Picks a different stretch of noise for each range. It must be drawn outside `crest`, or the
  // offset would change from point to point.
  const double row = canvas.Random(0, 100);
  const auto crest = [&](double x) {
    const double across = x - canvas.focus();
    // Folds the noise about 0.5 into ridges: 0.5 gives 1, while 0.25 and 0.75 both give 0.5. The
    // cube below turns that 0.5 into 0.125, so summits stand out from low ground.
    const double mass = 1 - std::abs(2 * canvas.Noise(across / (height * 1.7) + row, row, 3) - 1);
    const double crags = canvas.Noise(across / (height * 0.4), row + 9, 5);
    // Lower at the focus, to leave the view open.
    return base -
           height * (0.7 * mass * mass * mass + 0.38 * crags) * (1 - 0.4 * Bell(across, 200));
  };
  const QColor rock = LandColor(canvas, distance);
  // The foot is 15% mist in the nearest range and 75% in the farthest.
  const QColor mist = Mix(rock, canvas.colors().horizon, 0.15 + distance * 0.6);
  canvas.Fill(canvas.Below(crest),
              Vertical(base - height * 0.7, base + 50, {{0, rock}, {1, mist}}));
}

void Knoll(Canvas& canvas, QPointF top, double spread) {
  const auto crest = [&](double x) {
    // Zero at the top, so the large noise, which is multiplied by it, cannot move the summit. Only
    // the fine roughness of up to about 4 units remains there, and what stands on `top` meets the
    // ground.
    const double fall = 1 - Bell(x - top.x(), spread);
    return top.y() + fall * (80 + 130 * canvas.Noise(x / 260, 41, 5)) +
           4 * canvas.Noise(x / 9, 5, 2);
  };
  canvas.Fill(canvas.Below(crest), canvas.colors().shadow);
}

// Seen from behind, in a long coat that the wind has caught.
void Figure(Canvas& canvas, QPointF foot, double height) {
  const QColor& color = canvas.colors().shadow;
  // Drawn as if 100 high, with the foot at the origin and up being negative. The hem reaches 27 to
  // the right but only 14 to the left, as the wind blows that way.
  QPainterPath coat({-2.5, -87});
  coat.cubicTo(-4, -82, -10, -84, -11.5, -77);
  coat.cubicTo(-14, -62, -12, -48, -14, -25);
  coat.cubicTo(-2, -20, 12, -23, 27, -31);
  coat.cubicTo(15, -43, 14, -62, 11.5, -77);
  coat.cubicTo(10, -84, 4, -82, 2.5, -87);
  canvas.painter().save();
  // Moving comes before scaling, so that `foot` itself is not scaled.
  canvas.painter().translate(foot);
  canvas.painter().scale(height / 100, height / 100);
  canvas.Fill(coat, color);
  canvas.Disc({0, -92}, 6.4, color);
  // The legs start under the coat and end 5 below the foot, so the figure does not hover over
  // uneven ground.
  canvas.Polygon({{-8, -30}, {-1, -30}, {-3.5, 5}, {-7.5, 5}}, color);
  canvas.Polygon({{1, -30}, {8, -30}, {8, 5}, {4, 5}}, color);
  canvas.painter().restore();
}

void Pine(Canvas& canvas, QPointF foot, double height, const QColor& color) {
  // A pine of 140 gets 9 + 5 = 14 boughs.
  const int boughs = 9 + static_cast<int>(height / 28);
  QList<QPointF> outline{foot - QPointF(0, height)};
  for (int bough = 1; bough <= boughs; ++bough) {
    const double down = double(bough) / boughs;
    for (const int side : {-1, 1}) {
      const double reach = side * height * 0.2 * down * canvas.Random(0.65, 1.15);
      // The lowest bough ends about 6% of the height above the foot, which leaves some trunk in
      // view.
      const double y = height * (down * 0.94 - 1 + canvas.Random(-0.01, 0.01));
      for (const QPointF corner : {QPointF(reach, y), QPointF(reach * 0.35, y - height * 0.008)}) {
        // Left corners go in at the front and right ones at the back, so the list runs up the left
        // side, over the tip and down the right as one outline.
        outline.insert(side < 0 ? 0 : outline.size(), foot + corner);
      }
    }
  }
  canvas.Polygon(outline, color);
  canvas.Line(foot + QPointF(0, 8), foot - QPointF(0, height / 2), height / 45, color);
}

void Pagoda(Canvas& canvas, QPointF foot, double width, int floors, const QColor& color) {
  const double storey = width * 0.3;
  // Floors go from the ground up, so the windows of a floor are painted over the roof ridge that
  // reaches 0.2 storeys into it. Afterwards `foot` and `width` describe the top, where the spire
  // stands: with width 100 and three floors, 90 up and 66 wide.
  for (; floors > 0; --floors, width *= 0.87, foot.ry() -= storey) {
    // x is a share of the current width, y counts storeys upwards.
    const auto at = [&](double x, double y) { return foot + QPointF(x * width, -y * storey); };
    // Reaches 0.3 storeys down, into the roof below, so no gap shows between floors.
    canvas.painter().fillRect(QRectF(at(-0.29, 0.8), at(0.29, -0.3)), color);
    for (const double x : {-0.2, -0.05, 0.1}) {
      canvas.painter().fillRect(QRectF(at(x, 0.42), at(x + 0.1, 0.1)),
                                Alpha(kLamplight, canvas.Random(0.6, 1)));
    }
    QPainterPath roof(at(-0.58, 0.82));
    roof.quadTo(at(-0.3, 0.68), at(-0.1, 1.2));
    roof.lineTo(at(0.1, 1.2));
    roof.quadTo(at(0.3, 0.68), at(0.58, 0.82));
    roof.cubicTo(at(0.45, 0.42), at(-0.45, 0.42), at(-0.58, 0.82));
    canvas.Fill(roof, color);
  }
  canvas.Polygon({foot - QPointF(width * 0.05, 0), foot - QPointF(0, storey * 1.1),
                  foot + QPointF(width * 0.05, 0)},
                 color);
}

void Towers(Canvas& canvas, double ground, double height, double distance) {
  const QColor color = LandColor(canvas, distance);
  const QBrush facade =
      Vertical(ground - height * 0.6, ground,
               {{0, color}, {1, Mix(color, canvas.colors().horizon, distance * 0.6)}});
  // Starts off the left edge, so the first tower may be cut. A step is at least 38 × 0.6 − 6 =
  // 16.8 for distances up to 1, so the loop ends.
  for (double x = canvas.Random(-40, 0); x < canvas.width();) {
    const double breadth = canvas.Random(38, 84) * (1 - distance * 0.4);
    // Far from the focus, towers keep only 45% of the height they would have there.
    const double tall =
        height * canvas.Random(0.3, 1) * (0.45 + 0.55 * Bell(x - canvas.focus(), 480));
    const QRectF wall(x, ground - tall, breadth, tall);
    canvas.painter().fillRect(wall, facade);
    if (canvas.Chance(0.5))
      canvas.painter().fillRect(wall.adjusted(breadth / 5, -16, -breadth / 5, 0), facade);
    if (tall > height * 0.7) {
      const QPointF tip(wall.center().x(), wall.top() - 60);
      // Starts inside the wall, where the same brush hides it, so only the 60 units above the roof
      // show.
      canvas.Line(tip, wall.center(), 2.4, facade);
      canvas.Glow(tip, 14, QColor(0xff5040), 1);
    }
    Windows(canvas, wall, distance);
    x += breadth + canvas.Random(-6, 10);
  }
}

}  // namespace local_service::studio
