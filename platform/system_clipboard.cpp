/*
 * Makes a new Qt clipboard on each call; the caller owns it.
 */
#include "platform/system_clipboard.h"

#include "platform/qt/qt_clipboard.h"

namespace platform {

std::unique_ptr<Clipboard> SystemClipboard() {
  return std::make_unique<qt::QtClipboard>();
}

}  // namespace platform
