#include "QvClient/data/config/edition.h"

#include "platform/os/folders.h"

constexpr Edition kEditionA{
    .id = EditionId::kA,
    .program_word = "QvClient",
    .display_name = u"Quorra",
    .client_type = "win_zelk",
    .theme_variant = "a",
    .mutex_name = "QvClientAppGloabalMutex",
    .pipe_name = "QV_VIDEO_PC_CLIENT",
    .database_file = u"qvclient.db",
    .temp_suffix = u".qvclient.tmp",
    .has_danmu = true,
    .has_comments = true,
    .has_recommendations = true,
    .has_subtitles = true,
    .has_qr_login = true,
    .has_mixed_search = true,
    .has_growing_hot_rows = true,
    .has_selectable_overview = true,
    .has_signed_in_banner_suggestions = true,
    .has_search_special_tags = true,
    .has_short_panel_intros = true,
    .has_history_hover_popup = true,
};

constexpr Edition kEditionB{
    .id = EditionId::kB,
    .program_word = "JzClient",
    .display_name = u"Zimbari",
    .client_type = "win_jz",
    .theme_variant = "b",
    .mutex_name = "JzClientAppGloabalMutex",
    .pipe_name = "JZ_TV_PLATFORM_PC_CLIENT",
    .database_file = u"jzclient.db",
    .temp_suffix = u".jzclient.tmp",
    .has_history_chips = true,
    .has_membership_tip = true,
    .has_personal_login_events = true,
    .has_watch_from_opening = true,
    .has_clickable_search_rows = true,
    .has_fetched_search_intros = true,
    .has_year_first_search_facts = true,
    .has_season_tooltips = true,
    .has_untimed_danmu_at_start = true,
    .has_year_and_genre_slides = true,
    .has_empty_channel_view = true,
};

namespace {

const Edition* current_edition = &kEditionB;

}  // namespace

void SetEdition(const Edition& edition) {
  current_edition = &edition;
  os::SetProductWord(std::string(edition.program_word));
}

const Edition& GetEdition() {
  return *current_edition;
}

WString EditionName(WStringView tail) {
  return nbase::Utf8ToWide(GetEdition().program_word).append(tail);
}

std::string EditionName(std::string_view tail) {
  return std::string(GetEdition().program_word).append(tail);
}
