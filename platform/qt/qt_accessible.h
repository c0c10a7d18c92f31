// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What a screen reader needs beyond Qt's own accessible widgets: the channel bars as
// sliders, a press action on the summary line, the colours of the swatch and the sample,
// check marks that read as such, one notification per change and spoken results.

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class QAccessibleInterface;
class QAction;
class QLabel;
class QMenu;
class QScrollBar;
class QWidget;

namespace platform::qt {

// Held while the application is made: Qt's GTK theme (chosen on GNOME) starts GTK, and GTK
// would join the accessibility bus as an application of its own, without a window, so that
// a screen reader taking the first application of the process finds nothing in it. The
// programs started later get the environment as it was.
class GtkOffTheAccessibilityBus {
 public:
  GtkOffTheAccessibilityBus();
  ~GtkOffTheAccessibilityBus();
  GtkOffTheAccessibilityBus(const GtkOffTheAccessibilityBus&) = delete;
  GtkOffTheAccessibilityBus& operator=(const GtkOffTheAccessibilityBus&) = delete;

 private:
  std::optional<QByteArray> before_;
};

// Once, before the first window is built. From then on, every change of a name, a
// description, a value or a check mark reaches a screen reader once, in its final state:
// the changes are held until the event loop runs again or another kind of notification
// (a focus change, an announcement) must go out, so a paste that sets the sliders one
// after another, each with its nested refresh, reads as one change of each text.
void InstallAccessibleFactory();

// Reads a checkable menu entry as a check box, or as one of a group of radio buttons:
// Qt reads it as a plain menu item whose mark only shows once it is set. Takes effect in
// the menus given to ReadMenu as soon as they are made, before a screen reader asks.
void ReadAsCheckBox(QAction* action);
void ReadAsRadioButton(QAction* action);
void ReadMenu(QMenu* menu);

// Has a screen reader say `text` once, after the changes made so far. Qt 6.8 sends it as
// an announcement. Qt 6.4 has none, and its own notice of a changed name or description
// carries no text, which Orca cannot speak; so there the focused object (ScreenReaderFocus)
// tells the accessibility bus itself that its description became `text`, which Orca 43
// speaks of that object alone, and at once that it is empty again, which it does not
// speak. On Qt 6.8 the window's change of title in the same turn is not passed on: Orca 48
// would speak it too.
void Announce(const QString& text);

// What Announce speaks to: the object a screen reader was last told has the focus, while
// it still has it (an entry of an open menu, the menu bar's active title in its keyboard
// mode), else the focused widget.
QAccessibleInterface* ScreenReaderFocus();
// Tells a screen reader that `widget` has the focus, unless that is what it was told last.
void TellScreenReaderFocus(QWidget* widget);

// As Announce, for a result that takes in the focused control's new value (a paste): the
// control's own notice of its value, which a screen reader would speak as well, is dropped.
void AnnounceInPlaceOfValue(const QString& text);

// Gives a channel bar's value a text of its own, as a screen reader is to read it where Qt
// can pass it on (6.8, as the "valuetext" attribute): a bare number is read as a share of
// the range. `text` is asked each time, so it always follows the value.
void ReadValueAs(QScrollBar* bar, std::function<QString(int)> text);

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
