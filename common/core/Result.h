#pragma once
// The one way a library tells its caller that something failed: a Result
// holds either the value or the message to show the user. Functions at a
// library's edge return it instead of a negative code, an exception, or an
// optional value beside a QString out-parameter; the caller shows message()
// as it stands.
//
//   suite::Result<ProfileFile> file = ProfileFile::read(name);
//   if (!file) return prompt.error(file.message());
//   use(*file);
//
// A failure is made with suite::failure(message); a success from the value
// itself, or for Result<void> from {}.
#include <QString>

#include <type_traits>
#include <utility>
#include <variant>

namespace suite {

// The message of a failed operation, in the user's words.
struct Failure {
  QString message;
};

inline Failure failure(QString message) { return Failure{std::move(message)}; }

template <class T>
class [[nodiscard]] Result {
  static_assert(!std::is_reference_v<T>, "a Result holds its value");
  static_assert(!std::is_same_v<std::remove_cv_t<T>, Failure>, "a Result of a Failure says nothing");

 public:
  using value_type = T;

  Result(const T& value) : state_(std::in_place_index<0>, value) {}
  Result(T&& value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Failure failed) : state_(std::in_place_index<1>, std::move(failed)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  // The value; only when ok().
  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  // The value, or fallback after a failure.
  T value_or(T fallback) const& { return ok() ? value() : std::move(fallback); }
  T value_or(T fallback) && { return ok() ? std::move(*this).value() : std::move(fallback); }

  // Why it failed, for the user; empty when ok().
  QString message() const { return ok() ? QString() : std::get<1>(state_).message; }

 private:
  std::variant<T, Failure> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failed) : failed_(true), message_(std::move(failed.message)) {}

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  QString message() const { return message_; }

 private:
  bool failed_ = false;
  QString message_;
};

}  // namespace suite
