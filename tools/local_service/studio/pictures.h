#pragma once

// The finished pictures. Any thread, once there is a QGuiApplication.

#include <QImage>

#include "tools/local_service/catalogue/drama.h"

namespace local_service::studio {

// The scene alone, with its subject at `focus`, a share of the width.
QImage DrawScene(const Drama& drama, QSize size, double focus);

QImage DrawPoster(const Drama& drama);
// The poster's scene, without its title and caption.
QImage DrawCover(const Drama& drama);
QImage DrawStill(const Drama& drama);

// Dark and calm on the left and at the bottom, where the client puts navigator and title.
QImage DrawBanner(const Drama& drama);

// Leaves the right to the membership card.
QImage DrawVipBanner(const Drama& drama);

QImage DrawTile(const Drama& drama);
QImage DrawPopup(const Drama& drama);

}  // namespace local_service::studio
