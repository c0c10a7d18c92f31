// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The window: builds the real widgets, hands them to the routines as a form, and wires each
// event to one routine. Texts and rules live in model/ and clipboard/.

#include <QMainWindow>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "model/form.h"
#include "platform/controls.h"
#include "platform/qt/plain_label.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_window.h"

class QLabel;
class QMenu;
class QScrollBar;

class frmTintar : public QMainWindow {
  Q_OBJECT

 public:
  // How the window starts: in decimal display or not, and with a colour given as the user
  // would paste it, or (empty) with the clipboard's.
  struct Start {
    bool decimal = false;
    std::string colour;
  };

  // Starts the start-up paste and runs the first refresh, so the window is complete when
  // shown (and shows the pasted colour too, wherever the clipboard answers at once).
  explicit frmTintar(platform::Clipboard& clipboard, QWidget* parent = nullptr)
      : frmTintar(clipboard, Start{}, parent) {}
  frmTintar(platform::Clipboard& clipboard, const Start& start, QWidget* parent = nullptr);
  ~frmTintar() override;

  tintar::Form& form() { return form_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void buildControls();
  void createControls();
  void setSampleFont();
  void setUpSliders();
  void nameForScreenReader();
  void fillForm();
  void buildMenu();
  void wireEvents();
  QAction* addEntry(QMenu* menu, const char* name, const QString& caption, bool checkable,
                    bool checked);
  // The form's view of a checkable entry, whose changes a screen reader hears.
  platform::MenuEntry* checkMark(QAction* action);
  void onClick(QAction* action, platform::MenuEntry* entry, void (*routine)(tintar::Form&));
  // A paste whose answer lands only if the user has done nothing since it began; with
  // `announce`, a screen reader then hears what it did.
  void pasteWhenReady(bool announce);
  // What a screen reader says of the action just done.
  void say(const std::string& text);

  platform::Clipboard& clipboard_;
  // The user's moves and commands so far: a paste that answers late must not undo them.
  unsigned actions_ = 0;
  const double fontScale_;  // how much the layout grows with the application's font

  std::array<QScrollBar*, 3> HScroll1{};
  std::array<QLabel*, 3> Label1{};
  std::array<QLabel*, 3> Label2{};
  platform::qt::ClickableLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QMenu* mnu_Edit = nullptr;
  QMenu* mnu_Mode = nullptr;
  QAction* mnu_Edit_ForeColor = nullptr;
  QAction* mnu_Edit_Paste = nullptr;
  QAction* mnu_Edit_Copy = nullptr;
  QAction* mnu_Mode_Dec = nullptr;
  QAction* mnu_Mode_Hex = nullptr;
  QAction* mnu_Mode_HTML = nullptr;

  std::vector<std::unique_ptr<platform::qt::QtSlider>> sliders_;
  std::vector<std::unique_ptr<platform::qt::QtLabel>> labels_;
  std::vector<std::unique_ptr<platform::qt::QtMenuEntry>> entries_;
  std::unique_ptr<platform::qt::QtWindow> window_;
  tintar::Form form_;
};
