/*
 * Drives registries directly, with no application or scene, and checks how they treat repeats and
 * mismatches: a taken name is refused with a message that names it, a typed operation ignores a
 * component of another class, and a named set runs once per registry. Each test builds its own
 * registries, so registrations do not carry over.
 */
#include "engine/assets/ComponentRegistry.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using engine::Component;
using engine::ComponentRegistry;

struct First : Component {
    std::string heard;
};
struct Second : Component {};

// Throws what `fn` throws as a logic_error, or fails.
template <class Fn> std::string refusal(Fn fn) {
    try {
        fn();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    // Non-fatal, so the calling test continues. An exception that is not a logic_error is not
    // caught here and reaches gtest instead.
    ADD_FAILURE() << "accepted";
    return {};
}

TEST(ComponentRegistry, ASecondRegistrationOfANameIsRefusedNamingItAndTheFirstStays) {
    ComponentRegistry r;
    r.add<First>("Thing");
    const std::string type = refusal([&] { r.add<Second>("Thing"); });
    EXPECT_NE(type.find("\"Thing\""), std::string::npos) << type;
    EXPECT_NE(dynamic_cast<First*>(r.create("Thing").get()), nullptr);

    r.addOperationOf<First>("Thing", "Hear", [](First& f, const std::string& a) { f.heard += "1" + a; });
    const std::string op = refusal([&] {
        r.addOperationOf<First>("Thing", "Hear", [](First& f, const std::string& a) { f.heard += "2" + a; });
    });
    EXPECT_NE(op.find("\"Hear\""), std::string::npos) << op;
    EXPECT_NE(op.find("\"Thing\""), std::string::npos) << op;
    First f;
    (*r.operation("Thing", "Hear"))(f, "x");
    // The digit tells which function ran: the second one replacing the first would give "2x", and
    // both being kept "1x2x".
    EXPECT_EQ(f.heard, "1x");

    // One operation name on two types is two operations.
    r.add<Second>("Other");
    EXPECT_NO_THROW(r.addOperation("Other", "Hear", [](Component&, const std::string&) {}));
}

TEST(ComponentRegistry, ATypedOperationOnAComponentOfAnotherClassDoesNothing) {
    ComponentRegistry r;
    int calls = 0;
    r.addOperationOf<First>("Thing", "Hear", [&](First&, const std::string&) { ++calls; });
    Second other;
    (*r.operation("Thing", "Hear"))(other, "");
    EXPECT_EQ(calls, 0);
}

TEST(ComponentRegistry, ASetIsAddedOncePerRegistry) {
    int runs = 0;
    auto set = [&](ComponentRegistry& r) {
        ++runs;
        r.add<First>("Thing");
    };
    ComponentRegistry a, b;
    a.addSetOnce("things", set);
    // Running the set again would add "Thing" twice, which the registry refuses by throwing.
    EXPECT_NO_THROW(a.addSetOnce("things", set));
    EXPECT_EQ(runs, 1);
    // The same name and the same callable on a second registry must run again; a guard shared by
    // all registries would leave the count at 1.
    b.addSetOnce("things", set);
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(a.has("Thing"));
    EXPECT_TRUE(b.has("Thing"));
}

} // namespace
