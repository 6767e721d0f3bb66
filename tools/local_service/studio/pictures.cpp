/*
 * Draws the finished pictures of a drama. A picture starts as a Canvas made from the drama's
 * palette and id; the scene is painted on it, then come shades, then lettering, and the result is
 * returned as a copy of the canvas's image. That order matters, because each layer covers the one
 * before: a shade laid after the title would darken the title too. Text becomes an outline in
 * Letters, is placed by moving that outline, and is filled like any other shape.
 */
#include "tools/local_service/studio/pictures.h"

#include <QFont>
#include <mutex>

#include "tools/local_service/catalogue/media.h"
#include "tools/local_service/studio/scenes.h"

namespace local_service::studio {
namespace {

// QColor ignores the alpha of a plain QRgb, so six hex digits give an opaque colour.
const QColor kGold(0xffdd99);

enum class Face { kSerif, kSans, kCaption };

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), text.size());
}

// These leave the upper left free for a title that runs down.
bool IsClassical(Scene scene) {
  return scene == Scene::kMountains || scene == Scene::kLanterns;
}

// A title that runs down leaves the left free, so the subject moves to the right.
bool TitleRunsDown(const Drama& drama) {
  // Variants 1, 4 and 7 of the classical scenes keep the title across; 0, 2, 3, 5, 6 and 8 run it
  // down.
  return IsClassical(drama.scene) && drama.variant % 3 != 1;
}

Face TitleFace(Scene scene) {
  const bool modern = scene == Scene::kSkyline || scene == Scene::kPlanets ||
                      scene == Scene::kGeometry || scene == Scene::kBalloons;
  return modern ? Face::kSans : Face::kSerif;
}

// The outline of a line of text, from x = 0 and centred on y = 0. `tracking` is a share of `size`.
QPainterPath Letters(const QString& text, Face face, double size, double tracking) {
  // Every thread would load the large fonts again, and not all of that is safe side by side.
  static std::mutex mutex;
  // Held until return, so threads take turns at outlining text but can still paint side by side.
  const std::lock_guard lock(mutex);
  // Text is always laid out at 100 pixels and scaled afterwards. setPixelSize takes whole numbers
  // only, while the sizes asked for may be fractions, such as 590 / 7 = 84.3.
  constexpr int kDesignSize = 100;
  QFont font(face == Face::kSerif ? "Noto Serif CJK SC" : "Noto Sans CJK SC");
  font.setPixelSize(kDesignSize);
  font.setBold(face != Face::kCaption);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setLetterSpacing(QFont::AbsoluteSpacing, tracking * kDesignSize);
  QPainterPath outline;
  outline.setFillRule(Qt::WindingFill);
  // addText wants the baseline. Putting it 38 below zero brings the middle of the characters to
  // about y = 0, so callers pass the middle of a line, not its baseline.
  outline.addText(0, 0.38 * kDesignSize, font, text);
  return QTransform::fromScale(size / kDesignSize, size / kDesignSize).map(outline);
}

// Only x is taken from the bounding box. Height relies on Letters having centred the line, so that
// it does not shift with the shapes of the letters.
QPainterPath Centred(const QPainterPath& letters, QPointF centre) {
  return letters.translated(centre.x() - letters.boundingRect().center().x(), centre.y());
}

// From top to bottom, the first letter centred on `top`.
QPainterPath Column(const QString& text, Face face, double size, QPointF top) {
  QPainterPath column;
  column.setFillRule(Qt::WindingFill);
  for (const QChar letter : text) {
    // Half a size to the left centres a full-width character, which is as wide as `size`.
    column.addPath(Letters(letter, face, size, 0).translated(top - QPointF(size / 2, 0)));
    top.ry() += size * 1.06;
  }
  return column;
}

