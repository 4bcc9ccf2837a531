#pragma once

namespace calc16_test {

/// Whether this build runs under AddressSanitizer, which keeps freed
/// memory aside: there a figure of peak memory says nothing.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
inline constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
inline constexpr bool kAddressSanitizer = false;
#endif

}  // namespace calc16_test
