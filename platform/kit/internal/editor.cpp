/*
 * Puts Qt's single-line and multi-line text widgets behind one interface for style, text and
 * reports of changes. Editor::Create makes the widget and hands out its Editor side as well. Typed
 * text that is too long is cut before on_change is called: the line editor does it in a validator,
 * ahead of the change, and the block editor removes the surplus just after it.
 */
#include "platform/kit/internal/editor.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QValidator>

#include "platform/kit/internal/qt_types.h"
#include "platform/kit/internal/theme_store.h"

namespace ui {
namespace {

void Call(const std::function<void()>& listener) {
  // A copy, because the listener may take itself away.
  if (const auto copy = listener) copy();
}

bool IsReturn(const QKeyEvent& event) {
  return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

void ApplyLook(QWidget& widget, const EditorStyle& style) {
  QPalette palette = widget.palette();
  // Transparent, so that what is drawn beneath the widget shows through.
  palette.setColor(QPalette::Base, Qt::transparent);
  palette.setColor(QPalette::Text, ToQColor(style.text_color));
  palette.setColor(QPalette::PlaceholderText, ToQColor(style.prompt_color));
  widget.setPalette(palette);
  widget.setFont(ThemeStore::Get().GetFont(style.font).font);
  // The kit decides where the focus goes.
  widget.setFocusPolicy(Qt::NoFocus);
}

Qt::Alignment ToQt(Align align) {
  return align == Align::kStart ? Qt::AlignLeft
         : align == Align::kEnd ? Qt::AlignRight
                                : Qt::AlignHCenter;
}

// Takes the surplus from just before the caret, where the user has put it.
void EnforceLength(QString& text, int& caret, int max_length) {
  // A maximum of 0 means no limit. With a maximum of 5, "abcdefg" and the caret at 4, "cd" goes,
  // which leaves "abefg" and the caret at 2. Text after the caret is not touched.
  const int surplus = max_length > 0 ? text.size() - max_length : 0;
  if (surplus <= 0) return;
  int start = std::max(0, caret - surplus);
  // A cut between the halves of a surrogate pair would leave a broken character, so both halves
  // go.
  if (start > 0 && text[start].isLowSurrogate()) --start;
  text.remove(start, caret - start);
  caret = start;
}

// Drops what does not belong instead of refusing it all, so that a pasted "138 0000" still works.
class InputFilter : public QValidator {
 public:
  State validate(QString& text, int& caret) const override {
    if (!style) return Acceptable;
    // Runs from the end, so that a removal does not shift the characters still to be checked. In
    // "138 0000" with the caret at 8, the space goes and the caret moves to 7. The length is
    // enforced afterwards, so dropped characters do not count towards it.
    for (int i = text.size() - 1; style->digits_only && i >= 0; --i) {
      if (text[i] >= u'0' && text[i] <= u'9') continue;
      text.remove(i, 1);
      caret -= i < caret;
    }
    EnforceLength(text, caret, style->max_length);
    return Acceptable;
  }

  const EditorStyle* style = nullptr;  // Null while code sets the text.
};

class LineEditor final : public QLineEdit, public Editor {
 public:
  LineEditor() {
    setFrame(false);
    setValidator(&filter_);
    connect(this, &QLineEdit::textChanged, [this] { Call(on_change); });
  }

  void ApplyStyle(const EditorStyle& style) override {
    style_ = style;
    // Points to the copy, as the caller's style need not outlive the call.
    filter_.style = &style_;
    ApplyLook(*this, style);
    // Qualified, because the ToQt for Align above hides the ones in ui.
    setPlaceholderText(ui::ToQt(style.prompt));
    setReadOnly(style.read_only);
    setAlignment(ToQt(style.align) | Qt::AlignVCenter);
    setInputMethodHints(style.digits_only ? Qt::ImhDigitsOnly : Qt::ImhNone);
  }

  WString GetContent() const override { return text().toStdU16String(); }

  void SetContent(WStringView text) override {
    // Text from code is taken as it stands, neither filtered nor cut.
    filter_.style = nullptr;
    setText(ui::ToQt(text));
    filter_.style = &style_;
  }

  bool CanScroll() const override { return false; }

 private:
  void keyPressEvent(QKeyEvent* event) override {
    IsReturn(*event) ? Call(on_return) : QLineEdit::keyPressEvent(event);
  }

  EditorStyle style_;
  InputFilter filter_;
};

class BlockEditor final : public QTextEdit, public Editor {
 public:
  BlockEditor() {
    setFrameShape(NoFrame);
    setAcceptRichText(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(0);
    connect(this, &QTextEdit::textChanged, [this] { OnChanged(); });
  }

  void ApplyStyle(const EditorStyle& style) override {
    style_ = style;
    setReadOnly(style.read_only);
    ApplyLook(*this, style);
    setPlaceholderText(ui::ToQt(style.prompt));
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(ToQt(style.align));
    document()->setDefaultTextOption(option);
  }

  WString GetContent() const override { return toPlainText().toStdU16String(); }

  void SetContent(WStringView text) override {
    setPlainText(ui::ToQt(text));
    // In editable text the user goes on at the end; read-only text keeps showing its beginning.
    if (!style_.read_only) moveCursor(QTextCursor::End);
  }

  bool CanScroll() const override { return verticalScrollBar()->maximum() > 0; }

 private:
  void OnChanged() {
    QString text = toPlainText();
    QTextCursor surplus = textCursor();
    int caret = surplus.position();
    EnforceLength(text, caret, style_.max_length);
    // The anchor is still at the old caret, so this selects just the characters that EnforceLength
    // took out.
    surplus.setPosition(caret, QTextCursor::KeepAnchor);
    if (text.size() < toPlainText().size()) {
      // Without this the removal would emit textChanged and come back in here, and one change
      // would be reported twice.
      const QSignalBlocker quiet(this);
      surplus.removeSelectedText();
    }
    Call(on_change);
  }

  void keyPressEvent(QKeyEvent* event) override {
    // Shift+Return still breaks the line when a plain Return is reported.
    const bool reports =
        style_.reports_return && IsReturn(*event) && !(event->modifiers() & Qt::ShiftModifier);
    reports ? Call(on_return) : QTextEdit::keyPressEvent(event);
  }

  EditorStyle style_;
};

template <typename T>
std::unique_ptr<QWidget> Make(Editor*& editor) {
  auto widget = std::make_unique<T>();
  // This is the same object seen from its other base, so the pointer is good only as long as the
  // widget lives.
  editor = widget.get();
  return widget;
}

}  // namespace

std::unique_ptr<QWidget> Editor::Create(bool multi_line, Editor*& editor) {
  return multi_line ? Make<BlockEditor>(editor) : Make<LineEditor>(editor);
}

}  // namespace ui
