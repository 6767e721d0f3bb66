/*
 * Binds the pop-up's controls, shows the stored settings in them and turns the user's changes into
 * levels and percentages. The slider handlers share one path: read the value, snap thumb and label
 * through a Show method, tell the player, then save. The filter words live in the settings and the
 * chips are a view of them, added singly or rebuilt from the stored list after a removal.
 * InitWindow has to find its controls before anything else may use them, and bound_ records
 * whether it did.
 */
#include "QvClient/frame/danmaku/danmu_settings_window.h"

#include <algorithm>

#include "QvClient/main/interfaces/player_controls.h"
#include "QvClient/model/settings_model.h"
#include "platform/kit/controls.h"
#include "platform/kit/text_metrics.h"
#include "platform/kit/theme.h"

namespace {

constexpr char16_t kWordsFull[] = u"屏蔽词已达上限";
// Puts the thumb of the four area levels at 0, 33, 66 and 99; kLevelStep puts that of five levels
// at 0, 25, 50, 75 and 100.
constexpr int kAreaStep = 33;
constexpr int kLevelStep = 25;
constexpr auto kRemoveDelay = nbase::Milliseconds(100);

constexpr const char16_t* kAreaNames[] = {u"25%", u"50%", u"75%", u"100%"};
constexpr const char16_t* kSpeedNames[] = {u"最慢", u"慢", u"正常", u"快", u"最快"};
constexpr const char16_t* kFontNames[] = {u"特小", u"小", u"标准", u"大", u"特大"};

// The filtered words' rows, the theme's: a row's height and pitch; a chip takes its text, cut to
// the skin's width, its gap and its close button's room; a row takes another chip while its room
// is free.
int ChipFigure(std::string_view name) {
  return ui::GetClassFigure("danmu_chip_rows", name);
}

// Levels count from 1 and the name tables are read at level - 1, so this keeps a stored 9 from
// reading past their end.
int ClampLevel(int level, int levels) {
  return std::clamp(level, 1, levels);
}

// All marks show but the one of the current level, where the thumb stands.
void ShowMarks(const std::vector<ui::Control*>& marks, int level) {
  for (std::size_t i = 0; i < marks.size(); ++i) {
    // The first and last levels have no mark, so marks[0] belongs to level 2: at level 3, marks[1]
    // is hidden.
    marks[i]->SetVisible(static_cast<int>(i) + 2 != level);
  }
}

// The change is captured by reference, as are the words in some callers' lambdas, so this relies
// on Change running it before it returns.
void SaveDanmu(const std::function<void(env::DanmuSettingsStruct&)>& change) {
  CSettingsModel::GetInstance().Change(
      [&change](env::ClientSettingsStruct& settings) { change(settings.danmu); });
}

}  // namespace

// The borders lie about halfway between the thumb's stops: 16 is level 1, 17 to 49 is level 2, 50
// to 82 is level 3 and 83 is level 4.
int CDanmuSettingsWindow::DisplayAreaLevelOf(double value) {
  if (value <= 16) return 1;
  if (value < 50) return 2;
  return value <= 82 ? 3 : 4;
}

// Stops are 25 apart, with borders near the middle: 12 is still level 1, but 37, 62 and 87 already
// belong to the higher level.
int CDanmuSettingsWindow::StepLevelOf(double value) {
  if (value <= 12) return 1;
  if (value < 37) return 2;
  if (value < 62) return 3;
  return value < 87 ? 4 : 5;
}

int CDanmuSettingsWindow::OpacityOf(double value) {
  // Rounds to the nearest whole percent, so 72.6 gives 73; a thumb dragged to 15 gives 40.
  return std::clamp(static_cast<int>(value + 0.5), 40, 100);
}

