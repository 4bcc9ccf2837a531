#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>
#include <stdexcept>
#include <vector>

#include "text/byte_runs.h"

namespace calc16_test {
namespace {

using text::Char;

// A page followed by one that may not be touched: characters placed at the
// end of the first are read by a scan or a copy that goes past them only at
// the cost of a fault.
class PageEnd {
 public:
  PageEnd() {
    void* const pages = mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) throw std::runtime_error("mmap");
    pages_ = static_cast<Char*>(pages);
    if (mprotect(pages_ + page_, page_, PROT_NONE) != 0) throw std::runtime_error("mprotect");
  }
  PageEnd(const PageEnd&) = delete;
  PageEnd& operator=(const PageEnd&) = delete;
  ~PageEnd() { munmap(pages_, 2 * page_); }

  // Room for `count` characters that end where the untouchable page begins.
  Char* Last(int count) const { return pages_ + page_ - count; }

 private:
  const std::size_t page_ = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  Char* pages_ = nullptr;
};

// Every length up to past the word paths, with no control code or one at
// each place, among bytes from 128 up, which are clean; each run ends a
// page, so that nothing past it is read.
TEST(ByteRuns, CleanRunFindsTheFirstControlCodeAndCopiesStayInPlace) {
  const PageEnd page;
  for (int count = 0; count <= 70; ++count) {
    for (int control = -1; control < count; ++control) {
      for (const Char code : {Char{0}, Char{10}, Char{31}}) {
        Char* const from = page.Last(count);
        for (int i = 0; i < count; ++i) from[i] = static_cast<Char>(i % 2 != 0 ? 32 + i : 255 - i);
        if (control >= 0) from[control] = code;
        const int expected = control >= 0 ? control : count;
        EXPECT_EQ(expected, text::CleanRun(from, count)) << count << " " << control;
        if (count > text::kShortRun) continue;
        std::vector<Char> to(static_cast<std::size_t>(count) + 16, 0xAA);
        text::CopyChars(to.data() + 4, from, count);
        EXPECT_TRUE(std::equal(from, from + count, to.begin() + 4)) << count;
        // Not a byte before or after the copy.
        EXPECT_EQ(std::vector<Char>(4, 0xAA), std::vector<Char>(to.begin(), to.begin() + 4));
        EXPECT_EQ(std::vector<Char>(to.size() - 4 - static_cast<std::size_t>(count), 0xAA),
                  std::vector<Char>(to.begin() + 4 + count, to.end()))
            << count;
      }
    }
  }
}

// A control code at each place of a block or none, among clean bytes of
// both halves of the code range: the gathered flags and the two words agree.
TEST(ByteRuns, FirstBelowBlankInABlockIsFoundEitherWay) {
  for (int control = 0; control <= 16; ++control) {
    for (const Char code : {Char{0}, Char{13}, Char{31}}) {
      Char chars[16];
      for (int i = 0; i < 16; ++i) chars[i] = static_cast<Char>(i % 2 != 0 ? 32 + i : 255 - i);
      if (control < 16) chars[control] = code;
      const auto block = text::Load<text::Block>(chars);
      EXPECT_EQ(control, text::FirstBelowBlank(block)) << control;
      EXPECT_EQ(control, text::FirstBelowBlankByWords(block)) << control;
    }
  }
}

}  // namespace
}  // namespace calc16_test
