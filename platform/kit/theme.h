#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

// GUI thread, while a Kit runs.
namespace ui {

// 0xAARRGGBB.
using Color = std::uint32_t;

// Reads "#AARRGGBB", "0xAARRGGBB", "#RRGGBB", a colour of the theme, or "whiteNN" and "blackNN" for
// NN percent opacity. An empty text is transparent; so is an unknown name, which is logged.
Color ParseColor(std::string_view text);

// Where a skin or picture of the theme is: the edition's own picture before the shared one, and the
// SVG drawing of the same stem before a ".png" or ".gif". Skins are shared by the editions. An
// absolute path stands for itself.
std::filesystem::path ResolveThemeFile(std::string_view name);

// The value that a class of the theme gives `attribute`, for figures that no control shows by
// itself. Empty when the class or the attribute is missing, which is logged.
std::string_view GetClassAttribute(std::string_view class_name, std::string_view attribute);

// The same attribute read as a number in the "C" locale, such as a gap or a ratio; 0 when it is
// missing or is no number, which is logged.
double GetClassNumber(std::string_view class_name, std::string_view attribute);
int GetClassFigure(std::string_view class_name, std::string_view attribute);

}  // namespace ui
