#pragma once

#include "base/core/RefCounted.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>

namespace core_test
{

/** A reference-counted object that counts its own deletions. */
class CountedProbe : public core::RefCounted
{
public:
    explicit CountedProbe (std::atomic<int>& deletionCounter) : deletions (deletionCounter) {}
    CountedProbe (const CountedProbe& other) : core::RefCounted (other), deletions (other.deletions) {}
    ~CountedProbe() override { ++deletions; }

private:
    std::atomic<int>& deletions;
};

/** What the action writes to standard output. */
inline std::string capturedStdout (const std::function<void()>& action)
{
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

} // namespace core_test
