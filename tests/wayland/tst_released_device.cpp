// SPDX-FileCopyrightText: 2026 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own data device against a compositor of the test's own: an offer that the
// compositor sends it after the program has released it, before the compositor has taken
// the release, must not cost the connection.

#include <poll.h>
#include <wayland-client.h>

#include <QtTest>
#include <cstring>

#include "fake_compositor.h"
#include "fakes.h"
#include "platform/wayland/wayland_clipboard.h"

namespace {

// Sends what the client has queued, then takes in and dispatches what the compositor sent.
void Exchange(wl_display* display) {
  wl_display_flush(display);
  while (wl_display_prepare_read(display) != 0) {
    wl_display_dispatch_pending(display);
  }
  pollfd wait{wl_display_get_fd(display), POLLIN, 0};
  if (poll(&wait, 1, 1000) > 0) {
    wl_display_read_events(display);
  } else {
    wl_display_cancel_read(display);
  }
  wl_display_dispatch_pending(display);
  wl_display_flush(display);
}

// The toolkit's data device, made first as Qt makes its own: counts the selections shown to
// it and lets each offer go.
struct Toolkit {
  wl_seat* seat = nullptr;
  wl_data_device_manager* manager = nullptr;
  wl_data_device* device = nullptr;
  int selections = 0;

  explicit Toolkit(wl_display* display) {
    wl_registry* registry = wl_display_get_registry(display);
    static constexpr wl_registry_listener kRegistry = {
        [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
          auto& me = *static_cast<Toolkit*>(data);
          if (std::strcmp(interface, wl_seat_interface.name) == 0) {
            me.seat =
                static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 3));
          } else if (std::strcmp(interface, wl_data_device_manager_interface.name) == 0) {
            me.manager = static_cast<wl_data_device_manager*>(
                wl_registry_bind(registry, name, &wl_data_device_manager_interface, 3));
          }
        },
        [](void*, wl_registry*, uint32_t) {}};
    wl_registry_add_listener(registry, &kRegistry, this);
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    device = wl_data_device_manager_get_data_device(manager, seat);
    static constexpr wl_data_device_listener kDevice = {
        [](void*, wl_data_device*, wl_data_offer*) {},
        [](void*, wl_data_device*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t, wl_data_offer*) {
        },
        [](void*, wl_data_device*) {},
        [](void*, wl_data_device*, uint32_t, wl_fixed_t, wl_fixed_t) {},
        [](void*, wl_data_device*) {},
        [](void* data, wl_data_device*, wl_data_offer* offer) {
          ++static_cast<Toolkit*>(data)->selections;
          if (offer) {
            wl_data_offer_destroy(offer);
          }
        },
    };
    wl_data_device_add_listener(device, &kDevice, this);
    wl_display_roundtrip(display);
  }
  ~Toolkit() {
    wl_data_device_release(device);
    wl_data_device_manager_destroy(manager);
    wl_seat_destroy(seat);
  }
  Toolkit(const Toolkit&) = delete;
  Toolkit& operator=(const Toolkit&) = delete;
};

// Reading is the subclass's business, and none of this test's.
class Clipboard : public platform::wayland::WaylandClipboard {
 public:
  using WaylandClipboard::WaylandClipboard;
  platform::ClipboardText text(std::size_t) override { return {}; }
};

}  // namespace

class TestReleasedDevice : public QObject {
  Q_OBJECT

 private slots:
  void offerOnItsWayAtRelease() {
    FakeCompositor compositor;
    wl_display* display = wl_display_connect_to_fd(compositor.clientFd());
    QVERIFY(display);
    {
      compositor.start();
      Toolkit toolkit(display);
      fakes::Clipboard fallback;
      Clipboard clipboard(display, "", fallback);
      wl_display_roundtrip(display);
      compositor.stop();

      // The copy makes the program's device and sets the selection; the compositor shows it
      // back, and the program releases its device once the compositor has answered.
      QVERIFY(clipboard.setText("336699"));
      compositor.step();
      Exchange(display);
      QCOMPARE(compositor.devices(), std::size_t{2});
      // Before the compositor takes the release, the focus moves: an offer for each device.
      compositor.offerSelection(1);
      Exchange(display);
      compositor.step();
      QCOMPARE(compositor.devices(), std::size_t{1});
      // Then two new offers for the toolkit's device, the second beyond every id in use.
      compositor.offerSelection(0);
      compositor.offerSelection(0);
      Exchange(display);
      QCOMPARE(wl_display_get_error(display), 0);
      QCOMPARE(toolkit.selections, 2);
    }
    wl_display_disconnect(display);
  }
};

QTEST_GUILESS_MAIN(TestReleasedDevice)
#include "tst_released_device.moc"
