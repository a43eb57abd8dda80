// Reading outside JSON: the bounded reader against the library's own parse on the same text.
// - a scenario of N shots, with the duplicate-key check the scenario tool needs (the anchor is the
//   library's callback parse that did that check before);
// - a backend reply holding one ordered object of N keys (the anchor is the library's parse into
//   ordered_json, as the socket layer did before).
#include "platform/json/JsonReader.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

namespace {

std::string scenarioText(int shots) {
    std::string s = R"({"game": "8ball", "seed": 7, "shots": [)";
    for (int i = 0; i < shots; ++i) {
        if (i) s += ", ";
        s += R"({"aim": [0.3, 1.5], "power": 0.5, "spin": [0.1, -0.2]})";
    }
    return s + "]}";
}

std::string wideReply(int keys) {
    std::string s = R"({"en":"X","data":{)";
    for (int i = 0; i < keys; ++i) {
        if (i) s += ",";
        s += "\"k" + std::to_string(i) + "\":" + std::to_string(i);
    }
    return s + "}}";
}

// The scenario tool's parse before the bounded reader: a set of keys per open object.
nlohmann::json callbackParse(const std::string& text) {
    std::vector<std::set<std::string>> keys;
    auto cb = [&](int, nlohmann::json::parse_event_t ev, nlohmann::json& parsed) {
        if (ev == nlohmann::json::parse_event_t::object_start) keys.emplace_back();
        if (ev == nlohmann::json::parse_event_t::object_end && !keys.empty()) keys.pop_back();
        if (ev == nlohmann::json::parse_event_t::key && !keys.empty())
            if (!keys.back().insert(parsed.get<std::string>()).second) throw std::runtime_error("duplicate");
        return true;
    };
    return nlohmann::json::parse(text, cb);
}

void BM_ScenarioCallbackParse(benchmark::State& state) {
    const std::string text = scenarioText(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(callbackParse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ScenarioBoundedReader(benchmark::State& state) {
    const std::string text = scenarioText(static_cast<int>(state.range(0)));
    const platform::JsonLimits limits{8 * 1024 * 1024, 32, true};
    platform::JsonReadError error;
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::JsonReader::parse<nlohmann::json>(text, limits, error));
    if (error.kind != platform::JsonReadError::Kind::None) state.SkipWithError(error.text().c_str());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_WideReplyLibraryParse(benchmark::State& state) {
    const std::string text = wideReply(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text, nullptr, false));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_WideReplyBoundedReader(benchmark::State& state) {
    const std::string text = wideReply(static_cast<int>(state.range(0)));
    const platform::JsonLimits limits{text.size(), 64};
    platform::JsonReadError error;
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::JsonReader::parse<nlohmann::ordered_json>(text, limits, error));
    if (error.kind != platform::JsonReadError::Kind::None) state.SkipWithError(error.text().c_str());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// Registered in pairs, so that each size runs its anchor and the reader back to back.
void registerAll() {
    for (int shots : {1000, 10000, 80000}) {
        benchmark::RegisterBenchmark("ScenarioCallbackParse", BM_ScenarioCallbackParse)
            ->Arg(shots)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("ScenarioBoundedReader", BM_ScenarioBoundedReader)
            ->Arg(shots)
            ->Unit(benchmark::kMillisecond);
    }
    for (int keys : {1000, 10000, 50000}) {
        benchmark::RegisterBenchmark("WideReplyLibraryParse", BM_WideReplyLibraryParse)
            ->Arg(keys)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("WideReplyBoundedReader", BM_WideReplyBoundedReader)
            ->Arg(keys)
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
