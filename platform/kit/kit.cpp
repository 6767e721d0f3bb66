#include "platform/kit/kit.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QWindow>
#include <clocale>

#include "platform/kit/internal/accessibility.h"
#include "platform/kit/internal/control_host.h"
#include "platform/kit/internal/focus.h"
#include "platform/kit/internal/frame_clock.h"
#include "platform/kit/internal/gui_pump.h"
#include "platform/kit/internal/image_cache.h"
#include "platform/kit/internal/input.h"
#include "platform/kit/internal/qt_types.h"
#include "platform/kit/internal/reaper.h"
#include "platform/kit/internal/stacking.h"
#include "platform/kit/internal/text_image_maker.h"
#include "platform/kit/internal/theme_store.h"
#include "platform/kit/internal/tool_tip.h"
#include "platform/kit/internal/window_widget.h"

namespace ui {
namespace {

Window* SurfaceOf(const QObject* native) {
  for (Window* window : Window::GetAll()) {
    if (window->widget().isWindow() && window->widget().windowHandle() == native) return window;
  }
  return nullptr;
}

// Qt has FreeType thicken the stems of fonts like ours, which suits dark text on white. Light text
// on dark turns heavy, and small bold ideographs clog. Qt offers no switch, but leaves the amounts
// alone.
void TurnOffStemDarkening() {
  constexpr char kVariable[] = "FREETYPE_PROPERTIES";
  const QByteArray given = qgetenv(kVariable);
  if (!given.contains("darkening"))
    qputenv(kVariable, "cff:darkening-parameters=0,0,0,0,0,0,0,0 " + given);
}

// Qt keeps referring to the command line that it is given.
struct CommandLine {
  explicit CommandLine(std::string name) : program(std::move(name)) {}

  std::string program;
  int argc = 1;
  char* argv[2] = {program.data(), nullptr};
};

class Application : private CommandLine, public QApplication {
 public:
  explicit Application(const std::string& name) : CommandLine(name), QApplication(argc, argv) {
    // Qt has just adopted the user's locale, whose decimal mark may be a comma.
    std::setlocale(LC_NUMERIC, "C");
    setQuitOnLastWindowClosed(false);
    connect(this, &QGuiApplication::focusWindowChanged, OnFocusWindowChanged);
    // For the menus of edits and for the file choosers.
    if (translator_.load("qtbase_zh_CN", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      installTranslator(&translator_);
  }

  // For the few things that Qt draws itself.
  static void ApplyTheme() {
    setStyle("Fusion");
    const QColor panel = ToQColor(ParseColor("popup"));
    QPalette palette(panel, panel);
    palette.setColor(QPalette::Base, panel);
    palette.setColor(QPalette::Highlight, ToQColor(ParseColor("accent")));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    setPalette(palette);
    setFont(ThemeStore::Get().GetFont("system_13").font);
  }

 private:
  static void OnFocusWindowChanged(QWindow* native) {
    if (!Focus::Exists()) return;
    const Window* surface = native ? SurfaceOf(native) : nullptr;
    // A menu or chooser of Qt's own leaves our focus as it is.
    if (surface || !native) Focus::Get().OnSurfaceActivated(surface ? surface->GetHWND() : nullptr);
  }

  bool notify(QObject* receiver, QEvent* event) override {
    if (event->type() == QEvent::UpdateRequest || event->type() == QEvent::Expose) {
      if (receiver->isWidgetType() || receiver->isWindowType()) ControlHost::UpdateAllLayouts();
    }
    // While a menu of Qt's is open, all input is the menu's.
    const bool is_input =
        receiver->isWindowType() && Input::IsInput(*event) && !activePopupWidget();
    Window* surface = is_input ? SurfaceOf(receiver) : nullptr;
    if (!surface) return QApplication::notify(receiver, event);

    const Reaper::Hold hold;
    const QPointer<QObject> native(receiver);
    ControlHost::UpdateAllLayouts();
    Input::Get().Dispatch(*surface, *event, [&] {
      if (native) QApplication::notify(receiver, event);
    });
    event->accept();
    return true;
  }

  QTranslator translator_;
};

}  // namespace

struct Kit::Parts {
  explicit Parts(const KitOptions& options)
      : application(options.application_name), theme(options.theme_folder, options.edition) {}

  Application application;
  ThemeStore theme;
  ImageCache images;
  Stacking stacking;
  Focus focus;
  ToolTip tool_tip;
  Input input;
  FrameClock frames;
  TextImageMaker texts;
};

Kit::Kit(const KitOptions& options) {
  nbase::MessageLoop* loop = nbase::MessageLoop::Current();
  CHECK(loop) << "the GUI thread needs a message loop";
  TurnOffStemDarkening();
  parts_ = std::make_unique<Parts>(options);
  Application::ApplyTheme();
  InstallAccessibility();
  loop->SetPump(std::make_unique<GuiPump>(*loop));
}

Kit::~Kit() {
  for (auto windows = Window::GetAll(); !windows.empty(); windows = Window::GetAll())
    windows.front()->Destroy();
  Reaper::Collect();
  nbase::MessageLoop::Current()->SetPump(nullptr);
}

}  // namespace ui
