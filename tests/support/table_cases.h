#pragma once
// Tables of cases: each case carries the inputs of the code under test and
// what it is expected to give for them, and a failure names the case by its
// inputs, printed as gtest prints values (texts quoted, with escapes for
// bytes outside plain ASCII; several inputs as a tuple).
//
//   using Case = testsupport::TestCase<std::tuple<std::string, int>, std::string>;
//   const Case cases[] = {
//       {{"abc", 5}, "abc  "},
//       {{"abc", 0}, ""},
//   };
//   testsupport::ExpectEach(cases, [](const std::string& text, int width) {
//       return toolkit::FitText(text, width);
//   });
//
// fails, if FitText cut "abc" to "ab", at the line of ExpectEach as
//   got      "ab   "
//   expected "abc  "
//   With the input ("abc", 5)
//
// ForEachCase runs checks of a test's own (several, or not equalities) under
// the same name.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace testsupport {

template <typename Input, typename Expected>
struct TestCase {
    Input input;
    Expected expected;
};

namespace table_detail {

template <typename T>
struct IsTuple : std::false_type {};
template <typename... T>
struct IsTuple<std::tuple<T...>> : std::true_type {};

// f with the input: a tuple's elements as its arguments, anything else as
// its one argument.
template <typename F, typename Input>
decltype(auto) Apply(F& f, const Input& input) {
    if constexpr (IsTuple<Input>::value)
        return std::apply(f, input);
    else
        return f(input);
}

// A copy of a value to compare; a C string as a std::string, so that texts
// compare by their characters.
template <typename T>
auto Comparable(const T& value) {
    if constexpr (std::is_same_v<std::decay_t<T>, const char*> ||
                  std::is_same_v<std::decay_t<T>, char*>)
        return std::string(value);
    else
        return std::decay_t<T>(value);
}

}  // namespace table_detail

// How a failure names a case.
template <typename Input>
std::string CaseName(const Input& input) {
    return "With the input " + ::testing::PrintToString(input);
}

// Where a table is checked: the line of the test that calls the helper,
// which gtest shows with a failure.
struct Where {
    const char* file = __builtin_FILE();
    int line = __builtin_LINE();
};

// check(input, expected) for every case, each under the name of its case.
template <typename Cases, typename Check>
void ForEachCase(const Cases& cases, Check check, Where where = {}) {
    for (const auto& c : cases) {
        const ::testing::ScopedTrace trace(where.file, where.line, CaseName(c.input));
        check(c.input, c.expected);
    }
}

// What f gives for each case's input equals the case's expected value.
template <typename Cases, typename F>
void ExpectEach(const Cases& cases, F f, Where where = {}) {
    for (const auto& c : cases) {
        const auto got = table_detail::Comparable(table_detail::Apply(f, c.input));
        const auto expected = table_detail::Comparable(c.expected);
        if (got == expected) continue;
        ADD_FAILURE_AT(where.file, where.line)
            << "got      " << ::testing::PrintToString(got) << "\n"
            << "expected " << ::testing::PrintToString(expected) << "\n"
            << CaseName(c.input);
    }
}

}  // namespace testsupport
