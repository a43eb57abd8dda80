#include "game/table/TableRandom.h"

#include <random>

namespace game {

namespace {
std::mt19937& engineRef() {
    static std::mt19937 gen{std::random_device{}()};
    return gen;
}
} // namespace

void TableRandom::seed(std::uint32_t s) {
    engineRef().seed(s);
}

float TableRandom::range(float lo, float hi) {
    // Drawn from raw bits so the sequence is the same with every standard library.
    const std::uint32_t bits = engineRef()();
    const double unit = static_cast<double>(bits) / 4294967295.0;
    return static_cast<float>(lo + (hi - lo) * unit);
}

float TableRandom::angle() {
    const std::uint32_t bits = engineRef()();
    return static_cast<float>(static_cast<double>(bits) / 4294967296.0 * 360.0);
}

} // namespace game
