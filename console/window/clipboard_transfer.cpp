#include "console/window/clipboard_transfer.h"

#include <xcb/xcb.h>
#include <QApplication>
#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "console/window/screen_view.h"

namespace console {
namespace {

// The most of the text one request reads; the X server holds the rest.
constexpr std::uint32_t kPieceUnits = 16 * 1024;  // of 4 bytes, as the protocol counts
// An owner silent this long has stopped sending.
constexpr int kQuietMs = 5000;

struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const auto length = static_cast<std::uint16_t>(std::strlen(name));
  const Reply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, length, name), nullptr));
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Feeds `text` to the paste under way; false once it is refused.
bool PasteCharacters(WindowEvents& events, const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t character = text[i].unicode();
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      character = QChar::surrogateToUcs4(text[i], text[i + 1]);
      ++i;
    }
    if (!events.OnPasteCharacter(character)) return false;
  }
  return true;
}

}  // namespace

void PasteText(WindowEvents& events, const QString& text) {
  events.OnPasteBegin();
  PasteCharacters(events, text);
  events.OnPasteEnd(true);
}

ClipboardTransfer::ClipboardTransfer(WindowEvents& events) : events_(events) {
  quiet_.setSingleShot(true);
  quiet_.setInterval(kQuietMs);
  QObject::connect(&quiet_, &QTimer::timeout, [this] { Finish(false); });
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) return;
  xcb_connection_t* connection = x11->connection();
  root_ = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  clipboard_ = Atom(connection, "CLIPBOARD");
  utf8_string_ = Atom(connection, "UTF8_STRING");
  incremental_ = Atom(connection, "INCR");
  property_ = Atom(connection, "CALC16_PASTE");
  if (clipboard_ == XCB_ATOM_NONE || utf8_string_ == XCB_ATOM_NONE || incremental_ == XCB_ATOM_NONE ||
      property_ == XCB_ATOM_NONE) {
    return;  // Qt's copy, then
  }
  connection_ = connection;
  QCoreApplication::instance()->installNativeEventFilter(this);
}

ClipboardTransfer::~ClipboardTransfer() {
  if (connection_ == nullptr) return;
  QCoreApplication::instance()->removeNativeEventFilter(this);
  if (requestor_ != 0) xcb_destroy_window(connection_, requestor_);
}

void ClipboardTransfer::Paste(QClipboard::Mode mode) {
  waiting_.append(mode);
  StartWaiting();
}

void ClipboardTransfer::StartWaiting() {
  while (state_ == State::kIdle && !waiting_.isEmpty()) Start(waiting_.takeFirst());
}

void ClipboardTransfer::Start(QClipboard::Mode mode) {
  const QClipboard* clipboard = QApplication::clipboard();
  const bool own = mode == QClipboard::Selection ? clipboard->ownsSelection() : clipboard->ownsClipboard();
  // The window's own text is Qt's to hand over: the X server would ask
  // this very process for it.
  if (connection_ == nullptr || own) {
    PasteText(events_, clipboard->text(mode));
    return;
  }
  events_.OnPasteBegin();
  mode_ = mode;
  // A window of the transfer's own, that it destroys at the end: an owner
  // whose transfer was given up can write nothing into the next one.
  requestor_ = xcb_generate_id(connection_);
  const std::uint32_t watched = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, requestor_, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &watched);
  const xcb_atom_t selection = mode == QClipboard::Selection ? static_cast<xcb_atom_t>(XCB_ATOM_PRIMARY) : clipboard_;
  xcb_convert_selection(connection_, requestor_, selection, utf8_string_, property_, XCB_CURRENT_TIME);
  xcb_flush(connection_);
  state_ = State::kAsked;
  quiet_.start();
}