void CDanmuSettingsWindow::InitWindow() {
  // Collects the marks in level order, which ShowMarks and LayoutMarks rely on when they work out
  // a mark's level or place from its index.
  const auto marks = [this](std::initializer_list<const char*> names,
                            std::vector<ui::Control*>& found) {
    for (const char* name : names) {
      ui::Control* mark = Find(name);
      if (!mark) return false;
      found.push_back(mark);
    }
    return true;
  };
  // The chain stops at the first control that is not found and leaves the later pointers null,
  // hence the bound_ checks elsewhere.
  bound_ =
      Require("root_list_box", root_list_) && Require("filter_words_edit", edit_) &&
      Require("filter_words_parent_box", chip_rows_) && Require("filter_words_tip", tip_) &&
      Require("display_area_slider", area_slider_) && Require("display_area", area_label_) &&
      marks({"display_area_level2", "display_area_level3"}, area_marks_) &&
      Require("transparency_slider", opacity_slider_) && Require("transparency", opacity_label_) &&
      Require("danmu_speed_slider", speed_slider_) && Require("danmu_speed", speed_label_) &&
      marks({"danmu_speed_level2", "danmu_speed_level3", "danmu_speed_level4"}, speed_marks_) &&
      Require("danmu_fontsize_slider", font_slider_) && Require("font_size", font_label_) &&
      marks({"danmu_fontsize_level2", "danmu_fontsize_level3", "danmu_fontsize_level4"},
            font_marks_) &&
      Require("available_words", word_count_) && Require("display_area_box", display_area_box_);
  if (!bound_) return;
  tip_->SetText(u"");
  const env::DanmuSettingsStruct stored = CSettingsModel::GetInstance().Get().danmu;
  edit_->Attach(ui::EventType::kReturn,
                nbase::Bind(&CDanmuSettingsWindow::OnFilterWordReturn, this));
  // The marks' margins are worked out from the slider's width, so they are set again whenever it
  // changes.
  area_slider_->Attach(ui::EventType::kResize,
                       ToWeakCallback([this] { LayoutMarks(area_slider_, area_marks_); }));
  area_slider_->Attach(ui::EventType::kValueChange,
                       nbase::Bind(&CDanmuSettingsWindow::OnDisplayAreaChanged, this));
  ShowDisplayArea(stored.display_area < 1 ? 1 : stored.display_area);
  opacity_slider_->Attach(ui::EventType::kValueChange,
                          nbase::Bind(&CDanmuSettingsWindow::OnTransparencyChanged, this));
  ShowOpacity(std::clamp(stored.transparency, 20, 100));
  font_slider_->Attach(ui::EventType::kResize,
                       ToWeakCallback([this] { LayoutMarks(font_slider_, font_marks_); }));
  font_slider_->Attach(ui::EventType::kValueChange,
                       nbase::Bind(&CDanmuSettingsWindow::OnFontSizeChanged, this));
  // A stored level below 1 is shown as the middle one here and for the speed; the clamp in
  // ShowFontSize alone would make it 1.
  ShowFontSize(stored.font_size < 1 ? 3 : stored.font_size);
  speed_slider_->Attach(ui::EventType::kResize,
                        ToWeakCallback([this] { LayoutMarks(speed_slider_, speed_marks_); }));
  speed_slider_->Attach(ui::EventType::kValueChange,
                        nbase::Bind(&CDanmuSettingsWindow::OnSpeedChanged, this));
  ShowSpeed(stored.ttl_level < 1 ? 3 : stored.ttl_level);
}

void CDanmuSettingsWindow::OnBeforeShow() {
  if (!bound_) return;
  // Chips are packed by the window's width, so it must have its size by now; with a width of 0
  // each chip would land in a row of its own.
  RebuildFilterWordChips();
  // With this setting on, the danmaku window uses a fixed number of lanes instead of one worked
  // out from its height, so the choice of area is hidden.
  if (CSettingsModel::GetInstance().Get().app.disable_gpu_danmu != 0) {
    display_area_box_->SetVisible(false);
  }
}

bool CDanmuSettingsWindow::IsEditing() const {
  // Asks bound_ first, because edit_ may be null without it.
  return bound_ && edit_->IsFocused();
}

void CDanmuSettingsWindow::SetShown(bool shown) {
  // A word half typed keeps the pop-up open.
  if (!shown && IsEditing()) return;
  CTipBaseWindow::SetShown(shown);
}

void CDanmuSettingsWindow::OnMouseLeave() {
  if (!IsEditing()) CTipBaseWindow::OnMouseLeave();
}

// Level 3, for example, puts the thumb at 66, hides the level 3 mark and shows 75%.
void CDanmuSettingsWindow::ShowDisplayArea(int level) {
  level = ClampLevel(level, 4);
  area_slider_->SetValue((level - 1) * kAreaStep);
  ShowMarks(area_marks_, level);
  area_label_->SetText(kAreaNames[level - 1]);
}

void CDanmuSettingsWindow::ShowOpacity(int percent) {
  opacity_slider_->SetValue(percent);
  opacity_label_->SetText(nbase::Utf8ToWide(std::to_string(percent) + "%"));
}

