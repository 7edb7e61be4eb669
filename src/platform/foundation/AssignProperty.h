#pragma once

#include <QObject>

#include <functional>
#include <utility>

namespace platform {

// What a property setter does: takes the new value and emits the change signal, only when the value differs.
// Returns whether it changed.
template <typename T, typename U, typename Object, typename Owner, typename Equal = std::equal_to<>>
bool assignProperty(T &member, U &&value, Object *object, void (Owner::*changed)(), Equal equal = {})
{
    if (equal(member, value))
        return false;
    member = std::forward<U>(value);
    emit(object->*changed)();
    return true;
}

// For floating-point properties: values within rounding of each other are the same.
inline bool fuzzyEqual(double a, double b)
{
    return qFuzzyCompare(a, b);
}

} // namespace platform
