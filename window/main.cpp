#include <QApplication>

#include "platform/system_clipboard.h"
#include "window/frmTintar.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const auto clipboard = platform::SystemClipboard();
  frmTintar window(*clipboard);
  window.show();
  return app.exec();
}
