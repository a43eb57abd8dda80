#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {

/// Reads and parses a JSON file. On failure appends one line naming the file (and the line and
/// column of a syntax error) to `errors` and returns false.
bool readJsonFile(const std::string& file, nlohmann::json& out, std::vector<std::string>& errors);

} // namespace engine
