#pragma once

// The pages of the side panel. The panel switches them; the comment pages are filled by its
// comments tab.
enum class SidebarPage {
  kSelector = 0,      // The drama's details with its episodes.
  kTrailers = 1,      // The same for a drama that has only trailers.
  kIntroduction = 2,  // Overview and cast.
  kAllEpisodes = 3,
  kComments = 4,
  kCommentDetail = 5,
  kDramaComments = 6,  // The scored reviews of the drama.
  kDramaCommentDetail = 7,
  kCommentImage = 8,  // Lies over the page below it.
  kCommentWriting = 9,
};

// Whether showing `page` takes the place of the page shown: a picture lies over the page below it,
// and a number that names no page is only noted.
constexpr bool ReplacesPageShown(SidebarPage page) {
  return page >= SidebarPage::kSelector && page <= SidebarPage::kCommentWriting &&
         page != SidebarPage::kCommentImage;
}
