#pragma once

#include <memory>

#include "platform/controls.h"

namespace platform {

// The clipboard of the platform the application runs on. Needs the QGuiApplication.
std::unique_ptr<Clipboard> SystemClipboard();

}  // namespace platform
