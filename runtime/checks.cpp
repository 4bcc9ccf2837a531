/*
 * Both checks return silently when nothing is wrong; otherwise they hand a code and the caller's
 * place to StopProgram, which never returns.
 */
#include "runtime/checks.h"

#include "channel/text_channel.h"

namespace runtime {

void CheckRange(std::int32_t value, Range range, Place place) {
  if (value < range.lower || value > range.upper) {
    StopProgram(kRangeError, place);
  }
}

void CheckPendingError(Place place) {
  if (channel::INOUTRES != 0) {
    StopProgram(channel::INOUTRES, place);
  }
}

}  // namespace runtime
