#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace calc16_test {

/// What calc16 must do, worked out the plain way: no buffers, no channels,
/// no consoles; each step as the dialogue and the entry syntax say it. The
/// tests hold the program's output up against it.
struct Reference {
  std::string transcript;  // written text (CR LF as LF) and each line read, with LF
  std::string report;      // the error report, or "" when there is none
  int code = -1;
};

/// The dialogue over `lines`, each already edited and handed over whole
/// (at most 126 characters, then CR LF); running out of lines is the
/// console going away.
Reference ReferenceDialogue(const std::vector<std::string>& lines);

/// The lines a stream of typed bytes holds, as the stream console reads
/// them: ended by LF, CR or CR LF, edited (Backspace takes one back, other
/// control codes are ignored, at most 126 characters kept).
std::vector<std::string> ReferenceLines(std::string_view typed);

/// calc16 over pipes: its standard output, standard error and exit code.
struct ReferencePipes {
  std::string out;
  std::string err;
  int code;
};
ReferencePipes ReferenceOverPipes(std::string_view typed);

}  // namespace calc16_test
