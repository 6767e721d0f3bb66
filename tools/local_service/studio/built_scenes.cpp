/*
 * Paints scenes on a canvas 1000 units high, largely from the farthest things to the nearest, with
 * the subject placed around the canvas's focus. The remainder of `variant` picks between fixed
 * alternatives, while the canvas's own random stream scatters the rest, so adding, removing or
 * moving a draw changes what is painted after it. Where a scene calls Reflect, it copies pixels
 * already painted, so whatever should be mirrored comes before it and whatever should lie on top
 * comes after.
 */
#include <cmath>

#include "tools/local_service/studio/props.h"
#include "tools/local_service/studio/scenes.h"

namespace local_service::studio {
namespace {

// The outline and the flame's gradient are given in units of `size` around the origin; the painter
// then moves, tilts and scales both together. The glow is painted first and outside that
// transform, so it lies behind the paper.
void Lantern(Canvas& canvas, QPointF centre, double size) {
  QPainterPath paper({-0.3, 0.6});
  paper.cubicTo(-0.42, 0.2, -0.62, -0.5, -0.36, -0.62);
  paper.quadTo(0, -0.78, 0.36, -0.62);
  paper.cubicTo(0.62, -0.5, 0.42, 0.2, 0.3, 0.6);
  paper.quadTo(0, 0.7, -0.3, 0.6);
  QRadialGradient flame({0, 0.5}, 1.3);
  flame.setStops({{0, QColor(0xfffbe0)}, {0.35, QColor(0xffc760)}, {1, QColor(0xd9481c)}});
  canvas.Glow(centre, size * 2.8, QColor(0xff8a30), 0.6);
  canvas.painter().save();
  canvas.painter().translate(centre);
  canvas.painter().rotate(canvas.Random(-12, 12));
  canvas.painter().scale(size, size);
  canvas.Fill(paper, flame);
  canvas.painter().restore();
}

void Planet(Canvas& canvas, QPointF centre, double radius) {
  const Palette& colors = canvas.colors();
  const QPointF sunward = centre - QPointF(radius, radius) * 0.55;
  // The glow goes down before the discs, so it shows as a halo around the rim.
  canvas.Glow(centre - QPointF(radius, radius) * 0.15, radius * 2, colors.horizon, 0.8);
  QLinearGradient bands(centre - QPointF(radius * 0.3, radius),
                        centre + QPointF(radius * 0.3, radius));
  for (int band = 0; band <= 80; ++band) {
    // Stretches noise to the range -1.2 to 1.2. The sign picks the colour and the size its share:
    // noise 0.7 gives 0.48, about half way to light, and 0.3 gives -0.48, as far towards sky. Mix
    // clamps what exceeds 1. Using the radius as the second coordinate gives planets of different
    // sizes different bands.
    const double tone = canvas.Noise(band / 6.0, radius, 3) * 2.4 - 1.2;
    bands.setColorAt(band / 80.0,
                     Mix(colors.horizon, tone > 0 ? colors.light : colors.sky, std::abs(tone)));
  }
  canvas.Disc(centre, radius, bands);
  // The light falls from the upper left. The far rim lies about 1.78 radii from `sunward`, past
  // the gradient's end at 1.7, so it is wholly zenith.
  QRadialGradient night(sunward, radius * 1.7);
  night.setStops({{0, Alpha(colors.light, 0.35)},
                  {0.35, Alpha(colors.sky, 0.1)},
                  {0.8, Alpha(colors.zenith, 0.92)},
                  {1, colors.zenith}});
  // Slightly larger than the banded disc, so that its bright edge does not show around the night
  // side.
  canvas.Disc(centre, radius + 0.6, night);
}

// The half behind the planet begins at 0 degrees, the half before it at 180.
void HalfRing(Canvas& canvas, QPointF centre, double radius, double tilt, int start) {
  QPainter& painter = canvas.painter();
  painter.save();
  painter.translate(centre);
  painter.rotate(tilt);
  // Flattens the circles below into ellipses, and the pen with them. It has to follow the
  // rotation, or the tilt would skew the ring.
  painter.scale(1, 0.22);
  for (double reach = radius * 1.3; reach < radius * 2.05; reach += 4) {
    // Density depends on `reach` alone, so the two halves match where they meet.
    const double density = canvas.Noise(reach / 22, 77, 3);
    const QColor dust = Mix(canvas.colors().horizon, canvas.colors().light, density);
    // The pen is wider than the step of 4, so neighbouring arcs overlap and leave no gaps by
    // accident. Real gaps come from density: below about 0.13 the opacity is clamped to 0.
    painter.setPen(QPen(Alpha(dust, density * 1.5 - 0.2), 4.6, Qt::SolidLine, Qt::FlatCap));
    // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock, so a start of 0
    // draws the upper half and 180 the lower.
    painter.drawArc(QRectF(-reach, -reach, 2 * reach, 2 * reach), start * 16, 180 * 16);
  }
  painter.restore();
}

void StreetLamp(Canvas& canvas, QPointF foot, double height) {
  const QPointF lamp = foot - QPointF(height * 0.16, height);
  const QColor& dark = canvas.colors().shadow;
  // The four cones share their tip and lie over each other, so the light is strongest in the
  // middle and weakens outwards in steps.
  for (const double spread : {0.26, 0.32, 0.38, 0.44}) {
    canvas.Polygon(
        {lamp, lamp + QPointF(-spread, 1) * height, lamp + QPointF(spread, 1) * height},
        Vertical(lamp.y(), foot.y(), {{0, Alpha(kLamplight, 0.2)}, {1, Alpha(kLamplight, 0.03)}}));
  }
  QPainterPath post(foot);
  // The post stops 20 units below the lamp's level, arches over and comes down to end 8 units
  // above the lamp. The disc and glow are painted afterwards and cover the end.
  post.lineTo(foot.x(), lamp.y() + 20);
  post.cubicTo(foot.x(), lamp.y() - 50, lamp.x(), lamp.y() - 50, lamp.x(), lamp.y() - 8);
  canvas.painter().strokePath(post, QPen(dark, height / 65));
  canvas.Disc(lamp, height / 42, QColor(0xfff6dc));
  canvas.Glow(lamp, height * 0.42, kLamplight, 1);
}

void Umbrella(Canvas& canvas, QPointF hand, double radius, const QColor& color) {
  const QPointF hub = hand - QPointF(0, radius * 0.72);
  QPainterPath cloth(hub - QPointF(radius, 0));
  cloth.cubicTo(hub + QPointF(-0.75, -0.85) * radius, hub + QPointF(0.75, -0.85) * radius,
                hub + QPointF(radius, 0));
  // The curve above ends at the right rim. These four scallops, each half a radius wide, lead back
  // to the left rim where the path began.
  for (const double x : {0.5, 0.0, -0.5, -1.0}) {
    cloth.quadTo(hub + QPointF(x + 0.25, -0.14) * radius, hub + QPointF(x * radius, 0));
  }
  // Painted before the cloth, which hides its middle. The cloth peaks at about 0.64 radius above
  // the hub and the stick ends at 0.76, so a tip stands out on top.
  canvas.Line(hand, hub - QPointF(0, radius * 0.76), 2.5, canvas.colors().shadow);
  canvas.Fill(cloth, Vertical(hub.y() - radius * 0.7, hub.y(),
                              {{0, color.lighter(125)}, {1, color.darker(150)}}));
}

// A doorway with a round, pointed or square head.
QPainterPath Doorway(QPointF sill, double width, int style) {
  // The fixed 90 keeps narrow doorways tall: a width of 120 gives a height of 252.
  const double height = width * 1.35 + 90;
  const QRectF frame(sill.x() - width / 2, sill.y() - height, width, height);
  QPainterPath door(frame.bottomLeft());
  // The sides end half a width below the top of the frame, exactly where the round head's arc
  // starts. The square head simply carries on to the corners.
  door.lineTo(frame.left(), frame.top() + width / 2);
  if (style == 0) {
    door.arcTo(QRectF(frame.topLeft(), QSizeF(width, width)), 180, -180);
  } else if (style == 1) {
    // The point rises an eighth of the width above the frame, so this style is the tallest.
    door.lineTo(sill.x(), frame.top() - width / 8);
    door.lineTo(frame.right(), frame.top() + width / 2);
  } else {
    door.lineTo(frame.topLeft());
    door.lineTo(frame.topRight());
  }
  // The path stays open along the sill: a stroke leaves the floor line out, while a fill closes it
  // by itself.
  door.lineTo(frame.bottomRight());
  return door;
}

// All parts are placed in units of `radius` around the centre. `distance` runs from 0, with full
// colours, towards 1, where they would melt into the sky.
void Balloon(Canvas& canvas, QPointF centre, double radius, const QColor& color, double distance) {
  const auto at = [&](double x, double y) { return centre + QPointF(x, y) * radius; };
  const auto envelope = [&](double share) {
    QPainterPath gore(at(-0.18 * share, 1.3));
    gore.cubicTo(at(-0.45 * share, 0.9), at(-share, 0.55), at(-share, -0.05));
    gore.cubicTo(at(-share, -1.3), at(share, -1.3), at(share, -0.05));
    gore.cubicTo(at(share, 0.55), at(0.45 * share, 0.9), at(0.18 * share, 1.3));
    return gore;
  };
  const auto veiled = [&](const QColor& near) { return Mix(near, canvas.colors().sky, distance); };
  const QColor dark = veiled(canvas.colors().shadow);
  for (const double side : {-1, 1})
    canvas.Line(at(0.17 * side, 1.28), at(0.09 * side, 1.52), radius / 70, dark);
  canvas.Polygon({at(-0.12, 1.5), at(0.12, 1.5), at(0.1, 1.67), at(-0.1, 1.67)}, dark);
  bool colored = true;
  // Each narrower envelope covers the middle of the one before, leaving its edges visible as
  // stripes. `colored` flips at each step, starting with the cloth's own colour, so the outermost
  // and innermost stripes match.
  for (const double share : {1.0, 0.9, 0.72, 0.46, 0.16}) {
    canvas.Fill(envelope(share),
                veiled(std::exchange(colored, !colored) ? color : QColor(0xfff2dc)));
  }
  QRadialGradient shade(at(-0.4, -0.35), radius * 1.7);
  // The clear middle is `dark` at zero opacity, so the fade towards the edge keeps one hue.
  shade.setStops({{0, Alpha(Qt::white, 0.25)}, {0.4, Alpha(dark, 0)}, {1, Alpha(dark, 0.7)}});
  canvas.Fill(envelope(1), shade);
  canvas.Glow(at(0, 1.3), radius * 0.5, kLamplight, 0.9 - distance);
}

}  // namespace

void PaintSkyline(Canvas& canvas, int variant) {
  constexpr double kShore = 690;
  const Palette& colors = canvas.colors();
  Sky(canvas, kShore - 60);
  Stars(canvas, 200, 400);
  // The remainder of 3 moves the moon to 150 or 10 units right of the focus, or 130 left of it;
  // odd variants pass 55 and even ones 130.
  Moon(canvas, {canvas.focus() + 150 - variant % 3 * 140, 250}, variant % 2 ? 55 : 130);
  canvas.Haze(300, 100, colors.horizon, 0.35);
  Towers(canvas, kShore, 470, 0.8);
  Towers(canvas, kShore, 480, 0.45);
  // Lies over the two rows of towers above and behind the last one, which therefore stands out
  // against the light.
  canvas.Glow({canvas.focus(), kShore}, 240, colors.horizon, 0.7, 4);
  Towers(canvas, kShore, 290, 0.1);
  // The step is drawn anew after each light, so the spacing is uneven.
  for (double x = 0; x < canvas.width(); x += canvas.Random(10, 40)) {
    canvas.Glow({x, kShore - 7}, canvas.Random(8, 24),
                canvas.Chance(0.7) ? kLamplight : colors.horizon, 1);
  }
  canvas.Reflect(kShore, 34);
}

void PaintLanterns(Canvas& canvas, int variant) {
  constexpr double kShore = 730;
  const Palette& colors = canvas.colors();
  Sky(canvas, kShore + 40);
  Stars(canvas, 160, 500);
  canvas.Haze(380, 130, colors.horizon, 0.25);
  Peaks(canvas, kShore, 230, 0.6);
  const int lanterns = 110 + canvas.Count(70);
  // Counting from 1 makes the last share exactly 1, so one lantern reaches full size.
  for (int lantern = 1; lantern <= lanterns; ++lantern) {
    // They drift up and to the right from the town; the nearest come last.
    const double near = std::pow(double(lantern) / lanterns, 14);
    // The high power keeps nearly all lanterns small: at nine tenths of the way `near` is about
    // 0.23, adding 12 to the size, and at the end it is 1, adding 52. The largest also stay
    // higher, at 380 or above instead of 640.
    const double y = canvas.Random(20, 640 - near * 260);
    const double spread = (300 + canvas.width() * 0.4) * canvas.Random(0.2, 1);
    // The drift is 150 units to the right at the top, where y is 20, and 36 to the left at y 640.
    Lantern(canvas, {canvas.focus() + (520 - y) * 0.3 + canvas.Random(-spread, spread), y},
            canvas.Random(4, 11) + near * 52);
  }
  for (double x = 0; x < canvas.width() + 50; x += canvas.Random(70, 130)) {
    Pagoda(canvas, {x, kShore - 4}, canvas.Random(80, 130),
           1 + (x > canvas.focus() && canvas.Chance(0.5)), LandColor(canvas, 0.14));
  }
  Pagoda(canvas, {canvas.focus() + (variant % 2 ? 130 : 20), kShore - 6}, 200, 4 + variant % 3,
         colors.shadow);
  canvas.Glow({canvas.focus(), kShore}, 130, QColor(0xff8a30), 0.5, 5);
  canvas.Reflect(kShore, 36);
}

void PaintPlanets(Canvas& canvas, int variant) {
  const Palette& colors = canvas.colors();
  const bool ringed = variant % 3 != 1;
  // The bare planet takes no random number here, so the draws that follow differ between variants
  // as well.
  const double radius = ringed ? canvas.Random(190, 230) : 320;
  const QPointF centre(canvas.focus() + 20, ringed ? 350 : 430);
  const double tilt = variant % 2 ? 16 : -18;
  canvas.Fill(Vertical(0, 760, {{0, colors.shadow}, {0.5, colors.zenith}, {1, colors.sky}}));
  canvas.Haze(300, 280, colors.sky, 0.8, {420, 300});
  canvas.Haze(400, 200, colors.horizon, 0.22, {300, 220});
  Stars(canvas, 800, 1000);
  // The planet has to come between the halves, so that it hides the far one and the near one
  // crosses it. Both need the same centre, radius and tilt to join up.
  if (ringed) HalfRing(canvas, centre, radius, tilt, 0);
  Planet(canvas, centre, radius);
  if (ringed) HalfRing(canvas, centre, radius, tilt, 180);
  Planet(canvas, centre + QPointF(-270, -230), 34);
  canvas.Glow({canvas.focus(), 700}, 230, colors.horizon, 0.95, 4.5);
  Peaks(canvas, 740, 130, 0.62);
  Peaks(canvas, 820, 150, 0.3);
  const QPointF outlook(canvas.focus() - 50, 722);
  Knoll(canvas, outlook, 240);
  Figure(canvas, outlook, 100);
}

void PaintRain(Canvas& canvas, int variant) {
  constexpr double kStreet = 700;
  constexpr QRgb kUmbrellas[] = {0xe02a30, 0xe02a30, 0xf5b81e};
  const Palette& colors = canvas.colors();
  Sky(canvas, kStreet + 60);
  Towers(canvas, kStreet, 720, 0.7);
  canvas.Haze(420, 260, colors.sky, 0.9, {400, 300});
  Towers(canvas, kStreet, 480, 0.42);
  // Above y 250 the gradient keeps its first colour, so the whole picture is veiled, and the
  // distant towers fade most near the street.
  canvas.Fill(
      Vertical(250, kStreet, {{0, Alpha(colors.sky, 0.2)}, {1, Alpha(colors.horizon, 0.6)}}));
  for (int light = canvas.Count(46); light > 0; --light) {
    const QPointF at{canvas.Random(0, canvas.width()), canvas.Random(400, kStreet - 20)};
    const QColor color = canvas.Chance(0.6) ? kLamplight : QColor(0xff6a6a);
    canvas.Disc(at, canvas.Random(8, 30), Alpha(color, canvas.Random(0.06, 0.3)));
  }
  StreetLamp(canvas, {canvas.focus() + 160, kStreet}, 520);
  const QPointF walker(canvas.focus() + (variant % 2 ? 50 : -10), kStreet - 6);
  Figure(canvas, walker, 225);
  // The hand is placed relative to the walker's feet, so both move together with the variant.
  Umbrella(canvas, walker + QPointF(8, -150), 92, kUmbrellas[variant % 3]);
  canvas.Reflect(kStreet, 24);
  // The rain falls after Reflect, so the streaks cross the street unmirrored. They may start above
  // the canvas, so that some enter at the top edge.
  for (int drop = canvas.Count(900); drop > 0; --drop) {
    const QPointF at{canvas.Random(0, canvas.width()), canvas.Random(-40, 900)};
    canvas.Line(at, at + QPointF(-0.2, 1) * canvas.Random(20, 70), 1.2,
                Alpha(colors.light, canvas.Random(0.04, 0.24)));
  }
}

void PaintGeometry(Canvas& canvas, int variant) {
  constexpr double kFloor = 690;
  constexpr int kWalls = 13;
  const Palette& colors = canvas.colors();
  const QPointF sill(canvas.focus(), kFloor);
  const QColor tones[] = {colors.light,  colors.horizon, colors.sky,   colors.land,
                          colors.zenith, colors.shadow,  colors.shadow};
  // Walls run from the widest, about 3,700 units, down to 120, each covering the middle of the one
  // before.
  for (int wall = kWalls - 1; wall >= 0; --wall) {
    const double width = 120 * std::pow(1.33, wall);
    // The limit keeps `tone + 1` inside the seven colours: wall 12 would otherwise reach index 7.
    // Odd walls take the halfway mix, so wall 3 lies between horizon and sky.
    const int tone = std::min(wall / 2, 5);
    const QColor color = Mix(tones[tone], tones[tone + 1], wall % 2 * 0.5);
    const QPainterPath door = Doorway(sill, width, variant % 3);
    // Three faint strokes of growing width add up to a soft shadow. The fill that follows covers
    // their inner half.
    for (const double blur : {0.02, 0.05, 0.09}) {
      canvas.painter().strokePath(door, QPen(Alpha(colors.shadow, 0.07), width * blur));
    }
    canvas.Fill(door, Vertical(kFloor - width * 1.4, kFloor,
                               {{0, color}, {1, Mix(color, colors.horizon, 0.2)}}));
    canvas.painter().strokePath(door, QPen(Alpha(colors.light, 0.45 - wall * 0.03), 1.5));
  }
  canvas.Glow(sill - QPointF(0, 110), 380, colors.horizon, 0.6);
  Figure(canvas, sill - QPointF(0, 5), 135);
  canvas.Reflect(kFloor, 3);
  // Painted after Reflect, which would overwrite it. The strip of light ends at the bottom of the
  // canvas, 310 units below the floor.
  canvas.Polygon({sill - QPointF(60, 0), sill + QPointF(60, 0), sill + QPointF(330, 310),
                  sill + QPointF(-330, 310)},
                 Vertical(kFloor, Canvas::kHeight,
                          {{0, Alpha(colors.light, 0.35)}, {1, Alpha(colors.horizon, 0)}}));
}

void PaintBalloons(Canvas& canvas, int variant) {
  constexpr QRgb kCloths[] = {0xe8442e, 0xf5a81c, 0x1f9e9a, 0xe0508a, 0x3060c8};
  const Palette& colors = canvas.colors();
  Sky(canvas, 680);
  Sun(canvas, {canvas.focus() - 190, 610}, 56);
  canvas.Haze(250, 120, colors.light, 0.5, {420, 130});
  canvas.Haze(540, 70, colors.light, 0.7, {300, 80});
  for (int layer = 0; layer < 5; ++layer) {
    const double top = 610 + layer * 52;
    // Serves both the fill and the trees, so each tree stands on the line as drawn. That works
    // because Noise gives the same answer for the same point and leaves the random stream alone.
    const auto hill = [&](double x) {
      return top + 110 * canvas.Noise(x / (300 + layer * 70), layer * 7, 2);
    };
    const QColor color = LandColor(canvas, 0.95 - layer * 0.2);
    canvas.Fill(canvas.Below(hill),
                Vertical(top, top + 220,
                         {{0, color}, {1, Mix(color, colors.horizon, 0.3 - layer * 0.07)}}));
    for (int tree = canvas.Count(layer * 5); tree > 0; --tree) {
      const double x = canvas.Random(0, canvas.width());
      Pine(canvas, {x, hill(x) + 3}, canvas.Random(9, 16) * (layer + 1), color);
    }
  }
  const QPointF nearest(canvas.focus() + 60, 310);
  const int far = 4 + canvas.Count(4);
  for (int balloon = 0; balloon < far; ++balloon) {
    // Each balloon keeps to the middle part of its own slot. With a width of 1000 and 8 balloons,
    // number 2 falls between 275 and 350, so neighbours cannot share a place.
    const QPointF at{canvas.width() * (balloon + canvas.Random(0.2, 0.8)) / far,
                     canvas.Random(130, 560)};
    // Leaves room around the big balloon, whose radius is 165. Skipped ones still use up their
    // slot and cloth.
    if (QLineF(at, nearest).length() < 240) continue;
    const double radius = canvas.Random(16, 52);
    // Smaller means farther: a radius of 16 gives a distance of 0.49, and 52 gives 0.13.
    Balloon(canvas, at, radius, kCloths[balloon % 5], 0.65 - radius / 100);
  }
  Balloon(canvas, nearest, 165, kCloths[variant % 5], 0);
}

}  // namespace local_service::studio
