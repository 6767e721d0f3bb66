#pragma once

#include <string>
#include <string_view>

#include "platform/base/text.h"

enum class EditionId { kA, kB };

// What tells the two editions apart: their names, codes and features.
struct Edition {
  EditionId id;

  // Names the program and its folders, and begins its window, log and settings names.
  std::string_view program_word;
  WStringView display_name;
  std::string_view client_type;
  // Holds the skins and pictures that replace the shared ones.
  std::string_view theme_variant;

  std::string_view mutex_name;
  std::string_view pipe_name;
  WStringView database_file;
  // Ends the name of a cache file that is still being written.
  WStringView temp_suffix;

  bool has_danmu;
  bool has_comments;
  bool has_recommendations;
  bool has_subtitles;
  bool has_qr_login;
  bool has_mixed_search;
  // A hot-list row of the search page grows under the pointer, and the list leaves room for it.
  bool has_growing_hot_rows;
  // The search box's history drops down as chips, not as a list beside the hot searches.
  bool has_history_chips;
  // The account's pop-up and the personal centre word the membership in a tip of its own, and
  // offer a renewal once it has lapsed.
  bool has_membership_tip;
  // The personal centre follows sign-in and sign-out as they happen, its sign-out button with them.
  bool has_personal_login_events;
  // The player's introduction offers the overview for selecting and copying.
  bool has_selectable_overview;
  // The search box over the home banner suggests only to a signed-in user.
  bool has_signed_in_banner_suggestions;
  // The player watches a new episode's position from the opening of its stream, not only once it
  // has begun to play.
  bool has_watch_from_opening;
  // A search card and a suggestion open their drama from anywhere in their row, not only from the
  // poster, the title and the play button.
  bool has_clickable_search_rows;
  // A search card asks for the drama's own introduction once it is laid out.
  bool has_fetched_search_intros;
  // A search card's facts begin with the year, and name the categories only beside special tags.
  bool has_year_first_search_facts;
  // The precise search hit lists the drama's special tags.
  bool has_search_special_tags;
  // The side panel cuts a long introduction to a few lines' worth, on one line.
  bool has_short_panel_intros;
  // The side panel's list of all seasons shows each name as a tooltip, for names cut short.
  bool has_season_tooltips;
  // A danmaku without a time is shown at the start, not taken for an error.
  bool has_untimed_danmu_at_start;
  // A sliding row of a channel describes its dramas by year and genres.
  bool has_year_and_genre_slides;
  // A channel page that the service sent empty says so, rather than staying blank.
  bool has_empty_channel_view;
  // The top bar's history button opens the recent history under the pointer, not only on a click.
  bool has_history_hover_popup;
};

extern const Edition kEditionA;
extern const Edition kEditionB;

// Called first thing by the program, before any other thread runs. The edition is B until then.
void SetEdition(const Edition& edition);

// Any thread.
const Edition& GetEdition();

// The program word followed by `tail`, as in EditionName(u"MainFrame").
WString EditionName(WStringView tail);
std::string EditionName(std::string_view tail);

// Picks the running edition's row of a table that only one feature needs, such as its metrics.
template <typename T>
T ByEdition(T a, T b) {
  return GetEdition().id == EditionId::kA ? a : b;
}
