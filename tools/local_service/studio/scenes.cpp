/*
 * Turns a drama's scene and variant into a palette and a painted picture. PaletteOf comes first,
 * because the Canvas is built with its result; PaintScene then paints on that canvas. Both read
 * the same row of kScenes, so painter and colours belong together. The tables are matched to their
 * enums by position alone: moving an entry in one without the other changes pictures without a
 * compile error.
 */
#include "tools/local_service/studio/scenes.h"

namespace local_service::studio {
namespace {

// A plain enum, so that a value converts to a row number of kPalettes by itself. A new mood needs
// its row at the same place.
enum Mood {
  kMidnight,
  kLagoon,
  kViolet,
  kEmber,
  kIndigo,
  kEmerald,
  kSteel,
  kCoral,
  kAmber,
  kRose,
  kTeal,
  kCrimson,
  kJade,
  kAzure,
  kInk,
  kLavender,
};

// By Mood, in the order of Palette's members: nights, dusks, days.
constexpr QRgb kPalettes[][6] = {
    {0x060b24, 0x14306b, 0x4f8fc0, 0xeaf6ff, 0x16305c, 0x040816},
    {0x03141c, 0x0a4152, 0x3fb0a8, 0xe6fff2, 0x0c3d4a, 0x020c12},
    {0x0d0826, 0x3b1d6e, 0xd65c9e, 0xffe0ec, 0x35205f, 0x0a0618},
    {0x14060c, 0x5c1420, 0xf0662e, 0xffe3a8, 0x4d1622, 0x0e0408},
    {0x0a1030, 0x2b3570, 0xf0a35e, 0xfff0c8, 0x2a2a58, 0x080a1c},
    {0x04120e, 0x0f4030, 0x8fc98a, 0xf6ffd0, 0x11402f, 0x020b08},
    {0x0b0f16, 0x27364a, 0x8fa6b8, 0xf4f8ff, 0x263242, 0x06080c},
    {0x1d2b5c, 0xb0587c, 0xffb877, 0xfff4d6, 0x6a3a68, 0x170f2b},
    {0x5a2318, 0xd9702e, 0xffd07a, 0xfffbe6, 0x9a4420, 0x230c0a},
    {0x40306e, 0xd97fa6, 0xffcdb8, 0xfffaf0, 0x7d4a86, 0x1f1433},
    {0x082c40, 0x2f7f8c, 0xffc488, 0xfff8e0, 0x1a5262, 0x061822},
    {0x2a0710, 0xa31c28, 0xff9a62, 0xffeccc, 0x6e1220, 0x14040a},
    {0x2c7484, 0x8cc6ba, 0xf0e8c0, 0xfffdf0, 0x2a7570, 0x0a2a30},
    {0x1656a8, 0x62aee4, 0xfbe4c4, 0xffffff, 0x3468a0, 0x0c2140},
    {0xa89c84, 0xd6cab0, 0xe8dec6, 0xd8321e, 0x4c565c, 0x14181c},
    {0x464fa4, 0xa895d8, 0xffd6c0, 0xfffaf0, 0x5e569e, 0x1c1a40},
};

// By Scene; the moods by variant.
constexpr struct {
  void (*paint)(Canvas&, int);
  // Variants 0 to 8. A shorter list still compiles, and its missing moods become 0, which is
  // kMidnight.
  Mood moods[9];
} kScenes[kSceneCount] = {
    {PaintMountains, {kTeal, kInk, kCrimson, kJade, kIndigo, kLavender, kAmber, kMidnight, kCoral}},
    {PaintSkyline, {kViolet, kMidnight, kLagoon, kCoral, kSteel, kTeal, kEmber, kIndigo, kRose}},
    {PaintSea, {kMidnight, kCoral, kRose, kIndigo, kAzure, kAmber, kLagoon, kViolet, kTeal}},
    {PaintLanterns,
     {kIndigo, kEmber, kMidnight, kCrimson, kViolet, kLagoon, kCoral, kSteel, kEmerald}},
    {PaintPlanets,
     {kLagoon, kIndigo, kViolet, kSteel, kCoral, kEmber, kMidnight, kEmerald, kCrimson}},
    {PaintDesert, {kAmber, kCrimson, kTeal, kIndigo, kRose, kCoral, kEmber, kLavender, kViolet}},
    {PaintAurora, {kMidnight, kLagoon, kSteel, kViolet, kIndigo, kEmerald, kTeal, kCoral, kEmber}},
    {PaintBlossom, {kRose, kAzure, kInk, kJade, kMidnight, kLavender, kCrimson, kTeal, kViolet}},
    {PaintRain, {kLagoon, kSteel, kEmerald, kMidnight, kEmber, kViolet, kIndigo, kTeal, kCrimson}},
    {PaintForest, {kEmerald, kAmber, kLagoon, kJade, kSteel, kTeal, kMidnight, kCoral, kViolet}},
    {PaintGeometry, {kCrimson, kJade, kIndigo, kAmber, kViolet, kRose, kLagoon, kAzure, kCoral}},
    {PaintBalloons, {kAzure, kLavender, kAmber, kCoral, kJade, kTeal, kRose, kIndigo, kCrimson}},
};

}  // namespace

Palette PaletteOf(const Drama& drama) {
  // Scene and variant serve directly as indices, so they must lie within kSceneCount and 9. In the
  // first row, variant 2 is kCrimson, number 11, whose colours start with 0x2a0710.
  const QRgb* colors = kPalettes[kScenes[static_cast<int>(drama.scene)].moods[drama.variant]];
  return {colors[0], colors[1], colors[2], colors[3], colors[4], colors[5]};
}

void PaintScene(Canvas& canvas, const Drama& drama) {
  kScenes[static_cast<int>(drama.scene)].paint(canvas, drama.variant);
  // Runs after the painter but before the caller adds shades and lettering, so it works on the
  // bare scene.
  canvas.Develop();
}

}  // namespace local_service::studio
