// The one writer of a plain field of the window's state: compare, assign, announce — a field assigned its own
// value announces nothing, so the views redraw only what changed. Main thread.
#pragma once

#include <utility>

template <class Object, class T, class Value>
void assignField(Object& object, T& field, Value&& value, void (Object::*changed)())
{
    if (field == value) {
        return;
    }
    field = std::forward<Value>(value);
    emit(object.*changed)();
}
