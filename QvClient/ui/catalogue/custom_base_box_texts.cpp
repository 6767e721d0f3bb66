// The texts that boxes make of numbers, times and pictures.

#include <glog/logging.h>

#include <array>
#include <charconv>

#include "QvClient/data/env/env_manager.h"
#include "QvClient/ui/catalogue/custom_base_box.h"
#include "QvClient/ui/catalogue/poster_cache.h"
#include "platform/os/folders.h"
#include "utility/encrypt.h"
#include "utility/file_system.h"
#include "utility/time.h"

namespace {

// Splits a time in milliseconds into calendar fields; the helper takes whole seconds, so the rest
// is cut off.
struct LocalTime {
  explicit LocalTime(std::int64_t time_ms) {
    utility::time::GetDateAndTimeOfTimestamp(time_ms / 1000, year, month, day, hour, minute,
                                             second);
  }

  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

std::string TwoDigits(int number) {
  return (number < 10 ? "0" : "") + std::to_string(number);
}

// to_chars writes no terminating zero, so the string is made from the start and the returned end.
// It rounds: 1.2345 gives "1.2" and 9.9999 gives "10.0". Sixteen characters are ample for the
// numbers below ten that FormatCount passes.
std::string WithOneDecimal(double number) {
  std::array<char, 16> text;
  return {text.data(),
          std::to_chars(text.begin(), text.end(), number, std::chars_format::fixed, 1).ptr};
}

int WholePercent(int part, int whole) {
  return static_cast<int>(static_cast<float>(part) / static_cast<float>(whole) * 100);
}

int PercentOf(int percent, int length) {
  return static_cast<int>(static_cast<float>(length) * (static_cast<float>(percent) / 100));
}

}  // namespace

WString CCustomBaseBox::FormatCount(int count) {
  constexpr int kWan = 10000;
  if (count <= 0) return {};
  // The two round numbers are answered here because the division below would give them a decimal,
  // as in "1.0W". 12345 goes on to become "1.2W".
  if (count == kWan) return u"1W";
  if (count == 10 * kWan) return u"10W";
  if (count > 10 * kWan) return u"10W+";
  return nbase::Utf8ToWide(count < kWan ? std::to_string(count)
                                        : WithOneDecimal(static_cast<double>(count) / kWan) + "W");
}

WString CCustomBaseBox::FormatTimeText(std::int64_t time_ms) {
  constexpr std::int64_t kJustNowMs = 60'000;
  const std::int64_t now_ms = CQvClientEnvManager::GetInstance().GetServerNow();
  // The present is the server's, not the computer's. A time ahead of it also passes this test.
  if (time_ms >= now_ms - kJustNowMs) return u"刚刚";

  const LocalTime then(time_ms);
  const LocalTime now(now_ms);
  const std::string date = TwoDigits(then.month) + "-" + TwoDigits(then.day);
  // Calendar fields are compared, not the time elapsed: at 00:05 on 1 January 2024, a time fifteen
  // minutes earlier shows as "2023-12-31". Within the year it would be "12-31", and within the day
  // "23:50".
  if (then.year != now.year) return nbase::Utf8ToWide(std::to_string(then.year) + "-" + date);
  if (then.month != now.month || then.day != now.day) return nbase::Utf8ToWide(date);
  return nbase::Utf8ToWide(TwoDigits(then.hour) + ":" + TwoDigits(then.minute));
}

std::string CCustomBaseBox::GenerateCropImgAttr(const WString& path, int width, int height) {
  // Both lengths are divisors in WholePercent, so they must be above zero before the picture is
  // measured.
  const ui::Size picture = width > 0 && height > 0 ? ui::GetImageSize(path) : ui::Size();
  if (picture.IsEmpty()) return nbase::WideToUtf8(path);

  const int across = WholePercent(picture.width, width);
  const int down = WholePercent(picture.height, height);
  // The smaller ratio decides, as the larger would ask for more than the picture has. For a
  // picture of 800 by 600 and a shape of 200 by 100, across is 400 and down is 600, so the part
  // keeps the full width and is 400 high.
  const ui::Size part = across > down ? ui::Size{PercentOf(down, width), picture.height}
                                      : ui::Size{picture.width, PercentOf(across, height)};
  return ui::MakeImageText(
      path, {.source = ui::AlignedRect(ui::Rect::At({}, picture), part, ui::Align::kCenter,
                                       ui::Align::kCenter)});
}

WString CCustomBaseBox::GenerateImgPath(std::string_view url, std::string_view suffix) {
  if (url.empty()) return {};
  const WString folder = utility::fs::FileSystem::get_album_cache_dir();
  if (!os::CreatePrivateFolders(nbase::WideToUtf8(folder))) {
    LOG(ERROR) << "CCustomBaseBox::GenerateImgPath create app data dir failed.";
    return {};
  }

  // A dot before the last slash gives no extension.
  std::string extension = GetCacheExtension(url.substr(0, url.find_first_of("?#")));
  // Drops the leading dot. On an empty extension this does nothing.
  extension.erase(0, 1);
  // The hash covers the whole address, query included, and the suffix, so one picture can have a
  // separate file for each suffix. The extension comes from the part before the query.
  const std::string name = utility::encrypt::md5::GetMD5(std::string(url).append(suffix));
  return folder + nbase::Utf8ToWide(name + extension);
}
