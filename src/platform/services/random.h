#pragma once

#include <cstdint>
#include <random>

namespace platform {

class Random {
 public:
  virtual ~Random() = default;
  // Uniform over the closed range [lo, hi].
  virtual int uniform(int lo, int hi) = 0;
};

class SeededRandom : public Random {
 public:
  explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}
  int uniform(int lo, int hi) override {
    return std::uniform_int_distribution<int>(lo, hi)(engine_);
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace platform