void CDanmuSettingsWindow::ShowSpeed(int level) {
  level = ClampLevel(level, 5);
  speed_slider_->SetValue((level - 1) * kLevelStep);
  ShowMarks(speed_marks_, level);
  speed_label_->SetText(kSpeedNames[level - 1]);
}

void CDanmuSettingsWindow::ShowFontSize(int level) {
  level = ClampLevel(level, 5);
  font_slider_->SetValue((level - 1) * kLevelStep);
  ShowMarks(font_marks_, level);
  font_label_->SetText(kFontNames[level - 1]);
}

void CDanmuSettingsWindow::OnDisplayAreaChanged() {
  const int level = DisplayAreaLevelOf(area_slider_->GetValue());
  // Snaps the thumb as well: released at 40, it is level 2 and goes back to 33.
  ShowDisplayArea(level);
  player_.SetDanmuDisplayArea(level);
  SaveDanmu([level](env::DanmuSettingsStruct& danmu) { danmu.display_area = level; });
}

void CDanmuSettingsWindow::OnTransparencyChanged() {
  const int percent = OpacityOf(opacity_slider_->GetValue());
  ShowOpacity(percent);
  player_.SetDanmuTransparency(percent);
  SaveDanmu([percent](env::DanmuSettingsStruct& danmu) { danmu.transparency = percent; });
}

void CDanmuSettingsWindow::OnSpeedChanged() {
  const int level = StepLevelOf(speed_slider_->GetValue());
  ShowSpeed(level);
  player_.SetDanmuSpeedLevel(level);
  // The field ttl_level holds the speed level, 1 to 5, and the danmaku window reads it from there.
  SaveDanmu([level](env::DanmuSettingsStruct& danmu) { danmu.ttl_level = level; });
}

void CDanmuSettingsWindow::OnFontSizeChanged() {
  const int level = StepLevelOf(font_slider_->GetValue());
  ShowFontSize(level);
  player_.SetDanmuFontSize(level);
  SaveDanmu([level](env::DanmuSettingsStruct& danmu) { danmu.font_size = level; });
}

// Spreads the marks evenly between the two insets. `levels` counts the steps between stops, one
// fewer than the slider's levels: a width of 220, an inset of 10 and three marks give four steps
// of 50 and left margins of 60, 110 and 160.
void CDanmuSettingsWindow::LayoutMarks(ui::Slider* slider, const std::vector<ui::Control*>& marks) {
  const int levels = static_cast<int>(marks.size()) + 1;
  const int inset = ui::GetClassFigure("danmu_slider_marks", "inset");
  const int step =
      static_cast<int>((slider->GetWidth() - 2 * inset) / static_cast<double>(levels) + 0.5);
  for (std::size_t k = 1; k <= marks.size(); ++k) {
    marks[k - 1]->SetMargin({static_cast<int>(k) * step + inset,
                             ui::GetClassFigure("danmu_slider_marks", "top"), 0, 0});
  }
}

void CDanmuSettingsWindow::OnFilterWordReturn() {
  const WString text = edit_->GetText();
  if (text.empty()) return;
  const std::string word = nbase::WideToUtf8(text);
  const std::vector<std::string> stored = CSettingsModel::GetInstance().Get().danmu.fitler_words;
  // Checked before the search for duplicates, so with a full list a known word brings the tip too.
  // The typed text stays in the edit in both cases.
  if (stored.size() >= kMaxFilterWords) {
    tip_->SetText(kWordsFull);
    return;
  }
  if (std::ranges::find(stored, word) != stored.end()) return;
  AddFilterWord(word);
  FitChipRows();
  edit_->SetText(u"");
}

void CDanmuSettingsWindow::AddFilterWord(const std::string& word) {
  SaveDanmu([&word](env::DanmuSettingsStruct& danmu) {
    // Erasing before appending moves a word that is already stored to the end instead of storing
    // it twice.
    std::erase(danmu.fitler_words, word);
    danmu.fitler_words.push_back(word);
  });
  AddFilterWordChip(nbase::Utf8ToWide(word));
  ShowWordCount(CSettingsModel::GetInstance().Get().danmu.fitler_words.size());
  // Comes after the save, because the danmaku window reads its filter words from the settings.
  player_.ReloadDanmuFilterWords();
}

