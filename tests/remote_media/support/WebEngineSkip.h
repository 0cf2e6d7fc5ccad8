#pragma once

#include <gtest/gtest.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define REMOTE_MEDIA_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
#define REMOTE_MEDIA_SANITIZED 1
#endif

/** The embedded browser's page process runs the desktop's uninstrumented web engine: its threads
    stop ThreadSanitizer, its libraries' own start-up allocations read as leaks, and under
    AddressSanitizer the page process starts so slowly that JUCE's unbounded wait at the browser's
    destruction never ends. Tests that make a browser run in the plain build only. */
#if REMOTE_MEDIA_SANITIZED
#define REMOTE_MEDIA_SKIP_WEB_ENGINE_UNDER_SANITIZERS() GTEST_SKIP() << "the embedded web engine is not run under sanitizers"
#else
#define REMOTE_MEDIA_SKIP_WEB_ENGINE_UNDER_SANITIZERS() (void) 0
#endif
