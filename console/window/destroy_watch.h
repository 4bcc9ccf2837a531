#pragma once

#include <QAbstractNativeEventFilter>

class QWidget;

namespace console {

class WindowEvents;

/// Another X11 client destroying the console's window (`xdotool
/// windowclose`, say) closes the console, as its Close command would. On
/// other platforms it never fires.
class DestroyWatch final : public QAbstractNativeEventFilter {
 public:
  DestroyWatch(const QWidget& window, WindowEvents& events);

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

 private:
  const QWidget& window_;
  WindowEvents& events_;
};

}  // namespace console
