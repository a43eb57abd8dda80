#pragma once
#include <nlohmann/json.hpp>

namespace platform {

/// A JSON value that keeps its fields in the order they were set or read: messages whose peers
/// compare them as text, or whose logs should show them as they arrived, need that order.
using Json = nlohmann::ordered_json;

} // namespace platform