void Engrave(Canvas& canvas, const QPainterPath& letters, const QColor& tint) {
  // Four strokes of 8% lie over each other: close to the letters they add up to about 28%, and 13
  // units out only the widest is left, which gives a soft edge.
  for (const double blur : {5, 11, 18, 26}) {
    canvas.painter().strokePath(letters.translated(0, 3),
                                QPen(Alpha(canvas.colors().shadow, 0.08), blur, Qt::SolidLine,
                                     Qt::RoundCap, Qt::RoundJoin));
  }
  // The box spans the whole path, so a column shades from white to `tint` once over its length,
  // not per letter.
  const QRectF box = letters.boundingRect();
  canvas.Fill(letters, Vertical(box.top(), box.bottom(), {{0.25, Qt::white}, {1, tint}}));
}

QColor Tint(const Canvas& canvas) {
  return Mix(canvas.colors().horizon, Qt::white, 0.45);
}

// Darkens from `clear` towards `dark`.
void Shade(Canvas& canvas, QPointF clear, QPointF dark, double opacity) {
  QLinearGradient shade(clear, dark);
  // Nine stops imitate a curve that is flat at both ends, so no edge shows where the shade begins.
  // Halfway it has half of `opacity`. Beyond the two points the gradient keeps its end colours, so
  // they may lie off the canvas.
  for (int step = 0; step <= 8; ++step) {
    const double share = step / 8.0;
    shade.setColorAt(share,
                     Alpha(canvas.colors().shadow, opacity * share * share * (3 - 2 * share)));
  }
  canvas.Fill(shade);
}

void Caption(Canvas& canvas, const QString& text, double y, double size, double opacity) {
  canvas.Fill(Centred(Letters(text, Face::kCaption, size, 0.22), {canvas.width() / 2, y}),
              Alpha(Qt::white, opacity));
}

void TitleAcross(Canvas& canvas, const Drama& drama, double y) {
  const QString title = Text(drama.title);
  // Four letters would allow 147.5 and are capped at 138; seven get 84.3. An empty title divides
  // to infinity and also ends at 138.
  const double size = std::min(138.0, 590.0 / title.size());
  QPainterPath letters = Letters(title, TitleFace(drama.scene), size, 0.08);
  // Leans the letters to the right. This comes before centring, since the slant changes the box
  // that Centred measures.
  if (drama.scene == Scene::kSkyline) letters = QTransform().shear(-0.14, 0).map(letters);
  Engrave(canvas, Centred(letters, {canvas.width() / 2, y}), Tint(canvas));
}

void TitleDown(Canvas& canvas, const Drama& drama) {
  const QString title = Text(drama.title);
  // From four letters on, the column is 593.6 long whatever the title: 4 × 140 × 1.06 or 5 × 112 ×
  // 1.06. The seal thus ends at 767.6 at the lowest, above the tagline at 928.
  const double size = std::min(140.0, 560.0 / title.size());
  Shade(canvas, {380, 0}, {-60, 0}, 0.6);
  Engrave(canvas, Column(title, Face::kSerif, size, {125, 70 + size / 2}), Tint(canvas));

  // Centred on x = 125 like the column. Two letters of 32 fill it, with their middles 25 and 59
  // below its top. The drama needs at least one genre.
  const QRectF seal(101, 90 + size * 1.06 * title.size(), 48, 84);
  canvas.painter().setBrush(QColor(0xc22b20));
  canvas.painter().drawRoundedRect(seal, 7, 7);
  canvas.Fill(Column(Text(drama.genres[0]), Face::kSerif, 32, {seal.center().x(), seal.top() + 25}),
              QColor(0xfff2dc));
}

}  // namespace

QImage DrawScene(const Drama& drama, QSize size, double focus) {
  Canvas canvas(size, focus, PaletteOf(drama), drama.id);
  PaintScene(canvas, drama);
  // A deep copy, so the result shares no pixels with the canvas, which ends here.
  return canvas.image().copy();
}

