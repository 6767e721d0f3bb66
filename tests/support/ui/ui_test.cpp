/*
 * Runs real kit windows on Qt's offscreen platform and lets a test find controls, wait for them
 * and take pictures. The searches for controls go through FindShown, which updates the layouts
 * first, so that a result fits the current state. Waiting runs the current message loop, and an
 * action arranged with When is a task on that loop. The platform is chosen through environment
 * variables, which must be set before a kit is built.
 */
#include "tests/support/ui/ui_test.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <ranges>

#include "platform/base/thread.h"
#include "platform/kit/internal/control_host.h"
#include "platform/kit/internal/image_cache.h"
#include "platform/kit/internal/qt_types.h"
#include "platform/kit/internal/window_widget.h"

namespace test {
namespace {

constexpr std::chrono::milliseconds kPollInterval{5};
// Enough for a message that is forwarded, answered and then acted on.
constexpr int kSettleRounds = 6;

// Logical DPI over its base is 96 / 96 = 1 and the pixel ratio is 1, so sizes do not depend on the
// machine's own display.
constexpr char kScreen[] = R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": 1920,
    "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}], "windowFrameMargins": false})";

std::vector<ui::Control*> FindShown(const std::function<bool(const ui::Control&)>& matches) {
  ui::ControlHost::UpdateAllLayouts();
  std::vector<ui::Control*> found;
  const std::vector<ui::Window*> windows = ui::Window::GetAll();
  // GetAll lists older windows first. Walking it backwards puts the newest window's controls in
  // front, where FindText and Find take theirs.
  for (const ui::Window* window : windows | std::views::reverse) {
    if (!window->IsOnScreen()) continue;
    ui::ForEachControl(*window->GetRoot(), [&](ui::Control& control) {
      if (matches(control) && control.IsShown()) found.push_back(&control);
    });
  }
  return found;
}

QImage Grab(HWND handle) {
  const auto grab = [handle] {
    ui::ControlHost::UpdateAllLayouts();
    // Looked up in each pass, because the wait between the two runs the loop and the window may be
    // gone by then. That gives a null image.
    const ui::Window* window = ui::Window::FromHandle(handle);
    return window ? window->GetSurface().widget().grab().toImage() : QImage();
  };
  // It is painting that asks for the pictures.
  const QImage image = grab();
  if (ui::ImageCache::Get().IsIdle()) return image;
  EXPECT_TRUE(WaitFor([] { return ui::ImageCache::Get().IsIdle(); }));
  return grab();
}

}  // namespace

ui::KitOptions DefaultKitOptions() {
  return {.application_name = "test", .theme_folder = BinFolder() / "resources/themes/default"};
}

void UseOffscreenPlatform() {
  const std::filesystem::path screen = Home() / "screen.json";
  WriteFile(screen, kScreen);
  // The platform replaces one already set (last argument 1); the logging rule yields to one
  // already set (0).
  setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screen.string()).c_str(), 1);
  setenv("QT_LOGGING_RULES", "default.warning=false", 0);
}

UiTest::UiTest(const ui::KitOptions& options) {
  UseOffscreenPlatform();
  nbase::ThreadManager::RegisterThread(0);
  kit_ = std::make_unique<ui::Kit>(options);
}

EditionTheme::EditionTheme(const std::string& edition) {
  UseOffscreenPlatform();
  ui::KitOptions options = DefaultKitOptions();
  options.edition = edition;
  kit_ = std::make_unique<ui::Kit>(options);
}

UiTest::~UiTest() {
  // Members are destroyed only after this body, so without the reset the kit would outlive its
  // thread's registration.
  kit_.reset();
  nbase::ThreadManager::UnregisterThread();
}

void RunFor(std::chrono::milliseconds time) {
  bool over = false;
  // The task writes to a local variable. Bound to this flag, it is void once the function has
  // returned.
  const nbase::WeakCallbackFlag scope;
  nbase::MessageLoop* loop = nbase::MessageLoop::Current();
  loop->PostTask(scope.ToWeakCallback([&] { over = true; }), time);
  loop->RunUntil([&] { return over; });
}

void Settle() {
  // A round ends when its own task has run, and what other tasks posted meanwhile may still be
  // waiting; hence several rounds.
  for (int round = 0; round < kSettleRounds; ++round) RunFor({});
}

ui::Window* FindWindow(std::string_view class_name) {
  ui::Window* newest = nullptr;
  for (ui::Window* window : ui::Window::GetAll()) {
    if (window->IsOnScreen() && window->GetWindowClassName() == class_name) newest = window;
  }
  return newest;
}

std::vector<ui::Control*> FindAll(std::string_view name) {
  return FindShown([name](const ui::Control& control) { return control.GetName() == name; });
}

ui::Control* FindText(WStringView text) {
  const auto found =
      FindShown([text](const ui::Control& control) { return control.GetText() == text; });
  return found.empty() ? nullptr : found.front();
}

std::string VisibleText() {
  std::string all;
  for (const ui::Control* control :
       FindShown([](const ui::Control& c) { return !c.GetText().empty(); })) {
    all += nbase::WideToUtf8(control->GetText()) + '\n';
  }
  return all;
}

std::string TextOf(std::string_view name) {
  const ui::Control* control = Find(name);
  return control ? nbase::WideToUtf8(control->GetText()) : "<no " + std::string(name) + ">";
}

bool WaitForControl(std::string_view name) {
  return WaitFor([name] { return Find(name) != nullptr; });
}

bool WaitForText(WStringView text) {
  return WaitFor([text] { return FindText(text) != nullptr; });
}

void When(std::function<bool()> condition, std::function<void()> action) {
  // Checks first after 5 ms, not at once, then posts itself again until the condition holds. Both
  // functions are captured by copy, since the caller has returned by then.
  nbase::MessageLoop::Current()->PostTask(
      [condition, action] { condition() ? action() : When(condition, action); }, kPollInterval);
}

void ClickWhenShown(const std::string& name) {
  When([name] { return Find(name) != nullptr; }, [name] { Click(name); });
}

void ClickWhenShown(const WString& text) {
  When([text] { return FindText(text) != nullptr; }, [text] { Click(text); });
}

void CloseFromDesktop(HWND handle) {
  const ui::Window* window = ui::Window::FromHandle(handle);
  // A fatal failure leaves only this function; the calling test goes on.
  ASSERT_TRUE(window) << "no such window";
  QCloseEvent event;
  QCoreApplication::sendEvent(&window->widget(), &event);
  Settle();
}

bool SaveScreenshot(HWND window, const std::filesystem::path& png) {
  return Grab(window).save(QString::fromStdString(png), "PNG");
}

ui::Color PixelAt(HWND handle, ui::Point point) {
  const QImage image = Grab(handle);
  const ui::Window* window = ui::Window::FromHandle(handle);
  if (!window) return 0;
  // The picture shows the surface, whose origin can differ from the window's. With the surface at
  // (0, 0) and the window at (100, 50), point (3, 4) is pixel (103, 54).
  return image.pixel(ui::ToQt(window->GetSurface().ScreenToClient(window->ClientToScreen(point))));
}

}  // namespace test
