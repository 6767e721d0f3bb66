/*
 * Checks the clipboard, the tray, the file and folder choosers and the hold on the screensaver
 * against Qt and D-Bus. A chooser blocks its caller, so a test first queues what to do in the
 * dialog and then makes the call that opens it. The screensaver is played by an object on a
 * private bus, which keeps the calls it receives for the test to compare.
 */
#include "platform/kit/desktop/desktop.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFileDialog>
#include <QProcess>
#include <mutex>

#include "tests/support/ui/ui_test.h"

namespace ui {
namespace {

using testing::ElementsAre;

class PlainWindow : public Window {
  std::string GetWindowClassName() const override { return "PlainWindow"; }
};

void WhenChooserOpens(std::function<void(QFileDialog&)> action) {
  const auto find = [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); };
  // The dialog is looked up again when the action runs, so no pointer to it is kept from the
  // check.
  test::When([=] { return find() != nullptr; }, [=] { action(*find()); });
}

void Choose(QFileDialog& chooser, const std::string& path) {
  // The name field ignores the program while it has the focus.
  if (QWidget* focused = chooser.focusWidget()) focused->clearFocus();
  chooser.selectFile(QString::fromStdString(path));
  // QFileDialog makes accept protected while QDialog has it public. The call is virtual, so it
  // still reaches the file dialog's own version.
  static_cast<QDialog&>(chooser).accept();
}

// The desktop's screensaver, on a bus of the test's own.
class Screensaver : public QDBusVirtualObject {
 public:
  Screensaver() {
    const QString address = QString::fromStdString("unix:path=" + (test::Home() / "bus").string());
    daemon_.start("dbus-daemon", {"--session", "--print-address", "--address=" + address});
    // The daemon prints its address once it is ready, so connecting before this could fail.
    EXPECT_TRUE(daemon_.waitForReadyRead());
    // Has to be set before the session bus is first opened, because that is when the variable is
    // read.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    QDBusConnection bus = QDBusConnection::connectToBus(address, "screensaver");
    EXPECT_TRUE(bus.registerVirtualObject("/org/freedesktop/ScreenSaver", this));
    EXPECT_TRUE(bus.registerService("org.freedesktop.ScreenSaver"));
  }

  ~Screensaver() override {
    // The connection goes while the daemon still runs and this object is still whole.
    QDBusConnection::disconnectFromBus("screensaver");
    daemon_.kill();
    daemon_.waitForFinished();
  }

  std::vector<std::string> Calls() const {
    const std::lock_guard lock(mutex_);
    return calls_;
  }

  QString introspect(const QString&) const override { return {}; }

  bool handleMessage(const QDBusMessage& call, const QDBusConnection& bus) override {
    const std::lock_guard lock(mutex_);
    if (call.member() == "Inhibit") {
      // Each hold gets a new cookie, counted from 1, and the reply carries it so that a release
      // can name its hold.
      calls_.push_back("hold " + std::to_string(++cookie_));
      return bus.send(call.createReply(cookie_));
    }
    // Any call other than Inhibit is noted as a release, with the cookie expected as its first
    // argument.
    calls_.push_back("free " + call.arguments().value(0).toString().toStdString());
    return bus.send(call.createReply());
  }

 private:
  QProcess daemon_;
  // Guards calls_ and cookie_, so that a call may be handled on one thread while the test reads on
  // another.
  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
  uint cookie_ = 0;
};

class DesktopTest : public test::UiTest {
 protected:
  DesktopTest() { window_->Show(); }

  Desktop& desktop_ = Desktop::Get();
  Window* window_ = Window::Create(std::make_unique<PlainWindow>(), {});
};

TEST_F(DesktopTest, CopiesText) {
  desktop_.SetClipboardText(u"好看😀");
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdU16String(), u"好看😀");
}

TEST_F(DesktopTest, SaysWhenThereIsNoTray) {
  EXPECT_EQ(desktop_.AddTrayIcon({}), nullptr);
}

TEST_F(DesktopTest, ChoosesAFileAndAFolder) {
  const std::string folder = test::Home() / "图片";
  const std::string file = folder + "/a b.png";
  test::WriteFile(file, "");

  WhenChooserOpens([&](QFileDialog& chooser) {
    // Qt parts patterns with spaces, not semicolons, and "*.*" would miss names without a dot, so
    // both filters must arrive rewritten.
    EXPECT_EQ(chooser.nameFilters(), QStringList({"Images (*.jpg *.png)", "All Files (*)"}));
    Choose(chooser, file);
  });
  EXPECT_EQ(desktop_.ChooseFile(window_->GetHWND(), {{u"Images (*.jpg;*.png)", u"*.jpg;*.png"},
                                                     {u"All Files (*.*)", u"*.*"}}),
            file);

  WhenChooserOpens([&](QFileDialog& chooser) { Choose(chooser, folder); });
  EXPECT_EQ(desktop_.ChooseFolder(window_->GetHWND(), u"目录"), folder);
}

TEST_F(DesktopTest, AChooserEndsEmptyWhenCancelledOrLeftWithoutItsOwner) {
  WhenChooserOpens([](QFileDialog& chooser) { chooser.reject(); });
  EXPECT_EQ(desktop_.ChooseFolder(window_->GetHWND(), u""), std::nullopt);

  // The owner goes while the call is still blocked in the dialog, which must then return with
  // nothing chosen.
  WhenChooserOpens([&](QFileDialog&) { window_->Destroy(); });
  EXPECT_EQ(desktop_.ChooseFile(window_->GetHWND(), {}), std::nullopt);
}

TEST_F(DesktopTest, GivesBackEveryHoldOnTheScreensaver) {
  const Screensaver screensaver;
  // The release comes before the first answer can have arrived.
  for (const bool awake : {false, true, true, false, false}) EXPECT_TRUE(desktop_.KeepAwake(awake));
  // Five calls make only two messages: the first false has no hold to release, and the repeated
  // true and false change nothing.
  ASSERT_TRUE(test::WaitFor([&] { return screensaver.Calls().size() >= 2; }));
  EXPECT_TRUE(desktop_.KeepAwake(true));
  ASSERT_TRUE(test::WaitFor([&] { return screensaver.Calls().size() >= 3; }));
  EXPECT_THAT(screensaver.Calls(), ElementsAre("hold 1", "free 1", "hold 2"));
}

}  // namespace
}  // namespace ui
