// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One error shape for every operation that touches a file: what failed, for which path, and why.
// Nothing throws across a module boundary; callers test the result and show Error::Text().

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace bw {

struct Error {
    std::string path;    // the file or folder concerned; may be empty
    std::string reason;  // what went wrong, in words a user reads

    // "<path>: <reason>", or the reason alone when no path is concerned.
    std::string Text() const { return path.empty() ? reason : path + ": " + reason; }
};

// The outcome of an operation that gives nothing back: success, or an Error.
class [[nodiscard]] Status {
  public:
    Status() = default;
    Status(Error error) : error_(std::move(error)) {}  // NOLINT: an Error converts to a failed Status

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return *error_; }

  private:
    std::optional<Error> error_;
};

// A value, or the Error that kept it from being made.
template <typename T>
class [[nodiscard]] Result {
  public:
    Result(T value) : state_(std::move(value)) {}      // NOLINT: a value converts to a successful Result
    Result(Error error) : state_(std::move(error)) {}  // NOLINT: an Error converts to a failed Result

    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<T>(state_); }
    const T& value() const { return std::get<T>(state_); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    const Error& error() const { return std::get<Error>(state_); }
    Status status() const { return ok() ? Status() : Status(error()); }

  private:
    std::variant<T, Error> state_;
};

}  // namespace bw
