/*
 * Derives the whole view from first_visible_, the index of the leading card shown. Each public
 * call ends in SlideTo, which limits that index to the last full page and then sets the cards and
 * both buttons to match.
 */
#include "QvClient/ui/catalogue/card_slider.h"

#include <algorithm>

void CCardSlider::Attach(ui::Box* container, ui::Button* left, ui::Button* right) {
  container_ = container;
  left_ = left;
  right_ = right;
  left_->AttachClick([this] { SlideTo(first_visible_ - GetPageSize()); });
  right_->AttachClick([this] { SlideTo(first_visible_ + GetPageSize()); });
  Rewind();
}

void CCardSlider::Update() {
  SlideTo(first_visible_);
}

void CCardSlider::Rewind() {
  SlideTo(0);
}

void CCardSlider::Reveal(int index) {
  // With pages of 4 and the first card leading, index 6 gives clamp(0, 3, 6) = 3, so cards 3 to 6
  // show.
  if (container_) SlideTo(std::clamp(first_visible_, index + 1 - GetPageSize(), index));
}

int CCardSlider::GetPageSize() const {
  const ui::Control* card = container_->GetItemAt(0);
  if (!card || card->GetFixedWidth() <= 0) return 1;
  const int gap = container_->GetChildMargin();
  // The last card needs no gap after it, so one gap is added to the width: 430 holds (430 + 10) /
  // (100 + 10) = 4 cards.
  return std::max(1, (container_->GetWidth() + gap) / (card->GetFixedWidth() + gap));
}

void CCardSlider::SlideTo(int first) {
  if (!container_) return;
  const int count = container_->GetCount();
  const int last_page = std::max(0, count - GetPageSize());
  first_visible_ = std::clamp(first, 0, last_page);
  for (int i = 0; i < count; ++i) container_->GetItemAt(i)->SetVisible(i >= first_visible_);
  left_->SetVisible(first_visible_ > 0);
  right_->SetVisible(first_visible_ < last_page);
}
