#pragma once
#include "engine/assets/FieldReader.h"

#include <charconv>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

/// An event a widget raises: first the calls bound in scene data, then the listeners added in code.
///
/// Bound calls get the event's value as text (the slider value, the field's text; "" for events
/// without one); the binding decides whether it uses that or its own stored argument
/// (`OnClickBtn("more")`).
template <class... Args> class UiEvent {
  public:
    using Listener = std::function<void(const Args&...)>;

    /// A single binding from scene data (or set by hand).
    BoundCall call;
    /// Further bindings from scene data.
    std::vector<BoundCall> calls;
    void addListener(Listener l) {
        if (l) listeners_.push_back(std::move(l));
    }
    void removeAllListeners() { listeners_.clear(); }
    [[nodiscard]] bool empty() const { return !call && calls.empty() && listeners_.empty(); }

    void invoke(const Args&... args) const {
        // Copies: a handler may rebind or add listeners while we run.
        const std::string arg = valueText(args...);
        BoundCall single = call;
        auto bound = calls;
        auto listeners = listeners_;
        if (single) single(arg);
        for (auto& c : bound)
            if (c) c(arg);
        for (auto& l : listeners)
            l(args...);
    }

    /// Reads `key` as one binding object or a list of them.
    void read(FieldReader& f, const std::string& key) {
        if (!f.has(key)) return;
        if (f.raw()[key].is_array())
            f.bindingList(key, calls);
        else
            f.binding(key, call);
    }

  private:
    static std::string valueText() { return {}; }
    template <class T> static std::string valueText(const T& v) {
        if constexpr (std::is_same_v<T, std::string>) {
            return v;
        } else if constexpr (std::is_same_v<T, bool>) {
            return v ? "true" : "false";
        } else {
            char buf[64];
            auto r = std::to_chars(buf, buf + sizeof buf, v);
            return std::string(buf, r.ptr);
        }
    }

    std::vector<Listener> listeners_;
};

} // namespace engine
