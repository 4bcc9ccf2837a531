/*
 * Sees native events before Qt handles them and reports the destruction of the watched window
 * through OnClose, letting each event continue to Qt.
 */
#include "console/window/destroy_watch.h"

#include <xcb/xproto.h>
#include <QWidget>

#include "console/window/screen_view.h"

namespace console {

DestroyWatch::DestroyWatch(const QWidget& window, WindowEvents& events) : window_(window), events_(events) {}

bool DestroyWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  if (type != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit marks an event sent by another client, so it is masked off before comparing.
  if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY) return false;
  const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
  // The id is 0 until a native window exists, and internalWinId(), unlike winId(), does not create
  // one.
  if (window_.internalWinId() != 0 && destroyed->window == window_.internalWinId()) events_.OnClose();
  return false;
}

}  // namespace console
