#include "QvClient/ui/episode_titles.h"

#include <algorithm>

#include "platform/kit/text_metrics.h"
#include "platform/kit/theme.h"

EpisodeTitleWidths GetEpisodeTitleWidths(std::string_view skin_class) {
  const auto width = [skin_class](std::string_view attribute) {
    return ui::GetClassFigure(skin_class, attribute);
  };
  return {.narrow = width("narrowwidth"),
          .short_title = width("shortwidth"),
          .medium = width("mediumwidth"),
          .long_title = width("longwidth"),
          .font = std::string(ui::GetClassAttribute(skin_class, "font"))};
}

int ClassOfTitleWidth(int width, const EpisodeTitleWidths& widths) {
  if (width <= widths.narrow) return kEpisodeNarrow;
  if (width <= widths.short_title) return kEpisodeShort;
  if (width <= widths.medium) return kEpisodeMedium;
  return width <= widths.long_title ? kEpisodeLong : kEpisodeTwoLine;
}

bool ClassifyEpisodes(std::vector<channel::EpisodeStruct>& episodes,
                      const EpisodeTitleWidths& widths, const MeasureTitle& measure) {
  bool all_titled = true;
  bool long_layout = false;
  for (channel::EpisodeStruct& episode : episodes) {
    if (episode.title.empty()) {
      episode.displayClass = kEpisodeNarrow;
      all_titled = false;
      continue;
    }
    episode.displayClass = ClassOfTitleWidth(measure(episode.title), widths);
    long_layout |= IsLongEpisodeClass(episode.displayClass);
  }
  for (channel::EpisodeStruct& episode : episodes) {
    if (!all_titled) {
      episode.displayClass = std::min(episode.displayClass, static_cast<int>(kEpisodeMedium));
    } else if (long_layout && episode.displayClass != kEpisodeTwoLine) {
      episode.displayClass = kEpisodeLong;
    }
  }
  return all_titled && long_layout;
}

bool ClassifyEpisodes(std::vector<channel::EpisodeStruct>& episodes, std::string_view skin_class) {
  const EpisodeTitleWidths widths = GetEpisodeTitleWidths(skin_class);
  return ClassifyEpisodes(episodes, widths, [&widths](const std::string& title) {
    return ui::MeasureText(nbase::Utf8ToWide(title), widths.font).width;
  });
}

std::string FormatHeadingTags(const channel::DramaInfoStruct& drama) {
  std::string line = std::to_string(drama.year) + " / " + drama.area;
  std::string_view rest = drama.plotType;
  for (std::size_t slash = rest.find('/'); slash != std::string_view::npos;
       slash = rest.find('/')) {
    line += " / ";
    line += rest.substr(0, slash);
    rest.remove_prefix(slash + 1);
  }
  return line;
}
