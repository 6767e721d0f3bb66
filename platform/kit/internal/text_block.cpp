/*
 * Measures and paints text with QTextLayout, and keeps three results between calls: the unwrapped
 * width, the size for the last width asked, and the layout for the last room drawn in. A change of
 * text or format drops all three, and the next call that needs one builds it again. Measuring and
 * drawing break lines through the same helper, so they agree on where lines end. Line height comes
 * from the format or the theme's font, not from Qt's own line metrics.
 */
#include "platform/kit/internal/text_block.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>

#include "platform/kit/internal/qt_types.h"
#include "platform/kit/internal/theme_store.h"
#include "platform/kit/text_metrics.h"

namespace ui {
namespace {

// Serves both as a line width that no text is expected to reach and as a limit on the number of
// lines.
constexpr int kUnlimited = 1 << 22;
// The share of an ideograph's square that lies above the baseline.
constexpr double kIdeographAscent = 0.88;

const Font& FontOf(const TextFormat& format) {
  return ThemeStore::Get().GetFont(format.font);
}

// Keeps the length, so that the segments still apply.
QString Displayed(const WString& text, const TextFormat& format) {
  // QTextLayout breaks at U+2028, not at '\n'. Each replacement is one character for one, so
  // "\r\n" becomes an invisible space and a single break.
  const QChar line_break = format.single_line ? QChar(' ') : QChar(QChar::LineSeparator);
  return ToQt(text).replace('\r', QChar(0x200B)).replace('\t', ' ').replace('\n', line_break);
}

void BreakLines(QTextLayout& layout, const TextFormat& format, int width, int max_lines) {
  QTextOption option;
  option.setWrapMode(format.single_line ? QTextOption::NoWrap
                                        : QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  // Stops at the limit even if text is left over; Shortened detects that from where the last line
  // ends.
  for (int count = 0; count < max_lines; ++count) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
  }
  layout.endLayout();
}

Size MeasureLines(const WString& text, const TextFormat& format, int width, int line_height) {
  QTextLayout layout(Displayed(text, format), FontOf(format).font);
  BreakLines(layout, format, width, format.max_lines > 0 ? format.max_lines : kUnlimited);
  qreal widest = 0;
  for (int i = 0; i < layout.lineCount(); ++i)
    widest = std::max(widest, layout.lineAt(i).naturalTextWidth());
  // A text without lines still takes the height of one, so an empty wrapped label does not
  // collapse.
  return {qCeil(widest), std::max(1, layout.lineCount()) * line_height};
}

// The text with an ellipsis in its last line; null when all of it fits.
QString Shortened(const QTextLayout& layout, int width) {
  if (layout.lineCount() == 0) return {};
  const QString text = layout.text();
  const QTextLine last = layout.lineAt(layout.lineCount() - 1);
  // True when the line limit ended the layout before the end of the text.
  const bool has_more = last.textStart() + last.textLength() < text.size();
  if (!has_more && last.naturalTextWidth() <= width) return {};
  // The last line can end in its own separator, which would otherwise stand before the ellipsis.
  // With more text to come, the ellipsis is added even if the line itself fits, and elidedText
  // then cuts further if the two together are too wide.
  QString line = text.mid(last.textStart(), last.textLength()).remove(QChar::LineSeparator);
  if (has_more) line += u'…';
  return text.left(last.textStart()) +
         QFontMetricsF(layout.font()).elidedText(line, Qt::ElideRight, width);
}

// Turns segment lengths into offsets in the whole text. A segment of colour 0 gets no range and so
// takes the painter's pen, but still moves the start: lengths 3 and 2 with only the second
// coloured give one range, from 3, of length 2.
QList<QTextLayout::FormatRange> ColorRanges(const std::vector<TextSegment>& segments) {
  QList<QTextLayout::FormatRange> ranges;
  int start = 0;
  for (const TextSegment& segment : segments) {
    QTextLayout::FormatRange range{start, static_cast<int>(segment.text.size())};
    start += range.length;
    if (segment.color == 0) continue;
    range.format.setForeground(ToQColor(segment.color));
    ranges.append(range);
  }
  return ranges;
}

}  // namespace

int BaselineOf(int font_size, int line_height) {
  // For size 14 in a line of 20: 3 above the square plus 14 * 0.88 = 12.32 gives 15.32, so 15.
  return qRound((line_height - font_size) / 2.0 + font_size * kIdeographAscent);
}

TextBlock::TextBlock() = default;

TextBlock::TextBlock(WStringView text, TextFormat format)
    : text_(text), format_(std::move(format)) {}

TextBlock::~TextBlock() = default;

bool TextBlock::SetText(WStringView text, const std::vector<TextSegment>& segments) {
  if (text == text_ && segments == segments_) return false;
  text_ = text;
  segments_ = segments;
  Forget();
  return true;
}

bool TextBlock::SetFormat(const TextFormat& format) {
  if (format == format_) return false;
  format_ = format;
  Forget();
  return true;
}

// All three depend on both text and format, so they are dropped together.
void TextBlock::Forget() {
  width_.reset();
  measured_.reset();
  layout_.reset();
}

int TextBlock::GetLineHeight() const {
  return format_.line_height > 0 ? format_.line_height : FontOf(format_).line_height;
}

int TextBlock::GetWidth() const {
  // The line height is 0 because only the width of the result is used.
  if (!width_) width_ = text_.empty() ? 0 : MeasureLines(text_, format_, kUnlimited, 0).width;
  return *width_;
}

Size TextBlock::Measure(int width) const {
  if (format_.single_line) return {std::min(GetWidth(), width), GetLineHeight()};
  // Remembers one width only; asking for two widths in turn lays the text out each time.
  if (!measured_ || measured_->first != width) {
    measured_ = {width, MeasureLines(text_, format_, std::max(width, 1), GetLineHeight())};
  }
  return measured_->second;
}

int TextBlock::CountLinesThatFit(int height) const {
  if (format_.single_line) return 1;
  const int line_height = GetLineHeight();
  const int lines =
      std::max(1, (height + (format_.whole_lines ? 0 : line_height - 1)) / line_height);
  return format_.max_lines > 0 ? std::min(lines, format_.max_lines) : lines;
}

void TextBlock::LayOutForDrawing(Size room) {
  const int lines = CountLinesThatFit(room.height);
  layout_room_ = room;
  layout_ = std::make_unique<QTextLayout>(Displayed(text_, format_), FontOf(format_).font);
  layout_->setCacheEnabled(true);
  layout_->setFormats(ColorRanges(segments_));
  BreakLines(*layout_, format_, room.width, lines);
  if (!format_.ellipsis) return;
  if (const QString shortened = Shortened(*layout_, room.width); !shortened.isNull()) {
    layout_->setText(shortened);
    // The new text needs its lines broken again, under the same width and limit.
    BreakLines(*layout_, format_, room.width, lines);
  }
}

void TextBlock::Draw(QPainter& painter, const Rect& rect, Align horizontal, Align vertical,
                     Color color) {
  if (text_.empty() || rect.Width() <= 0) return;
  // Only the size matters here; a text that merely moves keeps its layout.
  if (!layout_ || layout_room_ != rect.GetSize()) LayOutForDrawing(rect.GetSize());
  const int line_height = GetLineHeight();
  const int height = layout_->lineCount() * line_height;
  const bool sticks_out = format_.single_line ? GetWidth() > rect.Width() : height > rect.Height();
  if (sticks_out) {
    painter.save();
    // A single line is clipped at the sides only: a line's height of slack above and below spares
    // strokes that reach out of a low rectangle.
    const int slack = format_.single_line ? line_height : 0;
    painter.setClipRect(ToQt(rect).adjusted(0, -slack, 0, slack), Qt::IntersectClip);
  }
  painter.setPen(ToQColor(color));
  int baseline = rect.top + AlignedOffset(vertical, rect.Height(), height) +
                 BaselineOf(FontOf(format_).size, line_height);
  for (int i = 0; i < layout_->lineCount(); ++i, baseline += line_height) {
    const QTextLine line = layout_->lineAt(i);
    const int indent = AlignedOffset(horizontal, rect.Width(), qCeil(line.naturalTextWidth()));
    // A line wider than the rectangle starts at its left edge, whatever the alignment. The lines
    // were never given positions, so the ascent is taken off here to put their baseline where it
    // was computed.
    line.draw(&painter, QPointF(rect.left + std::max(0, indent), baseline - line.ascent()));
  }
  if (sticks_out) painter.restore();
}

Size MeasureText(WStringView text, std::string_view font) {
  // The default format is a single line, so line breaks count as spaces here.
  return TextBlock(text, {.font = std::string(font)}).Measure(kUnlimited);
}

namespace {
std::uint64_t wrapped_measures = 0;
}  // namespace

Size MeasureText(WStringView text, std::string_view font, int width) {
  // Counts the calls of this overload, not the layouts made elsewhere.
  ++wrapped_measures;
  return TextBlock(text, {.font = std::string(font), .single_line = false}).Measure(width);
}

std::uint64_t GetWrappedMeasureCount() {
  return wrapped_measures;
}

int GetLineHeight(std::string_view font) {
  return ThemeStore::Get().GetFont(font).line_height;
}

}  // namespace ui
