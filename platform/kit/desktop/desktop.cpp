/*
 * Serves the program's desktop requests through Qt: the clipboard, modal file and folder choosers,
 * the tray and the hold on the screensaver. Both choosers build a dialog with CreateChooser() and
 * hand it to RunChooser(), which waits, reads the answer and deletes the dialog. Desktop::Get()
 * hands out one object, built on first use, unless Replace() has set another.
 */
#include "platform/kit/desktop/desktop.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPointer>
#include <utility>

#include "platform/base/message_loop.h"
#include "platform/kit/desktop/screensaver.h"
#include "platform/kit/desktop/system_tray_icon.h"
#include "platform/kit/internal/qt_types.h"
#include "platform/kit/internal/window_widget.h"
#include "platform/kit/window.h"

namespace ui {
namespace {

// Qt wants "Name (*.a *.b)", and takes the patterns from the brackets.
QString ToNameFilter(const FileFilter& filter) {
  // Drops a pattern list that the name already carries: "Image Files (*.jpg;*.png)" with
  // "*.jpg;*.png" becomes "Image Files (*.jpg *.png)", not a name with two lists.
  const QString name = ToQt(filter.name).section('(', 0, 0).trimmed();
  // "*.*" means every file, also those without an extension.
  const QString patterns = ToQt(filter.patterns).replace("*.*", "*").replace(';', ' ');
  return name + " (" + patterns + ")";
}

// On the heap, because the owner takes the dialog along if it is destroyed meanwhile.
QFileDialog* CreateChooser(HWND owner, QFileDialog::FileMode mode) {
  const Window* window = Window::FromHandle(owner);
  auto* dialog = new QFileDialog(window ? &window->widget() : nullptr, {}, QDir::homePath());
  dialog->setFileMode(mode);
  return dialog;
}

// Waits in our own loop rather than Qt's, so that a quit ends the wait.
std::optional<std::string> RunChooser(QPointer<QFileDialog> dialog) {
  // open() returns at once, so the waiting is done below. The QPointer turns null if the owner
  // deletes the dialog meanwhile.
  dialog->open();
  nbase::MessageLoop::Current()->RunUntil([&] { return !dialog || !dialog->isVisible(); });
  // Takes ownership for every return below. A dialog still open when a quit ends the wait has no
  // accepted result, so it counts as cancelled and is deleted here.
  const std::unique_ptr<QFileDialog> closed(dialog);
  if (!closed || closed->result() != QDialog::Accepted) return std::nullopt;
  const QStringList paths = closed->selectedFiles();
  if (paths.isEmpty()) return std::nullopt;
  return QDir::cleanPath(paths.first()).toStdString();
}

class SystemDesktop final : public Desktop {
 public:
  std::unique_ptr<TrayIcon> AddTrayIcon(TrayOptions options) override {
    return CreateSystemTrayIcon(std::move(options));
  }

  void SetClipboardText(const WString& text) override {
    QGuiApplication::clipboard()->setText(ToQt(text));
  }

  std::optional<std::string> ChooseFile(HWND owner,
                                        const std::vector<FileFilter>& filters) override {
    QStringList name_filters;
    for (const FileFilter& filter : filters) name_filters.append(ToNameFilter(filter));
    QFileDialog* dialog = CreateChooser(owner, QFileDialog::ExistingFile);
    dialog->setNameFilters(name_filters);
    return RunChooser(dialog);
  }

  std::optional<std::string> ChooseFolder(HWND owner, const WString& title) override {
    QFileDialog* dialog = CreateChooser(owner, QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setWindowTitle(ToQt(title));
    return RunChooser(dialog);
  }

  bool KeepAwake(bool awake) override {
    if (awake) return screensaver_.Inhibit();
    screensaver_.Release();
    return true;
  }

 private:
  ScreensaverInhibitor screensaver_;
};

// Not owned: whoever sets it must keep the object alive until it is replaced or reset to null.
Desktop* replacement = nullptr;

}  // namespace

Desktop& Desktop::Get() {
  static SystemDesktop system;
  return replacement ? *replacement : system;
}

void Desktop::Replace(Desktop* desktop) {
  replacement = desktop;
}

}  // namespace ui
