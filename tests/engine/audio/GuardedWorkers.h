#pragma once

#include "engine/audio/ColumnWorkers.h"
#include "tests/support/AllocationGuard.h"

#include <optional>

namespace engine_tests
{

/** Marks each column worker as real time for the allocation guard while it renders. */
struct GuardedWorkers : marlowfen_engine::ColumnWorkers::WorkerSection
{
    static inline thread_local std::optional<test_support::AllocationGuard::ScopedRealTimeSection> section;
    void enter() noexcept override { section.emplace(); }
    void leave() noexcept override { section.reset(); }
};

} // namespace engine_tests
