// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>

#include "platform/controls.h"

namespace platform {

// Before the QGuiApplication: on Wayland, draw into shared memory only. The window never
// uses OpenGL, and Qt would otherwise load EGL and its drivers just to ask about it.
void UseSharedMemoryBuffers();

// The clipboard of the platform the application runs on. Needs the QGuiApplication.
std::unique_ptr<Clipboard> SystemClipboard();

// Once the window has closed: ends the application, but while a copy lives only in this
// process, not before another client has taken the clipboard.
void QuitOnceCopyIsTaken(Clipboard& clipboard);

}  // namespace platform
