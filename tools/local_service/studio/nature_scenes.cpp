/*
 * Paints landscapes in layers, from sky to foreground, with helpers for the things that appear in
 * them. Hills, trees and mist alternate, so that each band of mist veils what is behind it and
 * leaves the next layer clear. The focus is kept open for the subject: islands sink, pines shrink
 * or trees stand back around it. Scenes with water call Reflect once the things to be mirrored are
 * painted, and add anything that floats on the surface afterwards.
 */
#include <cmath>

#include "tools/local_service/studio/props.h"
#include "tools/local_service/studio/scenes.h"

namespace local_service::studio {
namespace {

void Sailboat(Canvas& canvas, QPointF keel, double size) {
  // Measures upwards from the keel in units of `size`, so a positive y is above the water.
  const auto at = [&](double x, double y) { return keel + QPointF(x, -y) * size; };
  QPainterPath boat(at(-0.42, 0.1));
  boat.lineTo(at(0.46, 0.12));
  boat.cubicTo(at(0.3, -0.06), at(-0.36, -0.04), at(-0.42, 0.1));
  // Each move starts a separate shape, which the fill closes by itself, so hull and sails share
  // one path.
  boat.moveTo(at(0, 0.15));
  boat.lineTo(at(0, 1.05));
  boat.quadTo(at(-0.3, 0.6), at(-0.37, 0.17));
  // The second sail starts a little to the right of the mast, leaving a sliver of light between
  // them.
  boat.moveTo(at(0.035, 0.15));
  boat.quadTo(at(0.1, 0.5), at(0.025, 0.92));
  boat.quadTo(at(0.33, 0.5), at(0.41, 0.17));
  canvas.Fill(boat, canvas.colors().shadow);
  canvas.Line(at(0, 0), at(0, 1.1), size / 60, canvas.colors().shadow);
}

void Lighthouse(Canvas& canvas, QPointF shore) {
  const QColor& dark = canvas.colors().shadow;
  // The rock is highest 40 units right of the tower, between 40 and 90 units before the small
  // offset. Farther off the line sinks to 4 units below the shore, where the water painted later
  // covers it.
  const auto rock = [&](double x) {
    return shore.y() + 4 - Bell(x - shore.x() - 40, 150) * (40 + 50 * canvas.Noise(x / 45, 3, 4));
  };
  canvas.Fill(canvas.Below(rock), dark);
  const QPointF lamp = shore - QPointF(0, 235);
  QLinearGradient beam(lamp, lamp - QPointF(800, 0));
  // The light fades to nothing exactly where the beam's polygon ends, 800 units out, so its far
  // edge cannot be seen.
  beam.setStops({{0, Alpha(kLamplight, 0.6)}, {1, Alpha(kLamplight, 0)}});
  canvas.Polygon({lamp, lamp + QPointF(-800, -130), lamp + QPointF(-800, 40)}, beam);
  canvas.Polygon({shore - QPointF(27, 0), lamp + QPointF(-13, 12), lamp + QPointF(13, 12),
                  shore + QPointF(27, 0)},
                 dark);
  canvas.Line(lamp + QPointF(-19, 14), lamp + QPointF(19, 14), 6, dark);
  canvas.Polygon({lamp + QPointF(-17, -10), lamp + QPointF(0, -30), lamp + QPointF(17, -10)}, dark);
  canvas.Disc(lamp, 10, kLamplight);
  canvas.Glow(lamp, 90, kLamplight, 1);
}

// A wind-shaped crest, and the shaded face that falls away from it.
void Dune(Canvas& canvas, QPointF top, double distance) {
  const Palette& colors = canvas.colors();
  // Near dunes are larger: at distance 0 the reach is 504 to 744 units, at distance 1 it is 252 to
  // 372.
  const double reach = canvas.Random(420, 620) * (1.2 - distance * 0.6);
  const double fall = reach * 0.36;
  const QColor shade = LandColor(canvas, distance * 0.75 + 0.08);
  const QColor lit = Mix(Mix(colors.horizon, colors.sky, 0.4), shade, 0.42 - distance * 0.3);
  const QPointF left = top + QPointF(-reach * 1.5, fall * 1.3);
  const QPointF right = top + QPointF(reach * 1.5, fall * 1.3);

  QPainterPath whole(left);
  whole.cubicTo(top + QPointF(-reach * 0.7, fall * 0.8), top + QPointF(-reach * 0.3, fall * 0.05),
                top);
  whole.cubicTo(top + QPointF(reach * 0.3, fall * 0.2), top + QPointF(reach * 0.7, fall * 0.9),
                right);
  // The foot runs far out to both sides and below the canvas, so the dune also covers the ground
  // in front of it.
  whole.lineTo(right.x() + 3 * reach, Canvas::kHeight + fall);
  whole.lineTo(left.x() - 3 * reach, Canvas::kHeight + fall);
  canvas.Fill(whole, Vertical(top.y(), top.y() + fall * 1.4, {{0, lit}, {1, shade}}));

  QPainterPath face(top);
  // The same curve as the right slope of `whole`. The two must change together, or a lit rim would
  // show beside the shade.
  face.cubicTo(top + QPointF(reach * 0.3, fall * 0.2), top + QPointF(reach * 0.7, fall * 0.9),
               right);
  face.lineTo(top + QPointF(-reach * 0.35, fall * 1.5));
  // Bends back to the top in an S, which becomes the winding ridge between the lit and the shaded
  // side.
  face.cubicTo(top + QPointF(reach * 0.55, fall * 0.75), top + QPointF(-reach * 0.28, fall * 0.45),
               top);
  canvas.Fill(face, Vertical(top.y(), top.y() + fall * 1.4,
                             {{0, Mix(shade, colors.shadow, 0.25)}, {1, shade}}));
}

void Curtain(Canvas& canvas, double hem, double slope, const QColor& low, const QColor& high) {
  // Picks a random row of the noise, so that two curtains differ. Sway, height and strength read
  // rows one apart and therefore vary separately.
  const double row = canvas.Random(0, 100);
  QPainter& painter = canvas.painter();
  painter.save();
  painter.setCompositionMode(QPainter::CompositionMode_Screen);
  // The strips, 2 units wide, stand side by side. With soft edges, each seam would be blended
  // twice and could show as a line.
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (double x = 0; x < canvas.width(); x += 2) {
    const double across = x - canvas.focus();
    // The hem combines a long wave, up to 130 units either way at a slope of 0.5, with noise of up
    // to 115.
    const double y =
        hem + slope * 260 * std::sin(across / 420) + 230 * (canvas.Noise(x / 230, row, 2) - 0.5);
    const double height = 190 + 220 * canvas.Noise(x / 70, row + 1, 3);
    // May reach 1.2, which Alpha clamps. Far from the focus the second factor falls towards 0.2,
    // so the curtain is brightest around the subject.
    const double strength =
        (0.2 + canvas.Noise(x / 46, row + 2, 4)) * (0.2 + 0.8 * Bell(across, 750));
    // The gradient runs upwards from the hem: clear at the very edge, brightest at 13 percent of
    // the height, then fading into the upper colour.
    painter.fillRect(QRectF(x, y - height, 2, height),
                     Vertical(y, y - height,
                              {{0, Alpha(low, 0)},
                               {0.13, Alpha(low, strength)},
                               {0.5, Alpha(Mix(low, high, 0.7), strength * 0.4)},
                               {1, Alpha(high, 0)}}));
  }
  painter.restore();
}

void Cabin(Canvas& canvas, QPointF foot) {
  const auto at = [&](double x, double y) { return foot + QPointF(x, -y); };
  // Goes round the silhouette from the lower left: eaves, ridge, chimney and back down. It reaches
  // 4 units below the foot, so no gap shows at the ground.
  canvas.Polygon({at(-44, -4), at(-44, 38), at(-56, 36), at(0, 82), at(22, 64), at(22, 82),
                  at(32, 82), at(32, 56), at(56, 36), at(44, 38), at(44, -4)},
                 canvas.colors().shadow);
  for (const double x : {-28, 8})
    canvas.painter().fillRect(QRectF(at(x, 34), at(x + 20, 12)), kLamplight);
  canvas.Glow(at(0, 20), 130, QColor(0xff9a3c), 0.6);
}

void Flower(Canvas& canvas, QPointF centre, double radius, const QColor& color) {
  const double turn = canvas.Random(0, 360);
  for (int petal = 0; petal < 5; ++petal) {
    // Petals stand 72 degrees apart, and their discs are wide enough to overlap their neighbours.
    canvas.Disc(centre + QLineF::fromPolar(radius * 0.56, turn + petal * 72).p2(), radius * 0.47,
                color);
  }
  canvas.Disc(centre, radius * 0.2, QColor(0xb02848));
}

// Draws the wood, and notes where it flowers.
void Branch(Canvas& canvas, QPointF from, double angle, double thickness, QList<QPointF>& buds) {
  // Each piece turns up to 30 degrees from the first heading, not from the piece before, so a
  // branch wavers but keeps its course. A thickness of 24 lasts for 16 pieces before it falls to
  // 1.6.
  for (const double heading = angle; thickness > 1.6; thickness *= 0.84) {
    angle = heading + canvas.Random(-30, 30);
    const QPointF to =
        from + QLineF::fromPolar(22 + thickness * canvas.Random(1.8, 3.4), angle).p2();
    canvas.Line(from, to, thickness, canvas.colors().shadow);
    // Flowers grow on the thinner wood; thick limbs stay bare.
    if (thickness < 10) buds.append(to);
    if (canvas.Chance(0.55)) {
      // A side branch has less than half the thickness, so the recursion ends by itself: one that
      // starts at 1.6 or less draws nothing.
      Branch(canvas, to, angle + (canvas.Chance(0.5) ? 48 : -48), thickness * 0.46, buds);
    }
    from = to;
  }
}

}  // namespace

void PaintMountains(Canvas& canvas, int variant) {
  const Palette& colors = canvas.colors();
  // Braces evaluate the two draws from left to right, an order that parentheses would not promise.
  const QPointF sun{canvas.focus() + canvas.Random(-20, 90), canvas.Random(270, 330)};
  Sky(canvas, 560);
  Sun(canvas, sun, canvas.Random(85, 135));
  canvas.Haze(290, 110, colors.horizon, 0.6, {620, 70});
  // Each ridge stands lower on the canvas than the last, and its mist is painted before the next
  // ridge, which cuts it off cleanly. The mist thins from 0.75 to 0.23 towards the front.
  for (int layer = 0; layer < 5; ++layer) {
    const double base = 560 + layer * 85;
    Peaks(canvas, base, 270 + layer * 12, 0.95 - layer * 0.18);
    canvas.Haze(base - 25, 50, colors.horizon, 0.75 - layer * 0.13, {380, 90});
  }
  Birds(canvas, sun + QPointF(60, 10), 7);
  const QPointF summit(canvas.focus() + 40, 690);
  Knoll(canvas, summit, 210);
  Pine(canvas, summit + QPointF(150, 75), 150, colors.shadow);
  Pine(canvas, summit + QPointF(205, 110), 120, colors.shadow);
  // Even variants end here with a person on the summit; odd ones get a pagoda in the same place.
  if (variant % 2 == 0) return Figure(canvas, summit, 125);
  Pagoda(canvas, summit + QPointF(0, 8), 115, 4, colors.shadow);
}

void PaintSea(Canvas& canvas, int variant) {
  constexpr double kShore = 610;
  const Palette& colors = canvas.colors();
  const QPointF moon{canvas.focus() - variant % 2 * 70, canvas.Random(350, 440)};
  Sky(canvas, kShore);
  Stars(canvas, 260, 480);
  Moon(canvas, moon, canvas.Random(140, 195));
  canvas.Haze(220, 90, colors.horizon, 0.35);
  canvas.Haze(500, 55, Mix(colors.sky, colors.land, 0.5), 0.85, {480, 55});
  const auto islands = [&](double x) {
    // Around the focus the last factor falls to 0 and the line sinks to 40 units below the shore,
    // which leaves open water there. Far away, islands can rise up to 110 units above it.
    return kShore + 40 - 150 * canvas.Noise(x / 330, 8, 5) * (1 - Bell(x - canvas.focus(), 420));
  };
  canvas.Fill(canvas.Below(islands), LandColor(canvas, 0.5));
  if (variant % 2 == 1) Lighthouse(canvas, {canvas.focus() + 190, kShore});
  // The lighthouse and islands come before this, to be mirrored. The glints and the boat lie below
  // the shore line, where this call would wipe them out.
  canvas.Reflect(kShore, 60);
  for (int glint = 0; glint < 420; ++glint) {
    // The power crowds the glints towards the horizon: a draw of 0.5 gives a depth of about 95,
    // not 165. The path widens and the lights weaken as they come nearer.
    const double depth = std::pow(canvas.Random(0, 1), 1.8) * 330;
    const QPointF at{moon.x() + canvas.Random(-1, 1) * canvas.Random(0, 110 + depth),
                     kShore + 3 + depth};
    canvas.Glow(at, 1.8 + depth / 110, colors.light, 1 - depth / 400, canvas.Random(4, 13));
  }
  if (variant % 2 == 0) Sailboat(canvas, {canvas.focus() + 55, kShore + 48}, 190);
  Birds(canvas, moon + QPointF(-130, -70), 4);
}

void PaintDesert(Canvas& canvas, int variant) {
  const Palette& colors = canvas.colors();
  Sky(canvas, 560);
  // The sun is 200 units in size at y 420 for the first variant, then 155 at 375 and 110 at 330:
  // the higher, the smaller.
  Sun(canvas, {canvas.focus(), 420.0 - variant % 3 * 45}, 200 - variant % 3 * 45);
  canvas.Haze(400, 80, colors.sky, 0.6, {800, 42});
  // Flat ground behind the dunes, so no sky shows through the gaps between them.
  canvas.Fill(canvas.Below([](double) { return 570; }), LandColor(canvas, 0.85));
  for (int row = 0; row < 3; ++row) {
    // Going from right to left lets each dune lay its shaded side over the lit slope of its
    // neighbour.
    for (double x = canvas.width() + canvas.Random(0, 200); x > -300;
         x -= canvas.Random(380, 620)) {
      Dune(canvas, {x, 500 + row * 55 + canvas.Random(0, 35)}, 1 - row * 0.24);
    }
    canvas.Haze(590 + row * 55, 36, colors.horizon, 0.35);
  }
  const QPointF crest(canvas.focus() + 30, 660);
  // These flank the main crest from 60 units lower, and are painted first so that it overlaps
  // them.
  for (const double x : {-1500, 850, -780}) Dune(canvas, crest + QPointF(x, 60), 0.3);
  Dune(canvas, crest, 0.2);
  for (int walker = 0; walker <= variant % 3; ++walker) {
    // Followers walk down the left slope, one to three people in all: they stand 0, 6 and 18 units
    // below the crest and shrink from 105 to 91 and 77.
    Figure(canvas, crest + QPointF(-10 - walker * 52, walker * walker * 3 + walker * 3),
           105 - walker * 14);
  }
}

void PaintAurora(Canvas& canvas, int variant) {
  constexpr double kShore = 700;
  constexpr QRgb kLights[][2] = {{0x46ffb0, 0x7a50ff}, {0x9dff70, 0x20b0ff}, {0x50e6ff, 0xff50c0}};
  const Palette& colors = canvas.colors();
  canvas.Fill(Vertical(0, kShore, {{0, colors.shadow}, {0.5, colors.zenith}, {1, colors.sky}}));
  Stars(canvas, 520, kShore);
  const auto& [low, high] = kLights[variant % 3];
  const double slope = variant % 2 ? 0.5 : -0.5;
  Curtain(canvas, 330, slope, low, high);
  Curtain(canvas, 480, slope / 2, Mix(low, high, 0.3), high);
  canvas.Glow({canvas.focus(), 560}, 380, low, 0.35, 2.2);
  Peaks(canvas, 670, 250, 0.62);
  Peaks(canvas, 710, 150, 0.3);
  for (int tree = canvas.Count(70); tree > 0; --tree) {
    const double x = canvas.Random(0, canvas.width());
    // Trees at the focus keep a quarter of their height, 15 to 47 units instead of 60 to 190, so
    // that the cabin stays in view.
    Pine(canvas, {x, kShore}, canvas.Random(60, 190) * (1 - 0.75 * Bell(x - canvas.focus(), 200)),
         colors.shadow);
  }
  Cabin(canvas, {canvas.focus() + 20, kShore - 4});
  // Comes last, so that the lights, the trees and the cabin all appear in the water.
  canvas.Reflect(kShore, 16);
}

void PaintBlossom(Canvas& canvas, int variant) {
  const Palette& colors = canvas.colors();
  const QColor pink = variant % 3 == 2 ? QColor(0xe03848) : QColor(0xff9db8);
  Sky(canvas, 760);
  Moon(canvas, {canvas.focus() + 20, 440}, 205);
  Peaks(canvas, 720, 200, 0.85);
  Peaks(canvas, 800, 190, 0.55);
  canvas.Haze(750, 50, colors.horizon, 0.5);
  Knoll(canvas, {canvas.focus() + 30, 700}, 420);
  Figure(canvas, {canvas.focus() + 5, 702}, 120);
  if (variant % 2 == 0) Figure(canvas, {canvas.focus() + 47, 702}, 106);

  QList<QPointF> buds;
  // Starts outside the right edge, which hides the cut end. Angles run anticlockwise from the
  // right, so 182 leads left and slightly down.
  Branch(canvas, {canvas.width() + 20, 270}, 182, 24, buds);
  // More branches hang in from above the canvas, 260 units apart, from the right edge to an eighth
  // of the width left of the focus. The far left stays free.
  for (double x = canvas.width(); x > canvas.focus() - canvas.width() / 8; x -= 260) {
    Branch(canvas, {x, -20}, 215, 19, buds);
  }
  // All the wood is finished by now, so no branch crosses a flower.
  for (const QPointF bud : buds) {
    canvas.Glow(bud, 60, pink, 0.2);
    for (int flower = 0; flower < 3; ++flower) {
      Flower(canvas, bud + QPointF{canvas.Random(-22, 22), canvas.Random(-22, 22)},
             canvas.Random(6, 15), Alpha(Mix(pink, Qt::white, canvas.Random(0, 0.75)), 0.92));
    }
  }
  for (int petal = canvas.Count(70); petal > 0; --petal) {
    const QPointF at{canvas.Random(0, canvas.width()), canvas.Random(100, 950)};
    const double size = canvas.Random(2, 6);
    canvas.Line(at, at + QPointF(size, canvas.Random(-size, size)), size,
                Alpha(pink, canvas.Random(0.3, 0.9)));
  }
}

void PaintForest(Canvas& canvas, int variant) {
  const Palette& colors = canvas.colors();
  const QPointF clearing(canvas.focus(), 520);
  Sky(canvas, 640);
  canvas.Glow(clearing, 620, colors.light, 0.85);
  for (int layer = 0; layer < 5; ++layer) {
    const double ground = 610 + layer * 28;
    const QColor color = LandColor(canvas, 1 - layer * 0.23);
    // Nearer trees are taller and stand farther apart: the step grows from 30 to 80 units in the
    // back layer to 96 to 256 in the front one.
    for (double x = canvas.Random(-60, 0); x < canvas.width() + 99;
         x += canvas.Random(30, 80) * (1 + layer * 0.55)) {
      // The gap widens from 30 units either side at the back to 278 at the front, so the view
      // narrows towards the clearing.
      if (std::abs(x - clearing.x()) < 30 + layer * 62) continue;
      Pine(canvas, {x, ground}, (230 + layer * 150) * canvas.Random(0.75, 1.2), color);
    }
    // Uneven ground in the layer's own colour, up to 20 units above or below the feet of its
    // trees, so that they merge with it.
    canvas.Fill(
        canvas.Below([&](double x) { return ground - 20 + 40 * canvas.Noise(x / 240, layer, 5); }),
        color);
    canvas.Haze(ground - 30, 60, colors.horizon, 0.5 - layer * 0.1);
  }
  // All rays fan out from this one point above the canvas, on the side that the variant picks.
  const QPointF source(clearing.x() + (variant % 2 ? -260 : 260), -140);
  for (int ray = 0; ray < 16; ++ray) {
    const QPointF foot(clearing.x() + canvas.Random(-420, 420), 820);
    // Each ray is faint, at most 0.1, and they brighten where they cross.
    canvas.Polygon({source, foot, foot + QPointF(canvas.Random(14, 90), 0)},
                   Vertical(0, 820, {{0, Alpha(colors.light, 0.1)}, {1, Alpha(colors.light, 0)}}));
  }
  canvas.Glow({clearing.x(), 715}, 60, colors.horizon, 0.7, 5);
  Figure(canvas, {clearing.x(), 722}, 130);
  for (int firefly = canvas.Count(60); firefly > 0; --firefly) {
    const QPointF at{canvas.Random(0, canvas.width()), canvas.Random(380, 860)};
    canvas.Glow(at, canvas.Random(8, 26), QColor(0xf0ff90), 0.7);
    // The small core goes over its own glow, so it stays sharp.
    canvas.Disc(at, 1.6, colors.light);
  }
}

}  // namespace local_service::studio
