// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What a screen reader needs beyond Qt's own accessible widgets: the channel bars as
// sliders, a press action on the summary line, the colours of the swatch and the sample.

#include <QString>

class QAction;
class QLabel;
class QWidget;

namespace platform::qt {

// Once, before the first window is built.
void InstallAccessibleFactory();

// Keeps the swatch's accessible name as `prefix` and the colour of its background
// ("Farbfeld FF8000"), whoever sets that colour.
void NameByBackground(QLabel* swatch, const QString& prefix);
// Keeps the sample's accessible description as `prefix` and the colour of its text
// ("Textfarbe FF8000"); its name stays its text.
void DescribeByTextColour(QLabel* sample, const QString& prefix);

// Qt 6.4 announces neither a window's new title nor a check mark that changed.
void AnnounceTitleChanges(QWidget* window);
// Once per change that lasts: a mark set and taken back before the event loop runs again
// is no news.
void AnnounceCheckChanges(QAction* action);

}  // namespace platform::qt
