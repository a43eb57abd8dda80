/*
 * Prints on stderr which type had no instance and which source position needed it, then aborts.
 */
#include "engine/scene/Singleton.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace engine {

void missingInstance(const std::type_info& type, const std::source_location& caller) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter; if it fails, the
    // raw type name is printed instead.
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    const std::string name = status == 0 && readable ? readable.get() : type.name();
    std::fprintf(stderr, "tabrix: wiring bug: no %s instance, needed by %s at %s:%u\n", name.c_str(),
                 caller.function_name(), caller.file_name(), static_cast<unsigned>(caller.line()));
    std::fflush(stderr);
    std::abort();
}

} // namespace engine