// Puts the chip at the end of the first row that still has room, so a new word may land in an
// earlier row than the last; if none has room, it opens a new row.
void CDanmuSettingsWindow::AddFilterWordChip(const WString& word) {
  if (word.empty()) return;
  const std::string id = nbase::WideToUtf8(word);
  auto chip = std::make_unique<ui::HBox>();
  chip->SetAttribute("class", "danmu_chip");
  chip->SetMargin({0, 0, ChipFigure("gap"), 0});
  chip->SetDataID(id);
  auto* label = chip->Emplace<ui::Label>();
  label->SetAttribute("class", "danmu_chip_text");
  label->SetText(word);
  auto* close = chip->Emplace<ui::Button>();
  close->SetAttribute("class", "danmu_chip_close");
  close->SetDataID(id);
  close->AttachClick(ToWeakCallback([this, id] { OnChipCloseClick(id); }));

  const auto new_row = [this] {
    auto row = std::make_unique<ui::HBox>();
    row->SetFixedHeight(ChipFigure("height"));
    // Height and top margin together make one pitch, the unit in which FitChipRows counts.
    row->SetMargin({0, ChipFigure("pitch") - ChipFigure("height"), 0, 0});
    auto* added = chip_rows_->Add(std::move(row));
    // It stays the last child: chips go in before it, and a row whose count is 1 holds no chip.
    added->Emplace<ui::Control>();  // The filler after the chips.
    return added;
  };
  const ui::Insets padding = root_list_->GetPadding();
  const int free = GetSize().width - padding.left - padding.right;
  for (ui::HBox* row : chip_rows_->GetItems<ui::HBox>()) {
    if (row->GetCount() <= 1) continue;
    int used = 0;
    for (int i = 0; i + 1 < row->GetCount(); ++i) {
      const auto* other = dynamic_cast<const ui::Box*>(row->GetItemAt(i));
      const auto* text = other ? dynamic_cast<const ui::Label*>(other->GetItemAt(0)) : nullptr;
      if (!text || other->GetDataID().empty()) continue;
      // The width is worked out from the text rather than read from the layout, so it also holds
      // for rows that have not been laid out yet. A text wider than the skin's maximum counts as
      // that maximum, since the label cuts it there.
      used += ChipFigure("gap") +
              std::min(ui::MeasureText(text->GetText(), text->GetFont()).width +
                           text->GetTextPadding().left,
                       ui::GetClassFigure("danmu_chip_text", "maxwidth")) +
              ChipFigure("closeroom");
    }
    // Compares with a fixed room, not with the new chip's own width: if the room were 100 and the
    // row 300 wide, a row with 200 used takes the chip and one with 201 does not.
    if (free - used >= ChipFigure("room")) {
      row->AddAt(std::move(chip), row->GetCount() - 1);
      FitChipRows();
      return;
    }
  }
  // The chip is moved away only on the path that returns, so it is still owned here.
  new_row()->AddAt(std::move(chip), 0);
  FitChipRows();
}

// Call after any change in the number of rows: three rows at a pitch of 30 need 90, and none need
// 0.
void CDanmuSettingsWindow::FitChipRows() {
  chip_rows_->SetFixedHeight(ChipFigure("pitch") * chip_rows_->GetCount());
}

void CDanmuSettingsWindow::OnChipCloseClick(const std::string& word) {
  if (word.empty()) return;
  // Never inside the chip's own click.
  nbase::MessageLoop::Current()->PostTask(ToWeakCallback([this, word] { RemoveFilterWord(word); }),
                                          kRemoveDelay);
}

// The rebuild destroys the chip whose button asked for this, which is why OnChipCloseClick posts
// it. Packing the words afresh also closes the gap that the removed one leaves.
void CDanmuSettingsWindow::RemoveFilterWord(const std::string& word) {
  SaveDanmu([&word](env::DanmuSettingsStruct& danmu) { std::erase(danmu.fitler_words, word); });
  RebuildFilterWordChips();
  player_.ReloadDanmuFilterWords();
}

void CDanmuSettingsWindow::RebuildFilterWordChips() {
  chip_rows_->RemoveAll();
  const std::vector<std::string> words = CSettingsModel::GetInstance().Get().danmu.fitler_words;
  for (const std::string& word : words) AddFilterWordChip(nbase::Utf8ToWide(word));
  ShowWordCount(words.size());
  FitChipRows();
}

void CDanmuSettingsWindow::ShowWordCount(std::size_t count) {
  // The limit is written out here and has to follow kMaxFilterWords.
  word_count_->SetText(nbase::Utf8ToWide("(" + std::to_string(count) + "/10)"));
}
