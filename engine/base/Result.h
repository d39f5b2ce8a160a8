#pragma once
// Result of an operation on files or outside input: a value, or a message
// that names the file, the place and what is wrong. The caller decides.
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace engine {

struct Error {
    std::string message;
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state(std::move(value)) {}
    Result(Error error) : state(std::move(error)) {}

    bool Ok() const { return std::holds_alternative<T>(state); }
    explicit operator bool() const { return Ok(); }
    T& Value() { return std::get<T>(state); }
    const T& Value() const { return std::get<T>(state); }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }
    T& operator*() { return Value(); }
    const T& operator*() const { return Value(); }
    const std::string& Message() const { return std::get<Error>(state).message; }
    Error TakeError() { return std::move(std::get<Error>(state)); }

private:
    std::variant<T, Error> state;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error(std::move(error)) {}

    bool Ok() const { return !error.has_value(); }
    explicit operator bool() const { return Ok(); }
    const std::string& Message() const { return error->message; }
    Error TakeError() { return std::move(*error); }

private:
    std::optional<Error> error;
};

inline Error MakeError(std::string message) { return Error{std::move(message)}; }

}  // namespace engine

// Propagates a failed Result from the enclosing function.
#define TQ_TRY(expr)                                          \
    do {                                                      \
        auto tqTryResult_ = (expr);                           \
        if (!tqTryResult_) return tqTryResult_.TakeError();   \
    } while (0)
