// The one writer of a plain field of the window's state: compare, assign, announce — a field assigned its own
// value announces nothing, so the views redraw only what changed. Main thread.
#pragma once

#include <utility>

// True when the field changed (and was announced).
template <class Object, class T, class Value>
bool assignField(Object& object, T& field, Value&& value, void (Object::*changed)())
{
    if (field == value) {
        return false;
    }
    field = std::forward<Value>(value);
    emit(object.*changed)();
    return true;
}
