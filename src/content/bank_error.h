#pragma once

#include <stdexcept>
#include <string>

namespace content {

// A question bank that cannot be used. what() is one line naming the file and, where there is
// one, the key: never the text itself, which may be long or broken.
class BankError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace content
