// Names of the cases of a parameterised test, made from what the case is
// about, so that every test name reads as its case and stays the same from
// build to build (gtest would otherwise print a case as a dump of its
// bytes, pointers included).
//
// A test file gives each case type a CaseName(const Case&) and
//   void PrintTo(const Case& c, std::ostream* os) { *os << CaseName(c); }
// and instantiates with testnames::ByCaseName<Case> as the name generator.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

namespace testnames {

// The parts joined, as a test name may be written: letters, digits and "_" stay,
// "-" is "Minus", "." is "Point", "$" is "Hex", a blank is "_", every other
// byte its hexadecimal code after an "x".
inline std::string Identifier(std::initializer_list<std::string_view> parts) {
  std::string name;
  for (std::string_view part : parts) {
    for (unsigned char c : part) {
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') {
        name += static_cast<char>(c);
      } else if (c == '-') {
        name += "Minus";
      } else if (c == '.') {
        name += "Point";
      } else if (c == '$') {
        name += "Hex";
      } else if (c == ' ') {
        name += '_';
      } else {
        char hex[4];
        std::snprintf(hex, sizeof hex, "x%02X", c);
        name += hex;
      }
    }
  }
  return name.empty() ? "Empty" : name;
}

inline std::string Number(long n) { return std::to_string(n); }

template <class Case>
std::string ByCaseName(const testing::TestParamInfo<Case>& info) {
  return CaseName(info.param);
}

}  // namespace testnames
