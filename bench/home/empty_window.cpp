// The least that a Qt program does to put a window on the screen, at the main window's size.

#include <QApplication>
#include <QScreen>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(window.screen()->size() * 0.8333);
  window.show();
  return QApplication::exec();
}
