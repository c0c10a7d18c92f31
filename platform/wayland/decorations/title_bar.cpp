// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The title bar Qt draws where the compositor asks the client to decorate: the title, a
// minimize and a close, and a bar to move the window by. No maximize and no resizing edges:
// the window keeps one size, and a compositor that is asked to maximize it insists on the
// size it chose.

#include <qpa/qwindowsysteminterface.h>

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QWindow>

#include "platform/wayland/decorations/qt_wayland_plugins.h"

namespace {

// Qt gets a decoration object from the plugin's factory method and then calls it for margins,
// painting and input. The two button rectangles are computed afresh from the window's current
// frame width, and painting and hit testing share them, so what is drawn and what reacts stay
// aligned. Mouse handling also relies on the button state stored at the end of the previous event.
constexpr int kBar = 30;
constexpr int kEdge = 3;
constexpr int kButton = 18;
constexpr int kSpacing = 5;

class TitleBar : public QtWaylandClient::QWaylandAbstractDecoration {
 public:
  // No shadow is drawn, so a request for shadows alone gets empty margins.
  QMargins margins(MarginsType type) const override {
    return type == ShadowsOnly ? QMargins() : QMargins(kEdge, kBar, kEdge, kEdge);
  }

  bool handleMouse(QtWaylandClient::QWaylandInputDevice* device, const QPointF& local,
                   const QPointF&, Qt::MouseButtons buttons, Qt::KeyboardModifiers) override {
    const bool inBar = local.y() <= kBar;
    // Tested before the buttons, so a right click over either of them opens the menu too.
    if (inBar && isRightClicked(buttons)) {
      showWindowMenu(device);
    } else if (closeRect().contains(local)) {
      if (isLeftClicked(buttons)) {
        QWindowSystemInterface::handleCloseEvent(window());
      }
    } else if (minimizeRect().contains(local)) {
      if (isLeftClicked(buttons)) {
        window()->setWindowStates(Qt::WindowMinimized);
      }
    } else if (inBar && isLeftClicked(buttons)) {
      startMove(device, buttons);
    }
    // Must come last: the click tests compare the new buttons with the stored ones, so storing
    // them earlier would hide every press.
    setMouseButtons(buttons);
    return inBar;
  }

  bool handleTouch(QtWaylandClient::QWaylandInputDevice* device, const QPointF& local,
                   const QPointF&, QEventPoint::State state, Qt::KeyboardModifiers) override {
    // Acts on the press alone; later states of the same touch are reported as unhandled.
    if (state != QEventPoint::Pressed || local.y() > kBar) {
      return false;
    }
    if (closeRect().contains(local)) {
      QWindowSystemInterface::handleCloseEvent(window());
    } else if (minimizeRect().contains(local)) {
      window()->setWindowStates(Qt::WindowMinimized);
    } else {
      // A touch carries no mouse buttons, so the left one is passed for the move.
      startMove(device, Qt::LeftButton);
    }
    return true;
  }

 protected:
  void paint(QPaintDevice* device) override {
    const QPalette palette = QGuiApplication::palette();
    const bool active = window()->isActive();
    const QRect frame(0, 0, device->width(), device->height());
    QPainter painter(device);
    // Source replaces old pixels, alpha included; text and smoothed lines need SourceOver,
    // restored below.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(
        frame, palette.color(active ? QPalette::Active : QPalette::Inactive, QPalette::Window));
    painter.setPen(palette.color(QPalette::Mid));
    // A one-pixel outline extends one pixel past its rectangle at the right and bottom, hence the
    // shrink.
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);

    const QColor text =
        palette.color(active ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    // In a frame 400 wide, minimize starts at 351, so the title runs from 8 for 338 pixels and
    // ends 5 short of it.
    const QRect title(kEdge + kSpacing, 0, minimizeRect().left() - 2 * kSpacing - kEdge, kBar);
    painter.setPen(text);
    painter.drawText(
        title, Qt::AlignCenter | Qt::TextSingleLine,
        painter.fontMetrics().elidedText(window()->title(), Qt::ElideRight, title.width()));

    QPen glyph(text);
    glyph.setWidth(2);
    painter.setPen(glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset leaves an 8 by 8 glyph inside the 18-pixel button.
    const QRectF close = closeRect().adjusted(5, 5, -5, -5);
    painter.drawLine(close.topLeft(), close.bottomRight());
    painter.drawLine(close.bottomLeft(), close.topRight());
    const QRectF minimize = minimizeRect().adjusted(5, 5, -5, -5);
    painter.drawLine(minimize.bottomLeft(), minimize.bottomRight());
  }

 private:
  QRectF closeRect() const {
    // In frame coordinates, margins included: a width of 400 puts the left side at 374 and the top
    // at 6.
    return QRectF(window()->frameGeometry().width() - kEdge - kSpacing - kButton,
                  (kBar - kButton) / 2, kButton, kButton);
  }
  QRectF minimizeRect() const { return closeRect().translated(-kButton - kSpacing, 0); }
};

}  // namespace

class TintarTitleBarPlugin : public QtWaylandClient::QWaylandDecorationPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID
                    "org.qt-project.Qt.WaylandClient.QWaylandDecorationFactoryInterface.5.4" FILE
                    "tintar-title-bar.json")
 public:
  // The key is ignored, and the caller owns the new object.
  QtWaylandClient::QWaylandAbstractDecoration* create(const QString&, const QStringList&) override {
    return new TitleBar;
  }
};

#include "title_bar.moc"
