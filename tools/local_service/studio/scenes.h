#pragma once

#include "tools/local_service/catalogue/drama.h"
#include "tools/local_service/studio/canvas.h"

namespace local_service::studio {

// No two dramas of a scene have the same.
Palette PaletteOf(const Drama& drama);

// Paints and develops the drama's scene.
void PaintScene(Canvas& canvas, const Drama& drama);

// The scenes. `variant` varies the arrangement.
void PaintMountains(Canvas& canvas, int variant);
void PaintSea(Canvas& canvas, int variant);
void PaintDesert(Canvas& canvas, int variant);
void PaintAurora(Canvas& canvas, int variant);
void PaintBlossom(Canvas& canvas, int variant);
void PaintForest(Canvas& canvas, int variant);
void PaintSkyline(Canvas& canvas, int variant);
void PaintLanterns(Canvas& canvas, int variant);
void PaintPlanets(Canvas& canvas, int variant);
void PaintRain(Canvas& canvas, int variant);
void PaintGeometry(Canvas& canvas, int variant);
void PaintBalloons(Canvas& canvas, int variant);

}  // namespace local_service::studio