bool ClipboardTransfer::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  if (state_ == State::kIdle || type != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  switch (event->response_type & 0x7f) {
    case XCB_SELECTION_NOTIFY: {
      const auto* converted = static_cast<const xcb_selection_notify_event_t*>(message);
      if (converted->requestor != requestor_) return false;
      if (state_ == State::kAsked) OnConverted(converted->property);
      return true;
    }
    case XCB_PROPERTY_NOTIFY: {
      const auto* changed = static_cast<const xcb_property_notify_event_t*>(message);
      if (changed->window != requestor_) return false;
      // The text's parts, each a new value once the last was taken.
      if (state_ == State::kIncremental && changed->atom == property_ && changed->state == XCB_PROPERTY_NEW_VALUE) {
        OnPropertyNew();
      }
      return true;
    }
    default:
      return false;
  }
}

void ClipboardTransfer::OnConverted(xcb_atom_t property) {
  if (property == XCB_ATOM_NONE) {
    // The owner has no UTF-8 to give: Qt knows the older forms.
    PasteCharacters(events_, QApplication::clipboard()->text(mode_));
    Finish(true);
    return;
  }
  // Its type and size, none of its text yet.
  const Reply<xcb_get_property_reply_t> head(xcb_get_property_reply(
      connection_, xcb_get_property(connection_, 0, requestor_, property_, XCB_GET_PROPERTY_TYPE_ANY, 0, 0), nullptr));
  if (!head) {
    Finish(false);
    return;
  }
  if (head->type == incremental_) {
    state_ = State::kIncremental;
    xcb_delete_property(connection_, requestor_, property_);  // the owner's cue to send the first part
    xcb_flush(connection_);
    quiet_.start();
    return;
  }
  std::size_t length = 0;
  const Outcome outcome = ReadProperty(length);
  Finish(outcome != Outcome::kLost);
}

void ClipboardTransfer::OnPropertyNew() {
  std::size_t length = 0;
  const Outcome outcome = ReadProperty(length);
  // An empty part is the end.
  if (outcome != Outcome::kRead || length == 0) {
    Finish(outcome != Outcome::kLost);
    return;
  }
  quiet_.start();
}

ClipboardTransfer::Outcome ClipboardTransfer::ReadProperty(std::size_t& length) {
  length = 0;
  for (std::uint32_t offset = 0;;) {
    const Reply<xcb_get_property_reply_t> piece(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, requestor_, property_, XCB_GET_PROPERTY_TYPE_ANY, offset, kPieceUnits),
        nullptr));
    if (!piece) return Outcome::kLost;
    const auto count = static_cast<std::size_t>(xcb_get_property_value_length(piece.get()));
    if (count != 0 && piece->format != 8) return Outcome::kLost;
    length += count;
    if (!Feed(static_cast<const std::uint8_t*>(xcb_get_property_value(piece.get())), count)) return Outcome::kRefused;
    if (piece->bytes_after == 0) break;
    offset += kPieceUnits;  // a piece short of the end is always whole
  }
  // Taken: for an owner that sends in parts, the cue for the next.
  xcb_delete_property(connection_, requestor_, property_);
  xcb_flush(connection_);
  return Outcome::kRead;
}

bool ClipboardTransfer::Feed(const std::uint8_t* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t byte = bytes[i];
    // Broken UTF-8: what came of the character goes, and the byte is read afresh.
    if (utf8_.pending() && (byte & 0xC0) != 0x80) utf8_ = text::Utf8Decoder();
    char32_t character = byte;
    if (byte >= 0x80) {
      if (utf8_.Feed(byte) != text::Utf8Decoder::Step::kCharacter) continue;
      character = utf8_.character();
    }
    if (!events_.OnPasteCharacter(character)) return false;
  }
  return true;
}

void ClipboardTransfer::Finish(bool whole) {
  quiet_.stop();
  xcb_destroy_window(connection_, requestor_);
  xcb_flush(connection_);
  requestor_ = 0;
  state_ = State::kIdle;
  utf8_ = text::Utf8Decoder();
  events_.OnPasteEnd(whole);
  StartWaiting();
}

}  // namespace console
