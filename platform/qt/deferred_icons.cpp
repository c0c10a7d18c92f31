// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/qt/deferred_icons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>

namespace platform::qt {

namespace {

// Asks the style for the real icon the first time anything needs more than its existence.
class DeferredIcon : public QIconEngine {
 public:
  DeferredIcon(const QStyle* style, QStyle::StandardPixmap icon) : style_(style), icon_(icon) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    real().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return real().pixmap(size, 1.0, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override {
    return real().pixmap(size / scale, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return real().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return real().availableSizes(mode, state);
  }
  QString iconName() override { return real().name(); }
  bool isNull() override { return real().isNull(); }
  QIconEngine* clone() const override { return new DeferredIcon(*this); }

 private:
  QIcon& real() {
    if (!loaded_) {
      loaded_ = true;
      // The style may have been replaced since; then there is no icon to show.
      if (style_) {
        real_ = style_->standardIcon(icon_);
      }
    }
    return real_;
  }

  QPointer<const QStyle> style_;
  QStyle::StandardPixmap icon_;
  bool loaded_ = false;
  QIcon real_;
};

}  // namespace

DeferredIconStyle::DeferredIconStyle(QStyle* base) : QProxyStyle(base) {}

QIcon DeferredIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                      const QWidget* widget) const {
  if (icon == SP_ToolBarHorizontalExtensionButton && option == nullptr) {
    return QIcon(new DeferredIcon(baseStyle(), icon));
  }
  return QProxyStyle::standardIcon(icon, option, widget);
}

void DeferStyleIcons() {
  if (!qApp->styleSheet().isEmpty()) {
    return;
  }
  // The proxy takes the style over, so setting it does not delete the style it wraps.
  QApplication::setStyle(new DeferredIconStyle(QApplication::style()));
}

}  // namespace platform::qt
