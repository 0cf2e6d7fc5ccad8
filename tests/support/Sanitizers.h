#pragma once

// Which sanitizer the test program was built with, for the few tests whose timing or whose
// program under test behaves apart under one.
namespace test_support
{

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool underAddressSanitizer = true;
#elif defined(__has_feature)
  #if __has_feature(address_sanitizer)
inline constexpr bool underAddressSanitizer = true;
  #else
inline constexpr bool underAddressSanitizer = false;
  #endif
#else
inline constexpr bool underAddressSanitizer = false;
#endif

#if defined(__SANITIZE_THREAD__)
inline constexpr bool underThreadSanitizer = true;
#elif defined(__has_feature)
  #if __has_feature(thread_sanitizer)
inline constexpr bool underThreadSanitizer = true;
  #else
inline constexpr bool underThreadSanitizer = false;
  #endif
#else
inline constexpr bool underThreadSanitizer = false;
#endif

inline constexpr bool underSanitizer = underAddressSanitizer || underThreadSanitizer;

} // namespace test_support
