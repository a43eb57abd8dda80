#pragma once
// Runs the built tabrix-sim (build it first: `ninja tabrix-sim`) and hands back what it printed.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace simtest {

struct SimRun {
    int code = -1;
    std::string out, err;

    /// Every stdout line parsed as JSON (a line that is not JSON fails the test).
    [[nodiscard]] std::vector<nlohmann::json> lines() const {
        std::vector<nlohmann::json> v;
        std::istringstream in(out);
        for (std::string l; std::getline(in, l);) {
            if (l.empty()) continue;
            try {
                v.push_back(nlohmann::json::parse(l));
            } catch (const std::exception&) {
                ADD_FAILURE() << "not a JSON line: " << l;
            }
        }
        return v;
    }
    /// stderr without the asset loader's own diagnostics.
    [[nodiscard]] std::string toolErr() const {
        std::istringstream in(err);
        std::string kept;
        for (std::string l; std::getline(in, l);)
            if (l.rfind("[error]", 0) != 0 && l.rfind("[info]", 0) != 0) kept += l + "\n";
        return kept;
    }
};

inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// A fresh path in the temporary folder, unique to this process.
inline std::filesystem::path tempPath(const std::string& stem) {
    static std::atomic<int> n{0};
    return std::filesystem::temp_directory_path() /
           ("tabrix-" + std::to_string(::getpid()) + "-" + std::to_string(n++) + "-" + stem);
}

inline SimRun runSim(const std::string& args) {
    const std::string bin = std::string(TABRIX_BINARY_DIR) + "/apps/tabrix-sim";
    if (!std::filesystem::exists(bin)) {
        ADD_FAILURE() << bin << " is not built";
        return {};
    }
    const auto out = tempPath("out"), err = tempPath("err");
    const std::string cmd = "'" + bin + "' " + args + " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(cmd.c_str());
    SimRun r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(out);
    r.err = slurp(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return r;
}

/// A scenario file of the test tree.
inline std::string scenarioFile(const std::string& name) {
    return std::string(TABRIX_SOURCE_DIR) + "/tests/apps/scenarios/" + name;
}

} // namespace simtest
