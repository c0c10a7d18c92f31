// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QProxyStyle>

namespace platform::qt {

// The application's style, with the menu bar's overflow icon loaded only when it is first
// drawn. Qt's menu bar asks for that icon as it is made, and reading its image files first
// makes Qt look through every image format plugin installed: a tenth of a Widgets
// program's start, for a button a window wide enough for its menus never shows.
class DeferredIconStyle : public QProxyStyle {
 public:
  explicit DeferredIconStyle(QStyle* base);
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};

// Wraps whatever style the application chose, before any widget is made; a style sheet's
// style is left as it is.
void DeferStyleIcons();

}  // namespace platform::qt
