// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reference for start-up and step figures: a bare Qt Widgets window of the same shape
// as tintar's (a two-menu menu bar, three horizontal scroll bars, eight labels), doing
// nothing else but show each bar's value in a label and the title. Its first bar takes the
// focus and, focused, wears a frame in the highlight colour, two pixels wide, as tintar's
// does: Fusion draws no focus on a scroll bar, and the first right frame of either window
// is the one that shows the focus.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>

namespace {

class Bar : public QScrollBar {
 public:
  using QScrollBar::QScrollBar;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QScrollBar::paintEvent(event);
    if (hasFocus()) {
      QPainter painter(this);
      const QColor colour = palette().highlight().color();
      const QRect r = rect();
      painter.fillRect(r.left(), r.top(), r.width(), 2, colour);
      painter.fillRect(r.left(), r.bottom() - 1, r.width(), 2, colour);
      painter.fillRect(r.left(), r.top() + 2, 2, r.height() - 4, colour);
      painter.fillRect(r.right() - 1, r.top() + 2, 2, r.height() - 4, colour);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("floor"));
  QMenu* edit = window.menuBar()->addMenu(QStringLiteral("&Bearbeiten"));
  edit->addAction(QStringLiteral("&Kopieren"));
  QMenu* mode = window.menuBar()->addMenu(QStringLiteral("&Modus"));
  mode->addAction(QStringLiteral("&Dezimal"));
  auto* client = new QWidget(&window);
  window.setCentralWidget(client);
  Bar* bars[3];
  for (int i = 0; i < 3; ++i) {
    auto* bar = bars[i] = new Bar(Qt::Horizontal, client);
    bar->setGeometry(82, 16 + 32 * i, 245, 19);
    bar->setRange(0, 255);
    bar->setFocusPolicy(Qt::StrongFocus);
    if (i == 0) {
      bar->setFocus();
    }
  }
  QLabel* labels[8];
  for (int i = 0; i < 8; ++i) {
    auto* label = labels[i] = new QLabel(QStringLiteral("Label %1").arg(i), client);
    label->setGeometry(10 + (i % 2) * 340, 16 + 24 * (i / 2), 55, 17);
  }
  // Each bar shows its value in a label and the title, for bench/keys to pace its keys by.
  for (int i = 0; i < 3; ++i) {
    QObject::connect(bars[i], &QScrollBar::valueChanged, labels[2 * i + 1],
                     [&window, label = labels[2 * i + 1]](int value) {
                       label->setText(QString::number(value));
                       window.setWindowTitle(QStringLiteral("floor %1").arg(value));
                     });
  }
  window.resize(417, 236);
  window.show();
  return app.exec();
}
