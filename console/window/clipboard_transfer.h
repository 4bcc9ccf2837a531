#pragma once

#include <xcb/xproto.h>
#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QList>
#include <QString>
#include <QTimer>

#include <cstddef>
#include <cstdint>

#include "text/utf8.h"

struct xcb_connection_t;

namespace console {

class WindowEvents;

/// Hands `text` to `events` as one paste.
void PasteText(WindowEvents& events, const QString& text);

/// Brings the clipboard's text, or X11's primary selection's, into the
/// console as a paste. On X11 the text is read from the X server in
/// pieces, as it comes from its owner: a clipboard past the paste's bound
/// is refused where it passes it, and never held whole. Elsewhere, and for
/// a selection the window owns itself, Qt's copy of the text is taken.
/// Pastes asked for while one is on its way follow it in turn.
class ClipboardTransfer final : public QAbstractNativeEventFilter {
 public:
  explicit ClipboardTransfer(WindowEvents& events);
  ~ClipboardTransfer() override;
  ClipboardTransfer(const ClipboardTransfer&) = delete;
  ClipboardTransfer& operator=(const ClipboardTransfer&) = delete;

  void Paste(QClipboard::Mode mode);

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

 private:
  enum class State {
    kIdle,
    kAsked,        // the owner was asked for the text
    kIncremental,  // the owner sends it in parts
  };

  enum class Outcome {
    kRead,
    kRefused,  // the paste was refused: no more of it is read
    kLost,     // the X server failed the request
  };

  void StartWaiting();
  void Start(QClipboard::Mode mode);
  void OnConverted(xcb_atom_t property);
  void OnPropertyNew();
  // Reads the text in the property into the paste, a piece at a time, and
  // deletes it; `length` is how many bytes it held.
  Outcome ReadProperty(std::size_t& length);
  // False once the paste is refused.
  bool Feed(const std::uint8_t* bytes, std::size_t count);
  // `whole`: false when the text could not be had whole.
  void Finish(bool whole);

  WindowEvents& events_;
  xcb_connection_t* connection_ = nullptr;  // on X11 only
  xcb_window_t root_ = 0;
  xcb_atom_t clipboard_ = 0;
  xcb_atom_t utf8_string_ = 0;
  xcb_atom_t incremental_ = 0;
  xcb_atom_t property_ = 0;     // where the owner puts the text
  xcb_window_t requestor_ = 0;  // a window of the transfer's own, while it runs
  QClipboard::Mode mode_ = QClipboard::Clipboard;
  State state_ = State::kIdle;
  text::Utf8Decoder utf8_;
  QList<QClipboard::Mode> waiting_;
  QTimer quiet_;  // an owner that stops answering
};

}  // namespace console
