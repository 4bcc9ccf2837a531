#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace calc16_test {

/// A file of the session that the pipe, the terminal and the web page must
/// all show alike (tests/web/).
inline std::string SessionFixture(const char* name) {
  std::ifstream file(std::string(CALC16_SESSION_FIXTURES) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace calc16_test
