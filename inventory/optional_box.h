// `OptionalBox<T>`: an optional value kept on the heap, for a large field that most records leave empty. It
// costs one pointer where `std::optional<T>` would reserve the whole value in every record, and otherwise
// behaves as an optional: copies copy the value, equality compares values. Any thread, as a value.
#pragma once

#include <memory>
#include <optional>
#include <utility>

template <class T> class OptionalBox {
public:
    OptionalBox() = default;
    OptionalBox(std::nullopt_t) {}                                           // NOLINT: converts like std::optional does
    OptionalBox(T value) : m_value(std::make_unique<T>(std::move(value))) {} // NOLINT
    OptionalBox(const std::optional<T>& value) : m_value(value ? std::make_unique<T>(*value) : nullptr) {} // NOLINT
    OptionalBox(const OptionalBox& other) : m_value(other.m_value ? std::make_unique<T>(*other.m_value) : nullptr) {}
    OptionalBox(OptionalBox&&) noexcept = default;
    OptionalBox& operator=(const OptionalBox& other)
    {
        if (this != &other) {
            m_value = other.m_value ? std::make_unique<T>(*other.m_value) : nullptr;
        }
        return *this;
    }
    OptionalBox& operator=(OptionalBox&&) noexcept = default;
    ~OptionalBox() = default;

    [[nodiscard]] bool has_value() const { return m_value != nullptr; } // NOLINT: std::optional's names
    explicit operator bool() const { return has_value(); }
    const T& operator*() const { return *m_value; }
    T& operator*() { return *m_value; }
    const T* operator->() const { return m_value.get(); }
    T* operator->() { return m_value.get(); }
    [[nodiscard]] const T& value() const
    {
        if (!m_value) {
            throw std::bad_optional_access();
        }
        return *m_value;
    }
    void reset() { m_value.reset(); }
    [[nodiscard]] std::optional<T> toOptional() const { return m_value ? std::optional<T>(*m_value) : std::nullopt; }

    bool operator==(const OptionalBox& other) const
    {
        return has_value() == other.has_value() && (!has_value() || *m_value == *other.m_value);
    }
    bool operator==(const T& other) const { return has_value() && *m_value == other; }
    bool operator==(std::nullopt_t) const { return !has_value(); }

private:
    std::unique_ptr<T> m_value;
};
