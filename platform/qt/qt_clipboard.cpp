// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform::qt {

// Carries UTF-8 text to and from the application's QClipboard, so a QGuiApplication must exist
// first.
QtClipboard::QtClipboard() : clipboard_(QGuiApplication::clipboard()) {}

bool QtClipboard::clear() {
  clipboard_->clear();
  return true;
}

ClipboardText QtClipboard::text(std::size_t maxBytes) {
  const QByteArray utf8 = clipboard_->text().toUtf8();
  // The limit counts UTF-8 bytes: "äö" takes 4, so maxBytes 3 gives empty text and true, never a
  // cut piece.
  if (static_cast<std::size_t>(utf8.size()) > maxBytes) {
    return {{}, true};
  }
  return {utf8.toStdString(), false};
}

bool QtClipboard::setText(const std::string& text) {
  clipboard_->setText(QString::fromStdString(text));
  // QClipboard::setText returns nothing, so true says only that the call was made.
  return true;
}

}  // namespace platform::qt
