#pragma once

#include <atomic>
#include <memory>

namespace settings
{

/** Tells a message posted for an object whether the object still exists when the message arrives.
    A member of the object: it is marked dead when the object is destroyed. A copy of the object is
    another object, with its own liveness. */
class Liveness
{
public:
    using Token = std::shared_ptr<const std::atomic<bool>>;

    Liveness() = default;
    Liveness (const Liveness&) {}
    Liveness& operator= (const Liveness&) noexcept { return *this; }
    ~Liveness() { alive->store (false); }

    /** Any thread. */
    Token getToken() const { return alive; }

    /** Any thread. */
    static bool isAlive (const Token& token) noexcept { return token != nullptr && token->load(); }

private:
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);
};

} // namespace settings
