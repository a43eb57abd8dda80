#include "engine/assets/JsonFile.h"

#include <fstream>
#include <sstream>

namespace engine {

bool readJsonFile(const std::string& file, nlohmann::json& out, std::vector<std::string>& errors) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.push_back(file + ": cannot open the file");
        return false;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    try {
        out = nlohmann::json::parse(buf.str());
    } catch (const nlohmann::json::parse_error& e) {
        // e.what() reads "[json.exception.parse_error.101] parse error at line 3, column 7: ...".
        std::string msg = e.what();
        auto at = msg.find("] ");
        errors.push_back(file + ": invalid JSON: " + (at == std::string::npos ? msg : msg.substr(at + 2)));
        return false;
    }
    return true;
}

} // namespace engine
