#pragma once
#include <nlohmann/json.hpp>

namespace game {

/// Backend messages keep their field order: requests are compared as text by the backend's peers,
/// and responses are logged in the order they arrived.
using Json = nlohmann::ordered_json;

} // namespace game
