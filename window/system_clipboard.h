// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>

#include "platform/controls.h"

namespace platform {

// The clipboard of the platform the application runs on. Needs the QGuiApplication.
std::unique_ptr<Clipboard> SystemClipboard();

}  // namespace platform
