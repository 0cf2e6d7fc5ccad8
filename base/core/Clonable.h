#pragma once

namespace core
{

/** Objects that can make a copy of themselves as a T owned by the caller. */
template <typename T>
class Clonable
{
public:
    virtual ~Clonable() = default;
    virtual T* clone() const = 0;
};

} // namespace core
