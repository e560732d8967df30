// The outcome of an operation that can fail for a reason worth telling the player or
// the developer: either a value or an error text, never both.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace vorgo {

template <class T>
class FontResult {
public:
    static FontResult ok(T value) { return FontResult(std::move(value), {}); }
    static FontResult fail(std::string error) { return FontResult(std::nullopt, std::move(error)); }

    explicit operator bool() const { return value_.has_value(); }
    bool hasValue() const { return value_.has_value(); }
    // Only when hasValue().
    T& value() { return *value_; }
    const T& value() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    // Empty when hasValue().
    const std::string& error() const { return error_; }

private:
    FontResult(std::optional<T> value, std::string error)
        : value_(std::move(value)), error_(std::move(error)) {}
    std::optional<T> value_;
    std::string error_;
};

}  // namespace vorgo