QImage DrawPoster(const Drama& drama) {
  const bool downwards = TitleRunsDown(drama);
  Canvas canvas({media::kPosterSize.width, media::kPosterSize.height}, downwards ? 0.6 : 0.5,
                PaletteOf(drama), drama.id);
  PaintScene(canvas, drama);
  Shade(canvas, {0, 660}, {0, 980}, 0.8);
  if (downwards) {
    TitleDown(canvas, drama);
  } else {
    TitleAcross(canvas, drama, 825);
  }
  Caption(canvas, Text(drama.tagline), 928, 27, 0.75);
  return canvas.image().copy();
}

// Asks TitleRunsDown just as DrawPoster does, so the subject has the same focus in both pictures.
QImage DrawCover(const Drama& drama) {
  return DrawScene(drama, {media::kPosterSize.width, media::kPosterSize.height},
                   TitleRunsDown(drama) ? 0.6 : 0.5);
}

QImage DrawStill(const Drama& drama) {
  return DrawScene(drama, {media::kStillSize.width, media::kStillSize.height}, 0.56);
}

QImage DrawBanner(const Drama& drama) {
  Canvas canvas({2400, 960}, 0.66, PaletteOf(drama), drama.id);
  PaintScene(canvas, drama);
  Shade(canvas, {1350, 0}, {0, 0}, 0.8);
  Shade(canvas, {0, 700}, {0, 1050}, 0.7);
  return canvas.image().copy();
}

QImage DrawVipBanner(const Drama& drama) {
  constexpr double kLeft = 600;
  Canvas canvas({2400, 700}, 0.56, PaletteOf(drama), drama.id);
  PaintScene(canvas, drama);
  // The two shades leave the stretch from 1750 to 2200 clear, with the lettering on the dark left.
  Shade(canvas, {1750, 0}, {300, 0}, 0.85);
  Shade(canvas, {2200, 0}, {3400, 0}, 0.6);
  canvas.Fill(Letters("VIP 会员专享", Face::kSans, 44, 0.2).translated(kLeft + 6, 400), kGold);
  Engrave(canvas, Letters(Text(drama.title), Face::kSerif, 150, 0.06).translated(kLeft, 540),
          kGold);
  canvas.Fill(Letters(Text(drama.tagline), Face::kCaption, 46, 0.16).translated(kLeft + 6, 685),
              Alpha(Qt::white, 0.75));
  return canvas.image().copy();
}

QImage DrawTile(const Drama& drama) {
  Canvas canvas({800, 222}, 0.76, PaletteOf(drama), drama.id);
  PaintScene(canvas, drama);
  Shade(canvas, {2600, 0}, {0, 0}, 0.8);
  const QString heading = Text(drama.genres[0]) + "剧场";
  // Positions are in the canvas's units, not in pixels of the size given above: 390 and 680 both
  // exceed 222.
  Engrave(canvas, Letters(heading, Face::kSans, 250, 0.08).translated(220, 390), Tint(canvas));
  canvas.Fill(Letters(Text(drama.title), Face::kCaption, 140, 0.14).translated(228, 680),
              Alpha(Qt::white, 0.75));
  return canvas.image().copy();
}

QImage DrawPopup(const Drama& drama) {
  Canvas canvas({848, 1124}, 0.5, PaletteOf(drama), drama.id);
  PaintScene(canvas, drama);
  Shade(canvas, {0, 560}, {0, 860}, 0.85);
  TitleAcross(canvas, drama, 745);
  Caption(canvas, Text(drama.tagline), 835, 27, 0.75);
  // The radius of 36 is half the height, which makes the ends round.
  const QRectF button(canvas.width() / 2 - 150, 882, 300, 72);
  canvas.painter().setBrush(kGold);
  canvas.painter().drawRoundedRect(button, 36, 36);
  canvas.Fill(Centred(Letters("立即观看", Face::kSans, 32, 0.12), button.center()),
              QColor(0x3b2a10));
  return canvas.image().copy();
}

}  // namespace local_service::studio
